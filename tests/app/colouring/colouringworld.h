#pragma once
// The world of the colouring tests: the game tests' world (the bundled
// common buttons, sounds and voices, the game events, the played files)
// reading its resources from a scratch folder that links the assets'
// "resource" and "books" and this suite's fixtures as "colouring/".
#include <memory>
#include <string>

#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreference.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/colouring/linkedresources.h"
#include "app/games/gametestsupport.h"
#include "engine/display/shapes.h"

namespace zendra::testing {

// The palette of the fixture games: red, green and red again (the same
// colour under two indices), along the bottom of the area.
inline const std::string kPalette = R"~(<menu>
      <basebutton width="100" height="100">palette/base.png</basebutton>
      <basebuttonselected width="100" height="100">palette/selected.png</basebuttonselected>
      <buttons>
        <button color="#FF0000" x="100" y="860">red.mp3</button>
        <button color="#00FF00" x="250" y="860">green.mp3</button>
        <button color="#FF0000" x="400" y="860">red.mp3</button>
      </buttons>
    </menu>)~";

inline const std::string kCheckButton = R"(<checkbutton left="1200" top="860" width="120" height="120">checkbutton.png</checkbutton>)";

// The three squares of "squares" lie side by side at the area's centre:
// their centres in area (and, with the game at the design centre, content)
// coordinates.
inline constexpr engine::Point kSquare[3] = {{466, 480}, {666, 480}, {866, 480}};
inline constexpr engine::Point kButton[3] = {{100, 860}, {250, 860}, {400, 860}};
inline constexpr engine::Point kCheck{1200, 860};

class ColouringWorld {
 public:
  static inline const std::string kResourcePath = "colouring/";

  ColouringWorld() {
    registerCoreItems(itemRegistry());
    engine().folders().setPath(engine::BaseFolder::Resource, resources.root());
  }

  engine::Engine& engine() { return world.engine(); }
  void advance(double ms) { world.advance(ms); }

  // A game element of the given module with the palette, the check
  // button, the game sounds and the drawings given.
  static std::string gameXML(const std::string& drawings, const std::string& extra = "",
                             const std::string& attributes = "") {
    return "<item type=\"game\" id=\"game\" " + attributes + ">" + kPalette + kCheckButton + kGameSounds + drawings +
           extra + "</item>";
  }
  static std::string drawingsXML(const std::string& drawing) {
    return R"(<drawings path="drawings/" left="666" top="480" width="500" height="100">)" + drawing + "</drawings>";
  }

  // Builds the game on the stage at the design centre, where area and
  // content coordinates agree, and listens to its events.
  template <class Game>
  std::shared_ptr<Game> build(const std::string& xml) {
    auto game = std::make_shared<Game>();
    world.element = parseElement(xml);
    engine::GroupPtr group = game->build("game", world.element, kResourcePath, engine::BaseFolder::Resource, nullptr);
    if (group) {
      group->x = 666;
      group->y = 480;
      engine().stage().insert(group);
      world.listen(*group);
    }
    return game;
  }

  // A tap: down and up a frame later at the same place.
  void tap(engine::Point at) {
    world.press(at.x, at.y);
    world.release(at.x, at.y);
  }
  // Chooses the palette button and lets its spring settle.
  void choose(int index) {
    tap(kButton[index - 1]);
    advance(1000);
  }
  // Presses the check button and waits for its callback (300 ms).
  void check() {
    tap(kCheck);
    advance(400);
  }

  static engine::Color fillOf(const ColouringArea& area) {
    auto shape = area.shape.lock();
    return shape ? shape->fill : engine::Color{0, 0, 0, 0};
  }

  LinkedResources resources{"colouring", "colouring"};
  GameWorld world;
};

// A character with every reaction, and one that only paints.
inline std::string characterXML(const std::string& id, const std::string& reactions) {
  return R"(<item type="spineobject" id=")" + id +
         R"(" skeletonfile="characters/painter.json" atlasfile="characters/painter.atlas" imagespath="characters/" )"
         R"(left="-500" top="-300" idle="idle" )" +
         reactions + "/>";
}
inline const std::string kAllReactions = R"(wrong="wrong" finish="finish" color="color" paint="paint")";
inline const std::string kStains = "<stains><stain>eyes</stain><stain>arm</stain></stains>";

inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kGreen{0, 1, 0, 1};

}  // namespace zendra::testing
