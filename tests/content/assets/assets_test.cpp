// Every file the content tools generate exists and loads: images decode,
// sounds decode to samples, JSON parses, skeletons match their atlases, and
// the translation table has a text for every offered language.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// These tests check the asset tree on disk. Some walk the manifest, picking entries by extension,
// and others look for fixed files and names that the screens rely on. Paths are relative to
// kAssets, and the build must define the macros for both roots. Images and sounds are decoded
// through SDL, so the suite's setup has to run first, while JSON, atlases and the translation
// table are read as text. The helpers keep no state and read their files again on each call.
const fs::path kAssets = ZENDRA_ASSETS_DIR;
const fs::path kManifest = fs::path(ZENDRA_SOURCE_DIR) / "tools" / "content" / "manifest.txt";
// The voice test and the translation test both walk this list, so a language added here needs a
// folder of voices and a text in every entry.
const std::vector<std::string> kLanguages = {"en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"};

// A file that cannot be opened gives an empty string and no error, so callers have to check what
// they get.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A missing manifest gives an empty list, and a loop over that would check nothing. That is why
// the first test asserts that the list has entries.
std::vector<std::string> manifest() {
  std::vector<std::string> files;
  std::ifstream in(kManifest);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) files.push_back(line);
  }
  return files;
}

// The extension includes its dot and is compared exactly, so ".png" does not match ".PNG".
std::vector<std::string> withExtension(const std::string& ext) {
  std::vector<std::string> out;
  for (const auto& f : manifest()) {
    if (fs::path(f).extension() == ext) out.push_back(f);
  }
  return out;
}

// Exceptions are switched off: malformed or missing JSON comes back as a discarded value, which
// callers test for before using it.
json parseJson(const std::string& rel) { return json::parse(readAll(kAssets / rel), nullptr, false); }

// Region names of a text atlas and the page images it names.
struct AtlasInfo {
  std::vector<std::string> pages;
  std::set<std::string> regions;
};

// A blank line starts a new page. The first line after it without a colon is the page image, and
// further ones are regions. So "cat.png", "size: 64,64", "head" gives the page cat.png and the
// region head. A name containing a colon would be taken for a property.
AtlasInfo readAtlas(const fs::path& file) {
  AtlasInfo info;
  std::ifstream in(file);
  bool pageNext = true;
  std::string last;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      pageNext = true;
      continue;
    }
    if (line.find(':') != std::string::npos) continue;  // a property line
    if (pageNext) {
      info.pages.push_back(line);
      pageNext = false;
    } else {
      info.regions.insert(line);
    }
  }
  return info;
}

class ContentAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No sound device in tests: SDL's dummy driver still decodes sounds.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its audio driver here, so the environment variable has to be set before this call.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    Mix_Init(MIX_INIT_MP3);
    // SDL_mixer converts sounds to the format of the open device as it loads them, so Mix_LoadWAV
    // fails unless this has succeeded.
    ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 1024), 0) << Mix_GetError();
  }
  // Closes things in the reverse order of the setup, with SDL itself last.
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

TEST_F(ContentAssets, ManifestListsFilesThatExist) {
  const auto files = manifest();
  ASSERT_FALSE(files.empty()) << "no manifest at " << kManifest;
  for (const auto& f : files) {
    // Any ".." in the text is refused, even inside a file name.
    EXPECT_FALSE(f.find("..") != std::string::npos || fs::path(f).is_absolute()) << f << " leaves assets/";
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(kAssets / f, ec)) << f << " is missing";
    // On an error this overload returns the largest possible value and does not throw, so a
    // missing file is reported once, as missing, and not also as empty.
    EXPECT_GT(fs::file_size(kAssets / f, ec), 0u) << f << " is empty";
  }
}

