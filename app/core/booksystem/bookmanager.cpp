/*
 * Keeps one parsed book and moves through its scenes by a 1-based index. Loading fills the scene
 * list from the XML; the navigation methods then check their range, set the index and end in
 * openCurrent, which hands the scene to the loading scene. The index survives a reload, so code
 * that reads it has to allow for a value past the end of a shorter list. Saving writes the same
 * XML tree that loading kept, and leaving the book resets the index to 0.
 */
#include "app/core/booksystem/bookmanager.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/scenes/bookscene.h"
#include "app/core/booksystem/scenes/loadingscene.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

std::unique_ptr<BookManager> gBookManager;

namespace {

// Null element, unset `_` and missing translation all end as "", so the getters below can pass
// their fields unchecked.
std::string translated(const XmlNodePtr& element) {
  if (!element || !_) return "";
  return _->getTranslationFromXML(element).value_or("");
}

// Local time as a file name part without colons or spaces: 5 March 2024, 14:07:09 gives
// "20240305_14h07m09s", so names sort by date.
std::string backupStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d_%Hh%Mm%Ss", &local);
  return text;
}

}  // namespace

BookManager::BookManager() {
  // Sounds of the open book are read from the book's own base folder.
  if (gSoundManager) {
    // Looks the manager up on each call instead of capturing this, so it follows the base folder
    // of later loads and still answers once the manager is gone. The sound manager must exist
    // before this constructor runs, or the hook is not installed.
    gSoundManager->pDefaultBaseFolder = [] {
      return gBookManager ? gBookManager->pBasePath : engine::BaseFolder::Resource;
    };
  }
}

bool BookManager::loadFromFile(const std::string& fileName, const std::string& folder,
                               std::optional<engine::BaseFolder> basePath) {
  pBasePath = basePath.value_or(engine::BaseFolder::Resource);
  pResourcesPath = folder;
  // The stamp is taken before the file is read. If the file changes during parsing, the older
  // stamp is the one stored, and the next load sees a difference and parses again.
  auto stamp = stampOf(folder + fileName, pBasePath);
  // Two empty optionals compare equal, so the test of stamp itself matters: without it, a file
  // that cannot be stamped would pass as loaded after a failed load, because pBookXML may still
  // hold an earlier book.
  if (stamp && loaded_ == stamp && pBookXML) return true;
  // Forgotten before parsing, so a load that fails below leaves no stamp and the next call tries
  // again.
  loaded_.reset();
  pScenes.clear();
  ++parseCount_;
  auto document = xmlparser::newParser().loadFile(folder + fileName, pBasePath);
  if (!document) {
    engine::log::error(kTag, "Book file doesn't exist: " + fileName);
    return false;
  }
  if (!document->root) {
    engine::log::error(kTag, "Book file is malformed: " + fileName + ": " + document->error);
    return false;
  }
  parseBook(document->root);
  loaded_ = stamp;
  return true;
}

