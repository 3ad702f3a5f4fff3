// The module id each game reports in its "startgame" event: games of one
// family share an id, and some keep an id other than their `@gamemodule`,
// so the id is read from a real start of every game of the book rather than
// from the class.
//
// A new game adds one row to kStartGameModules.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gamemodules.h"
#include "app/core/booksystem/actionsmanager.h"
#include "app/core/libs/itemregistry.h"
#include "app/core/libs/xmlparser.h"
#include "gametestsupport.h"

namespace zendra::testing {
namespace {

struct StartGameModule {
  std::string gamemodule;  // the game element's `@gamemodule`
  std::string module;      // what its "startgame" reports
  // The child picks a level before the game starts: nothing is reported
  // until then, so the start below cannot read it.
  bool choosesLevelFirst = false;
};

const std::vector<StartGameModule> kStartGameModules = {
    {"paintandcolor.colourasreference", "paintandcolor.colourasreference"},
    {"paintandcolor.colourasreferenceminimum", "paintandcolor.colourasreference"},
    {"paintandcolor.colourfree", "paintandcolor.colourasreference"},
    {"paintandcolor.colourasreferencewithsound", "paintandcolor.colourasreference"},
    {"paintandcolor.colourasreferencewithsoundspines", "paintandcolor.colourasreference"},
    {"paintandcolor.trace", "zendra.test"},
    {"paintandcolor.spirograph", "paintandcolor.spirograph"},
    {"paintandcolor.mandalas", "paintandcolor.spirograph"},
    {"sortandclassify.fillthegaps", "sortandclassify.fillthegaps"},
    {"sortandclassify.woodpuzzle", "sortandclassify.woodpuzzle"},
    {"sortandclassify.tidyup", "sortandclassify.tidyup"},
    {"sortandclassify.sortimagebynumbers", "sortandclassify.sortimagebynumbers"},
    {"sortandclassify.sortnumbersbyobjectsize", "sortandclassify.sortnumbersbyobjectsize"},
    {"perception.intruder", "direction.intruder"},
    {"perception.placeincoordinatesbycoloraddition", "placeincoordinatesbycolor"},
    {"toys.woodconstruction", "sortandclassify.woodconstruction"},
    {"direction.colormazewitharrows", "mazewitharrows"},
    {"direction.mazewitharrows", "mazewitharrows"},
    {"direction.mazewithexample", "direction.mazewithexample"},
    {"direction.mazewithgravity", "mazewithgravity"},
    {"direction.shortestpath", "shortestpath"},
    {"time.clock", "time.clock"},
    {"simetrycolordots", "simetrycolordots", true},
    {"memory.memory", "memory.memory"},
    {"memory.memorizepositions", "memorizepositions"},
    {"memory.shoplist", "memory.shoplist"},
    {"memory.simon", "memory.simon"},
    {"memory.sportsequence", "memory.sportsequence"},
    {"music.pianola", "music.pianola"},
    {"music.listenandrecognize", "music.listenandrecognize"},
    {"nature.tapbodypart", "nature.tapbodypart"},
    {"arcade.simplebasket", "arcade.simplebasket"},
    {"maths.countbasketballs", "arcade.simplebasket"},
    {"arcade.airhockey", "arcade.airhockey"},
    {"arcade.fruitninja", "arcade.fruitninja"},
    {"arcade.moles", "arcade.moles"},
    {"language.completeword", "language.completeword"},
    {"language.createwordfromsyllables", "language.createwordfromsyllables"},
    {"language.dragnumbersyllables", "language.dragnumbersyllables"},
    {"language.sortwords", "language.sortwords"},
    {"language.sortalphabetically", "language.sortalphabetically"},
    {"language.chooseimage", "language.chooseimage"},
    {"language.selectcorrectsyllable", "language.selectcorrectsyllable"},
    {"language.findwords", "language.findwords"},
    {"language.crosswords", "language.crosswords"},
    {"language.traceshapes", "language.traceshapes"},
    {"language.findthem", "language.findthem"},
    {"language.letterwordsyllable", "language.letterwordsyllable"},
    {"language.placefirstletter", "language.placefirstletter"},
    {"language.addtocreatesyllable", "language.addtocreatesyllable"},
    {"maths.choosedoor", "maths.choosedoor"},
    {"maths.chooseoperationjigsaw", "maths.chooseoperationjigsaw"},
    {"maths.tapflyingoperation", "maths.tapflyingoperation"},
    {"maths.countitems", "maths.countitems"},
    {"maths.countitemsanddragnumber", "maths.countitemsanddragnumber"},
    {"maths.additionwithimages", "maths.additionwithimages"},
    {"maths.football", "maths.football"},
    {"maths.matchoperations", "maths.matchoperations"},
    {"maths.operationpuzzle", "maths.opperationpuzzle"},
    {"maths.dragnumberofobjects", "maths.dragnumberofobjects"},
    {"maths.dragnumberofobjectsboat", "maths.dragnumberofobjects"},
    {"maths.dragnumberofobjectstrain", "maths.dragnumberofobjects"},
    {"maths.sportsequence", "maths.sportsequence"},
    {"maths.series", "maths.series"},
    {"maths.serieshen", "maths.series"},
    {"maths.seriesballons", "maths.series"},
    {"maths.fromlisttoonecontainer", "maths.fromlisttoonecontainer"},
    {"maths.domino", "maths.domino"},
    {"maths.scalebalance", "maths.scalebalance"},
};

// The smallest element a game is built from: no pictures, no puzzles. A
// game logs what it misses and still starts.
std::string fixtureFor(const std::string& gamemodule) {
  return R"(<item type="game" id="game" left="666" top="480" iterations="1" gamemodule=")" + gamemodule + R"(">)" +
         kGameSounds + "</item>";
}

TEST(StartGameModule, EveryGameReportsItsModuleIdWhenItStarts) {
  GameWorld world;
  if (!itemRegistry().has(ItemRegistry::kGamesModule + kStartGameModules.front().gamemodule))
    registerGameModules(itemRegistry());
  for (const StartGameModule& row : kStartGameModules) {
    if (row.choosesLevelFirst) continue;
    SCOPED_TRACE(row.gamemodule);
    XmlNodePtr element = parseElement(fixtureFor(row.gamemodule));
    ASSERT_TRUE(element);
    // Most games derive from GameAbstract; a stand-alone game item answers
    // the same "startGame" action.
    SceneItemPtr game = itemRegistry().createFor(*element);
    auto* target = dynamic_cast<ActionTarget*>(game.get());
    if (!game || !target) {
      ADD_FAILURE() << "no game is registered under this @gamemodule";
      continue;
    }
    engine::GroupPtr group = game->build("game", element, "books/none/", engine::BaseFolder::Resource, nullptr);
    if (!group) {
      ADD_FAILURE() << "the game built no group";
      continue;
    }
    world.engine().stage().insert(group);
    world.events.clear();
    world.listen(*group);
    target->startGame(1);
    world.advance(1000);  // a game may open its level a moment later
    const auto started = world.last("startgame");
    EXPECT_TRUE(started) << "no startgame event";
    if (started) {
      EXPECT_EQ(started->params.value("module", std::string("?")), row.module);
      EXPECT_EQ(started->params.value("level", 0), 1);
    }
    game->destroy();
    world.advance(100);
  }
}

TEST(StartGameModule, EveryGameOfTheBundledBookHasARow) {
  // A game scene added to the book without a row here fails this test.
  GameWorld world;
  std::optional<XmlDocument> book = xmlparser::newParser().loadFile("books/zendra/scenes.xml");
  ASSERT_TRUE(book && book->root);
  std::set<std::string> rows;
  for (const StartGameModule& row : kStartGameModules) rows.insert(row.gamemodule);
  std::vector<XmlNodePtr> pending = {book->root};
  int games = 0;
  while (!pending.empty()) {
    XmlNodePtr node = pending.back();
    pending.pop_back();
    if (node->attr("type") == "game") {
      ++games;
      const std::string gamemodule = node->attr("gamemodule", "");
      EXPECT_TRUE(rows.count(gamemodule)) << "no startgame row for \"" << gamemodule << "\" (game \""
                                          << node->attr("id", "") << "\")";
    }
    for (const XmlNodePtr& child : node->children()) pending.push_back(child);
  }
  EXPECT_GT(games, 0) << "the book holds no game";
}

}  // namespace
}  // namespace zendra::testing