TEST_F(ContentAssets, ImagesDecode) {
  for (const auto& ext : {".png", ".jpg"}) {
    for (const auto& f : withExtension(ext)) {
      SDL_Surface* image = IMG_Load((kAssets / f).string().c_str());
      // This has to be an ASSERT because the surface is dereferenced next. It also ends the test
      // at the first image that fails.
      ASSERT_NE(image, nullptr) << f << ": " << IMG_GetError();
      EXPECT_GT(image->w, 0) << f;
      EXPECT_GT(image->h, 0) << f;
      SDL_FreeSurface(image);
    }
  }
}

TEST_F(ContentAssets, GestureHintImagesHaveTheirScreenSizes) {
  // Width and height in pixels. An image redrawn at another size needs its entry changed too.
  const std::map<std::string, std::pair<int, int>> sizes = {
      {"resource/common/instructions/dragicon.png", {109, 96}},
      {"resource/common/instructions/accelerometericon.png", {226, 168}},
      {"resource/mainmenu/popupbuttons/popup.png", {1219, 952}},
      {"resource/mainmenu/cup.png", {74, 102}},
      {"resource/splash/vardenna.jpg", {1332, 960}},
  };
  for (const auto& [f, size] : sizes) {
    SDL_Surface* image = IMG_Load((kAssets / f).string().c_str());
    ASSERT_NE(image, nullptr) << f << ": " << IMG_GetError();
    EXPECT_EQ(image->w, size.first) << f;
    EXPECT_EQ(image->h, size.second) << f;
    SDL_FreeSurface(image);
  }
}

TEST_F(ContentAssets, SoundsDecodeToSamples) {
  const auto sounds = withExtension(".mp3");
  ASSERT_FALSE(sounds.empty());
  for (const auto& f : sounds) {
    // Despite its name the call also decodes MP3, here in full, and alen is the length of the
    // decoded samples in bytes.
    Mix_Chunk* chunk = Mix_LoadWAV((kAssets / f).string().c_str());
    ASSERT_NE(chunk, nullptr) << f << ": " << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u) << f;
    Mix_FreeChunk(chunk);
  }
}

TEST_F(ContentAssets, EveryLanguageHasEveryVoice) {
  // Voices of one folder must exist in each language's subfolder alike.
  std::map<std::string, std::map<std::string, std::set<std::string>>> byFolder;
  for (const auto& f : withExtension(".mp3")) {
    const fs::path p(f);
    // For "resource/speech/en/G_10.mp3" the language is "en" and the folder is "resource/speech".
    const std::string lang = p.parent_path().filename().string();
    const std::string folder = p.parent_path().parent_path().string();
    // Matching the ending lets other speech folders in, such as "books/common/speech". The length
    // is checked first because the subtraction is unsigned and would wrap round on a shorter path.
    if (folder.size() >= 6 && folder.compare(folder.size() - 6, 6, "speech") == 0) {
      byFolder[folder][lang].insert(p.filename().string());
    }
  }
  ASSERT_TRUE(byFolder.count("resource/speech"));
  for (const auto& [folder, langs] : byFolder) {
    // The map is sorted, so the reference is the first language by code, "ca" when all are
    // present. Sets are compared whole, so an extra voice fails as well as a missing one.
    const auto& reference = langs.begin()->second;
    for (const auto& lang : kLanguages) {
      // Stops here because at() would throw for a language that is not there.
      ASSERT_TRUE(langs.count(lang)) << folder << " has no " << lang;
      EXPECT_EQ(langs.at(lang), reference) << folder << "/" << lang;
    }
  }
  // Looking in English is enough, since the comparison above has tied the other languages to the
  // same set.
  for (const auto& name : {"G_10.mp3", "G_14.mp3", "G_99.mp3", "G_100.mp3", "G_40.mp3", "G_41.mp3"}) {
    EXPECT_TRUE(byFolder["resource/speech"]["en"].count(name)) << name;
  }
}

TEST_F(ContentAssets, JsonFilesParse) {
  for (const auto& f : withExtension(".json")) {
    EXPECT_FALSE(parseJson(f).is_discarded()) << f << " is not valid JSON";
  }
}