// Uses the error_code overloads, so a file that vanishes or cannot be queried gives nothing
// instead of throwing. Nothing means "cannot compare", which makes loadFromFile parse.
std::optional<BookManager::FileStamp> BookManager::stampOf(const std::string& path, engine::BaseFolder base) const {
  if (!gEngine) return std::nullopt;
  auto file = gEngine->folders().resolve(path, base);
  if (!file) return std::nullopt;
  std::error_code ec;
  FileStamp stamp{file->string(), std::filesystem::file_size(*file, ec), {}};
  // Has to be tested before the next call, which clears ec when it succeeds and would hide a
  // failed size query.
  if (ec) return std::nullopt;
  stamp.time = std::filesystem::last_write_time(*file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

// Scenes are appended in file order, and that order is what the index counts. The list must be
// empty on entry; loadFromFile clears it.
void BookManager::parseBook(const XmlNodePtr& document) {
  pBookXML = document;
  XmlNodePtr book = document->child("book");
  if (!book) {
    engine::log::error(kTag, "the book file has no book element");
    return;
  }
  pId = book->attr("id");
  pAuthor = book->child("author");
  pDescription = book->child("description");
  pTitle = book->child("title");
  pCollection = book->child("collection");
  XmlNodePtr scenes = book->child("scenes");
  if (!scenes) return;
  for (const XmlNodePtr& scene : scenes->childList("scene")) {
    // A missing attribute becomes "" and the scene keeps its place, so the indexes of later scenes
    // don't shift.
    pScenes.push_back(SceneRecord{scene->attr("id", ""), scene->attr("type", ""), scene});
  }
}

void BookManager::gotoScene(const std::string& sceneId, bool forceNotEdition) {
  auto found = getSceneById(sceneId);
  if (!found) {
    engine::log::error(kTag, "Scene not found: " + sceneId);
    return;
  }
  // Set first, because openCurrent takes the scene from this index.
  pCurrentScene = found->index;
  openCurrent(forceNotEdition);
}

// Needs pCurrentScene within 1 to the list size: 3 reads pScenes[2], while 0 would make at()
// throw. Without an engine the id and type are already updated, but no scene is shown.
void BookManager::openCurrent(bool forceNotEdition) {
  const SceneRecord& record = pScenes.at(static_cast<std::size_t>(pCurrentScene - 1));
  pSceneId = record.id;
  pSceneType = record.type;
  engine::log::info(kTag, "opening the scene " + record.id);
  if (!gEngine) {
    engine::log::error(kTag, "no engine to open the scene " + record.id);
    return;
  }
  // A fresh loading scene each time: its timer and params belong to this
  // opening only.
  gEngine->scenes().removeScene(kLoadingScene);
  engine::SceneOptions options;
  options.effect = "fade";
  options.time = kFadeMs;
  options.params = {{"sceneXML", LoadingScene::sceneText(*record.XML)}, {"forceNotEdition", forceNotEdition}};
  // Qualified because a plain gotoScene would find the member function, which looks up a scene id
  // of the book.
  zendra::gotoScene(kLoadingScene, options);
}

bool BookManager::gotoNextScene() {
  // With three scenes, index 3 stops here and index 0 goes on to open scene 1. An empty list stops
  // at 0 as well.
  if (pCurrentScene >= static_cast<int>(pScenes.size())) return true;
  // Comes after the range check, so asking for more on the last scene leaves its music playing.
  if (gSoundManager) {
    gSoundManager->stopMusic();
    gSoundManager->stopAmbience();
  }
  ++pCurrentScene;
  openCurrent(false);
  return false;
}

bool BookManager::gotoPreviousScene() {
  // The second test covers an index kept from a longer list: at 6 with four scenes, 5 is still out
  // of range and nothing opens.
  if (pCurrentScene - 1 < 1 || pCurrentScene - 1 > static_cast<int>(pScenes.size())) return true;
  --pCurrentScene;
  openCurrent(false);
  return false;
}

// The first match wins when ids repeat. The index is the position plus one, ready to store in
// pCurrentScene.
std::optional<BookManager::SceneLookup> BookManager::getSceneById(const std::string& sceneId) const {
  for (std::size_t i = 0; i < pScenes.size(); ++i) {
    if (pScenes[i].id == sceneId) return SceneLookup{pScenes[i].XML, static_cast<int>(i) + 1};
  }
  return std::nullopt;
}

std::vector<std::string> BookManager::getScenesId() const {
  std::vector<std::string> ids;
  ids.reserve(pScenes.size());
  for (const SceneRecord& scene : pScenes) ids.push_back(scene.id);
  return ids;
}

// The pointer leads into pScenes, so don't hold it across a load that parses again.
const SceneRecord* BookManager::getCurrentScene() const {
  if (pCurrentScene < 1 || pCurrentScene > static_cast<int>(pScenes.size())) return nullptr;
  return &pScenes[static_cast<std::size_t>(pCurrentScene - 1)];
}

std::optional<std::string> BookManager::getCurrentSceneName() const {
  const SceneRecord* scene = getCurrentScene();
  if (!scene) return std::nullopt;
  return scene->id;
}

bool BookManager::isCurrentSceneBrowsable() const {
  const SceneRecord* scene = getCurrentScene();
  // A missing or non-numeric attribute gives an empty optional, which never equals 1.0.
  return scene && toNumber(scene->XML->attr("browse")) == 1.0;
}

std::string BookManager::getAuthor() const { return pAuthor ? pAuthor->value() : ""; }
std::string BookManager::getTitle() const { return translated(pTitle); }
std::string BookManager::getCollection() const { return translated(pCollection); }
std::string BookManager::getDescription() const { return translated(pDescription); }

bool BookManager::saveBookToFile() {
  if (!gConfig || !gConfig->pEditingMode || !gEngine || !pBookXML) return false;
  XmlNodePtr book = pBookXML->child("book");
  if (!book) return false;
  // Always this name in the documents folder, whatever file name and base folder the book was
  // loaded from.
  const std::string target = pResourcesPath + "scenes.xml";
  auto from = gEngine->folders().resolve(target, engine::BaseFolder::Documents);
  auto to = gEngine->folders().resolve(pResourcesPath + "backup_" + backupStamp() + ".xml",
                                       engine::BaseFolder::Documents);
  if (from && to) {
    std::error_code ec;
    // The old file is moved, not copied, which frees the name for the write below. A failed move,
    // as on a first save with no file there yet, is logged and the save continues.
    std::filesystem::rename(*from, *to, ec);
    if (ec) engine::log::error(kTag, "Impossible to make backup " + ec.message());
  }
  return xmlparser::newParser().saveXMLToFile(*book, target, engine::BaseFolder::Documents);
}

void BookManager::startReading() {
  // With 0, getCurrentScene gives null and gotoNextScene would start again at the first scene.
  pCurrentScene = 0;
  pSceneType.clear();
  if (gSoundManager) {
    gSoundManager->stopMusic();
    gSoundManager->stopAmbience();
    gSoundManager->stopVoiceOff();
    gSoundManager->stopFX();
  }
  engine::SceneOptions options;
  options.effect = "fade";
  options.time = kFadeMs;
  options.params = {{"bookId", pId.value_or("")}};
  zendra::gotoScene("scenes.bookactivities", options);
}

// Registers factories, so each call builds a new scene object. openCurrent relies on the loading
// scene's name being known here.
void registerBookScenes(engine::SceneManager& scenes) {
  scenes.registerScene(BookManager::kLoadingScene, [] { return std::make_unique<LoadingScene>(); });
  scenes.registerScene(BookScene::kSceneName, [] { return std::make_unique<BookScene>(); });
}

}  // namespace zendra
