// Every game scene of the bundled book can be reached by a child: from an
// activity of the main menu, or through the games rooms ("gotoScene"
// actions of the items of a reached scene), and no room taps into nothing.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/libs/xmlparser.h"
#include "app/scenes/mainmenu.h"

namespace zendra {
namespace {

// Scenes of the book that are neither games nor rooms: shown by developers
// with `zendra --scene`, never meant for the menu. The paint studio's door
// is one of them: the menu's easel opens the studio itself.
const std::set<std::string> kHelperScenes = {"zendra_welcome", "zendra_playground", "zendra_paintstudio"};

bool isRoom(const std::string& id) { return id.starts_with("zendra_room_"); }

struct BookScenes {
  // Scene id -> the scenes its items' "gotoScene" actions open.
  std::map<std::string, std::vector<std::string>> targets;
  std::set<std::string> withGame;
};

void collect(const XmlNode& node, const ActionsManager& actions, std::vector<std::string>& targets,
             bool& hasGame) {
  if (node.name() == "item" && node.attr("type") == "game") hasGame = true;
  if (auto list = node.attr("actions")) {
    for (const ActionRecordPtr& record : actions.parseActions(nullptr, *list)) {
      if (record->callback != "gotoScene") continue;
      if (auto target = paramText(record->params, 0)) targets.push_back(*target);
    }
  }
  for (const XmlNodePtr& child : node.children()) collect(*child, actions, targets, hasGame);
}

BookScenes readBook(const std::string& text) {
  BookScenes book;
  XmlDocument document = xmlparser::newParser().ParseXmlText(text);
  if (!document.root) return book;
  XmlNodePtr root = document.root->child("book");
  XmlNodePtr scenes = root ? root->child("scenes") : nullptr;
  if (!scenes) return book;
  ActionsManager actions;
  for (const XmlNodePtr& scene : scenes->childList("scene")) {
    const std::string id = scene->attr("id", "");
    bool hasGame = false;
    std::vector<std::string> targets;
    collect(*scene, actions, targets, hasGame);
    book.targets[id] = targets;
    if (hasGame) book.withGame.insert(id);
  }
  return book;
}

struct Walk {
  std::vector<std::string> unreachable;  // game scenes and rooms no road reaches
  std::vector<std::string> deadTaps;     // "scene -> target" for a target the book lacks
};

// Walks from the menu's game ids through every "gotoScene" of a reached scene.
Walk walk(const BookScenes& book, const std::vector<std::string>& menuGames) {
  Walk result;
  std::set<std::string> reached;
  std::deque<std::string> open(menuGames.begin(), menuGames.end());
  while (!open.empty()) {
    const std::string id = open.front();
    open.pop_front();
    if (!reached.insert(id).second) continue;
    auto found = book.targets.find(id);
    if (found == book.targets.end()) continue;
    for (const std::string& target : found->second) {
      if (!book.targets.contains(target)) result.deadTaps.push_back(id + " -> " + target);
      open.push_back(target);
    }
  }
  for (const auto& [id, targets] : book.targets) {
    const bool game = book.withGame.contains(id) || !kHelperScenes.contains(id);
    if (game && !reached.contains(id)) result.unreachable.push_back(id);
  }
  return result;
}

std::vector<std::string> menuGames() {
  std::vector<std::string> games;
  for (const Activity& activity : MainMenu::activities()) {
    if (activity.button == MainMenu::kPaintButton) continue;  // opens the paint studio, not the book
    games.insert(games.end(), activity.games.begin(), activity.games.end());
  }
  return games;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GamesRooms, EveryGameSceneOfTheBundledBookIsReachableFromTheMainMenu) {
  const BookScenes book = readBook(fileText(std::string(ZENDRA_ASSETS_DIR) + "/books/zendra/scenes.xml"));
  ASSERT_FALSE(book.withGame.empty()) << "the bundled book holds no game";
  for (const char* room : {"zendra_room_words", "zendra_room_numbers", "zendra_room_puzzles", "zendra_room_arcade"})
    EXPECT_TRUE(book.targets.contains(room)) << "the book has no room " << room;
  const Walk result = walk(book, menuGames());
  EXPECT_TRUE(result.unreachable.empty())
      << "no road from the main menu reaches: " << joined(result.unreachable)
      << " (add each game to its room's list in tools/content/rooms.json and run tools/content/make_rooms.py)";
  EXPECT_TRUE(result.deadTaps.empty()) << "taps that open no scene of the book: " << joined(result.deadTaps);
}

// The width and height of a PNG from its header; none when it is no PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  auto word = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return std::pair{word(16), word(20)};
}

// The game-choice popup and the rooms show each game by its own picture.
TEST(GamesRooms, EveryGameSceneHasAPictureOfItsOwn) {
  const BookScenes book = readBook(fileText(std::string(ZENDRA_ASSETS_DIR) + "/books/zendra/scenes.xml"));
  ASSERT_FALSE(book.withGame.empty());
  std::vector<std::string> faults;
  std::map<std::string, std::string> byBytes;
  for (const std::string& id : book.withGame) {
    const std::string bytes =
        fileText(std::string(ZENDRA_ASSETS_DIR) + "/resource/mainmenu/popupbuttons/" + id + ".png");
    const auto size = pngSize(bytes);
    if (!size) {
      faults.push_back(id + ": no picture");
    } else if (*size != std::pair{210, 210}) {
      faults.push_back(id + ": " + std::to_string(size->first) + " x " + std::to_string(size->second));
    } else if (auto [other, fresh] = byBytes.emplace(bytes, id); !fresh) {
      faults.push_back(id + ": the same picture as " + other->second);
    }
  }
  EXPECT_TRUE(faults.empty()) << "pictures at resource/mainmenu/popupbuttons/<scene id>.png (210 x 210): "
                              << joined(faults);
}

// The walk itself, on small books: what it must name and what it must not.
TEST(GamesRooms, TheWalkNamesWhatNoRoadReaches) {
  const std::string game = R"(<item type="game" id="game" gamemodule="memory.memory"/>)";
  auto scene = [](const std::string& id, const std::string& body) {
    return "<scene id=\"" + id + "\" type=\"bookscene\"><layers><layer id=\"l\">" + body + "</layer></layers></scene>";
  };
  auto tile = [](const std::string& target) {
    return "<item type=\"image\" id=\"t_" + target + "\" actions=\"tap:(playFX,[t],[pop]);tap:(gotoScene,[t_" +
           target + "],[" + target + "])\">p.png</item>";
  };
  struct Case {
    const char* what;
    std::string scenes;
    std::vector<std::string> menu;
    std::vector<std::string> unreachable, deadTaps;
  };
  const std::vector<Case> cases = {
      {"a game in the menu", scene("g1", game), {"g1"}, {}, {}},
      {"a game only in a room", scene("zendra_room_a", tile("g1")) + scene("g1", game), {"zendra_room_a"}, {}, {}},
      {"a game in no room", scene("zendra_room_a", tile("g1")) + scene("g1", game) + scene("g2", game),
       {"zendra_room_a"}, {"g2"}, {}},
      {"a room the menu never opens", scene("zendra_room_a", tile("g1")) + scene("g1", game), {},
       {"g1", "zendra_room_a"}, {}},
      {"a scene without a game that is no helper", scene("story", ""), {}, {"story"}, {}},
      {"a helper scene", scene("zendra_playground", ""), {}, {}, {}},
      {"a room tapping into nothing", scene("zendra_room_a", tile("gone")), {"zendra_room_a"}, {},
       {"zendra_room_a -> gone"}},
      {"a menu entry the book lacks", scene("g1", game), {"g1", "unbuilt"}, {}, {}},
  };
  for (const Case& c : cases) {
    const BookScenes book = readBook("<book id=\"b\"><scenes>" + c.scenes + "</scenes></book>");
    const Walk result = walk(book, c.menu);
    EXPECT_EQ(result.unreachable, c.unreachable) << c.what;
    EXPECT_EQ(result.deadTaps, c.deadTaps) << c.what;
  }
}

}  // namespace
}  // namespace zendra