TEST_F(ContentAssets, SkeletonsMatchTheirAtlases) {
  int skeletons = 0;
  for (const auto& f : withExtension(".json")) {
    const json doc = parseJson(f);
    // Other JSON files, such as particle settings and the font table, have no "skeleton" key and
    // are passed over.
    if (doc.is_discarded() || !doc.contains("skeleton")) continue;
    ++skeletons;
    fs::path atlasPath = kAssets / f;
    // The atlas must lie beside the skeleton under the same name. If it is missing, readAtlas
    // finds no pages and the assertion below stops the test.
    atlasPath.replace_extension(".atlas");
    const AtlasInfo atlas = readAtlas(atlasPath);
    ASSERT_FALSE(atlas.pages.empty()) << atlasPath;
    for (const auto& page : atlas.pages) {
      EXPECT_TRUE(fs::exists(atlasPath.parent_path() / page)) << f << ": page " << page;
    }
    std::set<std::string> bones;
    for (const auto& b : doc.at("bones")) {
      if (b.contains("parent")) {
        // The set holds only the bones read so far, so a parent listed after its child fails just
        // like one that does not exist.
        EXPECT_TRUE(bones.count(b["parent"])) << f << ": parent after child";
      }
      bones.insert(b.at("name").get<std::string>());
    }
    for (const auto& s : doc.at("slots")) EXPECT_TRUE(bones.count(s.at("bone"))) << f << ": slot bone";
    for (const auto& [slot, attachments] : doc.at("skins").at("default").items()) {
      for (const auto& [name, att] : attachments.items()) {
        // The region is looked up by the attachment's key in the skin, so that key has to match
        // the region's name in the atlas.
        EXPECT_TRUE(atlas.regions.count(name)) << f << ": region " << name << " of slot " << slot;
        // A missing width is read as 0 and fails too.
        EXPECT_GT(att.value("width", 0.0), 0) << f << ": " << name;
      }
    }
    for (const auto& [anim, timelines] : doc.at("animations").items()) {
      const json moved = timelines.value("bones", json::object());  // items() must not outlive it
      for (const auto& [bone, _] : moved.items()) {
        EXPECT_TRUE(bones.count(bone)) << f << ": animation " << anim << " moves unknown bone " << bone;
      }
    }
  }
  // Without a minimum, a manifest with no skeletons would pass, as the loop would have compared
  // nothing.
  EXPECT_GE(skeletons, 4);
}

TEST_F(ContentAssets, CharactersHaveTheAnimationsTheScreensPlay) {
  const std::map<std::string, std::vector<std::string>> wanted = {
      {"books/common/characters/mibbet.json",
       {"idle", "paintStart", "paintIdle", "paintFinish", "entersplash", "idlesplash", "outsidepose", "winenter",
        "winidle", "wincup", "wincupidle"}},
      {"books/common/characters/cat.json", {"entersplash", "idlesplash"}},
      {"books/common/characters/dog.json", {"entersplash", "idlesplash", "outsidepose"}},
      {"resource/popups/endgame/mibbet.json", {"outsidepose", "winenter", "winidle", "wincup", "wincupidle"}},
      {"resource/common/instructions/hand.json", {"animation"}},
  };
  for (const auto& [f, names] : wanted) {
    const json doc = parseJson(f);
    // A discarded value cannot be indexed by key, so the test has to stop here if the file is
    // missing or broken.
    ASSERT_FALSE(doc.is_discarded()) << f;
    for (const auto& n : names) EXPECT_TRUE(doc["animations"].contains(n)) << f << " lacks " << n;
  }
  // The stain slots are asked of this skeleton only, not of the one with the same file name among
  // the end-game popups.
  const json mascot = parseJson("books/common/characters/mibbet.json");
  std::set<std::string> slots;
  for (const auto& s : mascot["slots"]) slots.insert(s["name"].get<std::string>());
  for (const auto& stain : {"stain1", "stain2", "stain3", "stainEar"}) EXPECT_TRUE(slots.count(stain)) << stain;
}

