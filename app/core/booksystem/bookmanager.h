#pragma once
// "core.booksystem.bookmanager": the book that is open (gBookManager). A book
// is a folder under "books/" whose "scenes.xml" lists its scenes; the manager
// keeps that list and which scene is current, and opens a scene by its id.
// Every opening passes through the loading scene, which then replaces itself
// with a fresh instance of the scene's module, so a book scene never carries
// state over from an earlier visit.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/io/folders.h"

namespace engine {
class SceneManager;
}  // namespace engine

namespace zendra {

// One `scene` element of the book file.
struct SceneRecord {
  std::string id;    // `@id`
  std::string type;  // `@type`, the scene module below "core.booksystem.scenes."
  XmlNodePtr XML;    // the element itself
};

class BookManager {
 public:
  static inline const std::string kTag = "Book Manager";
  static inline const std::string kLoadingScene = "core.booksystem.scenes.loading";
  static inline const std::string kScenesModule = "core.booksystem.scenes.";
  static constexpr double kFadeMs = 200;

  // None until a book is loaded.
  std::optional<std::string> pId;
  XmlNodePtr pAuthor, pTitle, pDescription, pCollection;
  // The whole book file as read (its document node).
  XmlNodePtr pBookXML;
  std::vector<SceneRecord> pScenes;
  // 1-based index into pScenes; 0 is none.
  int pCurrentScene = 0;
  std::string pSceneId, pSceneType;
  // The book's folder with a trailing "/", the prefix of every file of the
  // book; "" before any load.
  std::string pResourcesPath;
  // Where the book's files are read from.
  engine::BaseFolder pBasePath = engine::BaseFolder::Documents;

  BookManager();
  BookManager(const BookManager&) = delete;
  BookManager& operator=(const BookManager&) = delete;

  // Reads folder + fileName from the base folder (the resource folder when
  // none is given). The scene list is replaced; the current index is kept,
  // so reloading the same book leaves the same scene current. False, logged,
  // when the file cannot be read or parsed: the scene list is then empty.
  // The book is parsed once and kept: loading the same file again while it
  // is unchanged on disk (same size and time) reads nothing.
  bool loadFromFile(const std::string& fileName, const std::string& folder,
                    std::optional<engine::BaseFolder> basePath = std::nullopt);
  // How many times a book file was parsed.
  int parseCount() const { return parseCount_; }

  // Opens the first scene with the id through the loading scene; an unknown
  // id is logged and changes nothing.
  void gotoScene(const std::string& sceneId, bool forceNotEdition = false);
  // True, doing nothing, on the last scene; otherwise stops music and
  // ambience, opens the next scene and gives false.
  bool gotoNextScene();
  // True, doing nothing, when there is no scene before the current one.
  bool gotoPreviousScene();

  struct SceneLookup {
    XmlNodePtr XML;
    int index = 0;  // 1-based
  };
  std::optional<SceneLookup> getSceneById(const std::string& sceneId) const;
  std::vector<std::string> getScenesId() const;
  const SceneRecord* getCurrentScene() const;
  std::optional<std::string> getCurrentSceneName() const;
  bool isCurrentSceneBrowsable() const;

  std::string getAuthor() const;
  // In the current language; "" when the element or its text is missing.
  std::string getTitle() const;
  std::string getCollection() const;
  std::string getDescription() const;

  // Editing mode only: keeps a dated backup of the book file in the
  // documents folder, then writes the book there. False when not written.
  bool saveBookToFile();
  // Leaves the book for its activity list: no scene current, every sound
  // stopped.
  void startReading();

 private:
  void parseBook(const XmlNodePtr& document);
  void openCurrent(bool forceNotEdition);

  // What the kept book was read from; a load of anything else parses.
  struct FileStamp {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    bool operator==(const FileStamp&) const = default;
  };
  std::optional<FileStamp> stampOf(const std::string& path, engine::BaseFolder base) const;
  std::optional<FileStamp> loaded_;
  int parseCount_ = 0;
};

// Registers the loading scene and the book scene with the scene manager
// under their module names.
void registerBookScenes(engine::SceneManager& scenes);

}  // namespace zendra
