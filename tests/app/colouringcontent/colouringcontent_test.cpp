// The colouring and tracing scenes of the bundled book against their
// content: every drawing imports into filled areas whose solutions lie in
// the scene's palette, every file a scene names exists (its spoken task in
// every language too), and the dot paths of the tracing scenes run in steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/libs/xmlparser.h"
#include "app/specialgames/paint/vectorimporter.h"
#include "support/appenvironment.h"

namespace zendra::testing {
namespace {

namespace fs = std::filesystem;

// Ends in a slash because file names are joined to it by plain string addition, both for the XML
// loader and for the checks under kAssets.
const std::string kBookFolder = "books/zendra/";
// The bundled resource folder, beside this test's source tree.
const fs::path kAssets = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets";

// Pairs a game item with the scene that holds it. The scene's id is copied out of its node so that
// failure messages can name the scene.
struct BookGame {
  XmlNodePtr sceneXML;
  std::string scene;
  std::string module;  // after "paintandcolor."
  XmlNodePtr item;
};

// The drawing toys never judge nor end: they are no colouring games.
bool isDrawingToy(const std::string& module) { return module == "mandalas" || module == "spirograph"; }

// The colouring and tracing games of the "paintandcolor." family in the
// bundled book.
std::vector<BookGame> colouringGames() {
  // A book that cannot be read, or that has no scenes, gives an empty list and no failure here.
  // The tests that count scenes and drawings are the ones that then fail.
  std::vector<BookGame> games;
  auto doc = xmlparser::newParser().loadFile(kBookFolder + "scenes.xml");
  if (!doc || !*doc) return games;
  XmlNodePtr book = doc->root->child("book");
  XmlNodePtr scenes = book ? book->child("scenes") : nullptr;
  if (!scenes) return games;
  for (const XmlNodePtr& scene : scenes->childList("scene")) {
    XmlNodePtr layers = scene->child("layers");
    if (!layers) continue;
    for (const XmlNodePtr& layer : layers->childList("layer")) {
      for (const XmlNodePtr& item : layer->childList("item")) {
        const std::string module = item->attr("gamemodule", "");
        // rfind with position 0 tests for a prefix. It must stand before the substr calls: the
        // prefix is 14 characters long, and substr(14) throws on a shorter text. For
        // "paintandcolor.trace" it leaves "trace".
        if (item->attr("type", "") == "game" && module.rfind("paintandcolor.", 0) == 0 &&
            !isDrawingToy(module.substr(14))) {
          games.push_back({scene, scene->attr("id", ""), module.substr(14), item});
        }
      }
    }
  }
  return games;
}

// Wants a regular file, so an attribute that is absent and leaves only a folder's path counts as
// missing.
bool assetExists(const std::string& relative) { return fs::is_regular_file(kAssets / relative); }

// An absent attribute reads as 0. One that is present but holds no number makes std::stod throw,
// which fails the test.
double number(const XmlNode& node, const std::string& name) { return std::stod(node.attr(name, "0")); }

class ColouringContentTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so the environment is up before the
  // line below reads the book. Keep this order.
  AppEnvironment env;
  std::vector<BookGame> games = colouringGames();
};

TEST_F(ColouringContentTest, TheBookHoldsFourScenesOfEachColouringGame) {
  std::map<std::string, int> perModule;
  // A module's entry appears at 0 on first use and is then counted up. A module with no scene has
  // no entry at all, so the comparison below fails on a missing module, an unexpected one or a
  // wrong count.
  for (const BookGame& game : games) ++perModule[game.module];
  const std::map<std::string, int> expected = {
      {"colourasreference", 4},         {"colourasreferenceminimum", 4}, {"colourasreferencewithsound", 4},
      {"colourasreferencewithsoundspines", 4}, {"colourfree", 4},       {"trace", 4}};
  EXPECT_EQ(perModule, expected);
  for (const BookGame& game : games) {
    // The progress store hears of the completion only through this action.
    EXPECT_NE(game.item->attr("actions", "").find("gameCompleted:(notifyProgManager)"), std::string::npos)
        << game.scene;
  }
}

TEST_F(ColouringContentTest, EveryDrawingImportsIntoTappableAreasSolvedInsideThePalette) {
  int drawings = 0;
  for (const BookGame& game : games) {
    XmlNodePtr list = game.item->child("drawings");
    if (!list) continue;
    // One colour per button, so the number of buttons is also the highest colour number an area
    // may ask for.
    const std::size_t paletteSize = game.item->child("menu")->child("buttons")->childList("button").size();
    // Only a game with a reference has its colour numbers held to the palette. In the others each
    // area must still carry a whole number, of whatever size.
    const bool judgedByColorId = game.item->child("reference") != nullptr;
    for (const XmlNodePtr& drawing : list->childList("drawing")) {
      const std::string base = kBookFolder + list->attr("path", "") + drawing->attr("id", "");
      SCOPED_TRACE(game.scene + ": " + base);
      EXPECT_TRUE(assetExists(base + ".png")) << "the line art";
      // The options take the parent as a bare pointer, so this shared pointer has to stay alive
      // for as long as the import uses the group.
      auto group = std::make_shared<engine::Group>();
      env.engine().stage().insert(group);
      VectorImporterOptions options;
      options.file = base + ".json";
      options.parent = group.get();
      options.x = number(*list, "left");
      options.y = number(*list, "top");
      options.bezierSubdivisions = 5;
      options.strokeWidthScalar = 2;
      options.autoCenter = true;
      options.attachShapeData = true;
      auto areas = vectorimporter::create(options);
      // The assertions end the test at once, as the loop below means nothing without areas. More
      // than eight areas is only noted, and the other checks still run.
      ASSERT_TRUE(areas->bounds.has_value());
      ASSERT_GE(areas->numChildren(), 3u);
      EXPECT_LE(areas->numChildren(), 8u);
      for (std::size_t i = 0; i < areas->numChildren(); ++i) {
        // The cast gives null for a child of another type, so the assertion after it also guards
        // the use of the shape data.
        auto polygon = std::dynamic_pointer_cast<VectorPolygon>(areas->child(i));
        ASSERT_NE(polygon, nullptr) << "area " << i << " is not filled";
        const auto& colorId = polygon->pShapeData->properties["colorId"];
        ASSERT_TRUE(colorId.is_number_integer()) << "area " << i;
        if (judgedByColorId) {
          // Colour numbers start at 1. With six buttons, 1 to 6 pass while 0 and 7 fail.
          EXPECT_GE(colorId.get<int>(), 1);
          EXPECT_LE(colorId.get<std::size_t>(), paletteSize);
        }
      }
      if (game.module == "colourasreferencewithsound") {
        // Each area gets a colour of the series and speaks through its own spot.
        const auto spots = game.item->child("menu")->child("sounds")->childList("sound");
        // More spots or a longer series than there are areas is fine. Fewer would leave an area
        // without a spot or a colour.
        EXPECT_GE(spots.size(), areas->numChildren());
        EXPECT_GE(number(*drawing, "serielength"), static_cast<double>(areas->numChildren()));
      }
      // Takes the drawing off the stage so that the next one does not pile up on it.
      group->removeSelf();
      ++drawings;
    }
  }
  // Games without a list of drawings are skipped above, so without this count a book that yields
  // no drawings would pass unchecked.
  EXPECT_GT(drawings, 20);
}

TEST_F(ColouringContentTest, EveryFileAScenesNamesExists) {
  for (const BookGame& game : games) {
    SCOPED_TRACE(game.scene);
    if (XmlNodePtr menu = game.item->child("menu")) {
      EXPECT_TRUE(assetExists(kBookFolder + menu->child("basebutton")->value()));
      EXPECT_TRUE(assetExists(kBookFolder + menu->child("basebuttonselected")->value()));
      for (const XmlNodePtr& button : menu->child("buttons")->childList("button")) {
        // The buttons' speech is looked for in English only, unlike the scene's task further down,
        // which must exist in nine languages.
        EXPECT_TRUE(assetExists(kBookFolder + "speech/en/" + button->value())) << button->value();
      }
    }
    if (game.module == "colourasreferencewithsound") {
      EXPECT_TRUE(assetExists(kBookFolder + "con_audio/note.png"));
    }
    // Collects the characters from both places that can name them, so that one loop can check
    // their skeleton and atlas files. Their paths start at the resource folder, not at the book's.
    std::vector<XmlNodePtr> characters;
    if (XmlNodePtr spines = game.item->child("spines")) characters = spines->childList("item");
    if (XmlNodePtr paintable = game.item->child("paintable")) {
      for (const XmlNodePtr& group : paintable->childList("group")) {
        XmlNodePtr item = group->child("item");
        ASSERT_NE(item, nullptr);
        // The slot that takes the colour must be one of the toy's skeleton.
        std::ifstream in(kAssets / (item->attr("path", "") + item->attr("skeletonfile", "")));
        // With exceptions off, a missing or malformed file gives a discarded value. That is no
        // object, so the next assertion reports it by name.
        const auto skeleton = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(skeleton.is_object()) << item->attr("skeletonfile", "");
        const auto& slots = skeleton["slots"];
        // The attribute is called "bone", but what it has to match is the name of an entry in the
        // skeleton's "slots" list.
        EXPECT_TRUE(std::any_of(slots.begin(), slots.end(),
                                [&](const auto& slot) { return slot.value("name", "") == item->attr("bone", ""); }))
            << item->attr("skeletonfile", "");
        characters.push_back(item);
        // This may push a null node when the group has no character. The loop below asserts on it
        // before use.
        characters.push_back(group->child("character"));
      }
    }
    for (const XmlNodePtr& character : characters) {
      ASSERT_NE(character, nullptr);
      const std::string folder = character->attr("path", "");
      EXPECT_TRUE(assetExists(folder + character->attr("skeletonfile", "")));
      EXPECT_TRUE(assetExists(folder + character->attr("atlasfile", "")));
    }
    // The spoken task of the scene, in every language the app offers.
    XmlNodePtr preloading = game.sceneXML->child("preloading");
    ASSERT_NE(preloading, nullptr);
    for (const XmlNodePtr& speech : preloading->childList("speech")) {
      for (const char* language : {"en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"}) {
        EXPECT_TRUE(assetExists(kBookFolder + "speech/" + language + "/" + speech->value())) << language;
      }
    }
    if (XmlNodePtr mark = game.item->child("mark")) {
      EXPECT_TRUE(assetExists(kBookFolder + mark->value()));
    }
    if (XmlNodePtr masks = game.item->child("masks")) {
      for (const XmlNodePtr& mask : masks->childList("mask")) EXPECT_TRUE(assetExists(kBookFolder + mask->value()));
    }
  }
}

TEST_F(ColouringContentTest, TracingStrokesRunInStepsAndTheirColoursAreOnThePalette) {
  for (const BookGame& game : games) {
    if (game.module != "trace") continue;
    SCOPED_TRACE(game.scene);
    XmlNodePtr points = game.item->child("points");
    ASSERT_NE(points, nullptr);
    // Without the colour mode the palette stays empty and the strokes' colours are not looked at.
    const bool colourMode = points->child("settings")->attr("colormode", "") == "1";
    std::vector<std::string> palette;
    if (colourMode) {
      for (const XmlNodePtr& b : game.item->child("menu")->child("buttons")->childList("button")) {
        palette.push_back(b->attr("color", ""));
      }
    }
    for (const XmlNodePtr& stroke : points->childList("posgroup")) {
      const auto dots = stroke->childList("pos");
      // A stroke ends on its last dot but one, so it needs three to be traced.
      ASSERT_GE(dots.size(), 3u);
      // The distances must be 0, 1, 2 and so on in the order of the dots; a gap, a repeat or a
      // swap fails. Comparing doubles for equality is exact here because small whole numbers have
      // no rounding.
      for (std::size_t k = 0; k < dots.size(); ++k) EXPECT_EQ(number(*dots[k], "distance"), static_cast<double>(k));
      if (colourMode) {
        // The stroke's colour stands in its "debug" attribute and is compared as text, so it must
        // be spelled exactly like the button's "color".
        EXPECT_NE(std::find(palette.begin(), palette.end(), stroke->attr("debug", "")), palette.end())
            << "a stroke whose colour no button has can never be completed";
      }
    }
    EXPECT_GE(game.item->child("path")->childList("point").size(), 2u);
  }
}

}  // namespace
}  // namespace zendra::testing