TEST_F(ContentAssets, EmitterTexturesExist) {
  for (const auto& name : {"stars", "drag"}) {
    const std::string f = std::string("resource/particles/") + name + ".json";
    const json doc = parseJson(f);
    ASSERT_TRUE(doc.is_object()) << f;
    for (const auto& key : {"emitterType", "maxParticles", "duration", "particleLifespan", "startColorRed",
                            "finishColorAlpha", "blendFuncSource", "textureFileName"}) {
      EXPECT_TRUE(doc.contains(key)) << f << " lacks " << key;
    }
    // The texture is named relative to the assets root, not to the folder of the particle file.
    EXPECT_TRUE(fs::exists(kAssets / doc.value("textureFileName", std::string()))) << f;
  }
}

TEST_F(ContentAssets, FontTableNamesShippedFiles) {
  const json table = parseJson("fonts/fonts.json");
  ASSERT_TRUE(table.is_object());
  EXPECT_TRUE(fs::exists(kAssets / "fonts" / table.value("default", std::string()))) << "default font";
  ASSERT_TRUE(table.contains("fonts"));
  // Each entry maps a font name to a file inside fonts/, so several names may share one file.
  for (const auto& [name, file] : table["fonts"].items()) {
    EXPECT_TRUE(fs::exists(kAssets / "fonts" / file.get<std::string>())) << name;
  }
  // These names must be keys of the table, whatever files they lead to.
  for (const auto& layerFont : {"Arial", "Bariol-Bold", "Questrian"}) {
    EXPECT_TRUE(table["fonts"].contains(layerFont)) << layerFont;
  }
}

// A light structural reading of the translation table: entries, their
// original and the languages of their translations.
TEST_F(ContentAssets, TranslationTableCoversEveryLanguage) {
  const std::string text = readAll(kAssets / "resource" / "strings.lan");
  ASSERT_FALSE(text.empty());
  std::smatch root;
  ASSERT_TRUE(std::regex_search(text, root, std::regex(R"re(<strings\s+originallanguage="([a-z]+)")re")));
  const std::string source = root[1];
  EXPECT_EQ(source, "en");
  EXPECT_NE(text.find("</strings>"), std::string::npos);

  // [\s\S] is used because a dot does not match line breaks here, and the lazy *? ends each entry
  // at its first closing tag. Without it one match would run on to the last entry.
  const std::regex entry(R"re(<string>([\s\S]*?)</string>)re");
  const std::regex original(R"re(<original>([^<]+)</original>)re");
  // The text may be empty in this pattern so that an empty translation is still found and reported
  // as such below, not as a missing language.
  const std::regex translation(R"re(<translation lang="([a-z]+)">([^<]*)</translation>)re");
  std::set<std::string> originals;
  int entries = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
    ++entries;
    // The copy must outlive the loop below, since the matches and the iterator point into this
    // string.
    const std::string body = (*it)[1];
    std::smatch o;
    ASSERT_TRUE(std::regex_search(body, o, original)) << "entry " << entries << " has no original";
    // insert() reports false in second when the text was already there, which marks a duplicate.
    EXPECT_TRUE(originals.insert(o[1]).second) << "duplicate original " << o[1];
    // The source language counts as covered from the start, because the original is its text. The
    // other eight need a translation each.
    std::set<std::string> langs = {source};
    for (auto t = std::sregex_iterator(body.begin(), body.end(), translation); t != std::sregex_iterator(); ++t) {
      EXPECT_FALSE((*t)[2].str().empty()) << o[1] << " [" << (*t)[1] << "] is empty";
      langs.insert((*t)[1]);
    }
    for (const auto& lang : kLanguages) EXPECT_TRUE(langs.count(lang)) << o[1] << " lacks " << lang;
  }
  EXPECT_GT(entries, 0);
  // Texts the screens look up: the gate's spelled-out digits and the popups' buttons.
  for (const auto& key : {"one", "five", "nine", "Yes", "No", "Ok", "Loading...",
                          "Are you sure you want to delete your drawing?"}) {
    // The keys are compared with the originals exactly as written in the file, including case and
    // punctuation.
    EXPECT_TRUE(originals.count(key)) << key;
  }
}

}  // namespace
