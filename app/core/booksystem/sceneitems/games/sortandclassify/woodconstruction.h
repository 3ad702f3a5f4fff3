#pragma once
// "toys.woodconstruction": a free building toy. A menu shows wooden shapes;
// touching one makes a new piece under the finger, carried on by the same
// touch, which falls, stacks and knocks under 2D physics inside two walls
// and a floor. Hard knocks sound, at most one per 50 ms. At the fifth piece
// of an iteration the check button pops up; pressing it completes the
// iteration, and the next one starts with an empty play area.
//
// Pieces and walls live two levels above the game's own group (the scene's
// view, or the highest group there is), in content coordinates, so that
// they fall across the whole screen whatever the layer's place. A knock is
// one step's impulse (the contact force over the step rate): a piece lying
// still on the floor is silent.
#include <memory>
#include <optional>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/libs/displayextensions.h"
#include "engine/display/shapes.h"
#include "engine/physics/body.h"
#include "engine/physics/outline.h"
#include "engine/physics/touchjoint.h"

namespace zendra {

struct MenuShape {
  std::shared_ptr<engine::Image> picture;
  XmlNodePtr object;
  std::optional<engine::Outline> outline;  // traced on first use
};

struct WoodenPiece {
  std::shared_ptr<engine::Image> image;
  engine::BodyPtr body;
  engine::TouchJointPtr joint;
  engine::Point grab;
  bool held = false;
};

class WoodConstruction : public GameAbstract {
 public:
  static inline const std::string kGameModuleName = "toys.woodconstruction";
  static inline const std::string kModule = "sortandclassify.woodconstruction";
  static constexpr double kGravity = 20;
  static constexpr double kDensity = 10;
  static constexpr double kFriction = 1;
  static constexpr double kOutlineCoarseness = 2;
  static constexpr double kWallThickness = 20;
  static constexpr double kLoudImpact = 500;  // strictly above
  static constexpr double kRearmMs = 50;
  static constexpr int kPiecesToCheck = 5;
  static constexpr double kSpinDamping = 30;
  static constexpr double kCheckGrowMs = 700;
  static constexpr double kWrongUnlockMs = 100;
  static constexpr double kMix = 0.5;

  WoodConstruction() { pGameModule = kModule; }
  ~WoodConstruction() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool createObject(std::size_t shape, const engine::TouchEvent& event);
  bool onObjectTouch(std::size_t piece, const engine::TouchEvent& event);
  void onCollision(const engine::CollisionEvent& event);
  void checkResult() override;
  void destroy() override;

  engine::GroupPtr pMenu;
  std::vector<MenuShape> pShapes;
  std::vector<WoodenPiece> pTrash;  // oldest first
  int pNumPieces = 0;
  bool pPlayableAudio = true;
  ObjectFromXML pCharacter;
  std::string pIdle, pIdle2;
  std::vector<std::shared_ptr<engine::Rect>> pWalls;
  engine::TimerId pRearmTimer = 0;

 private:
  void buildMenu();
  void buildCharacter();
  engine::Group& playArea();
  void buildWalls();
  std::vector<engine::BodyShape> shapeOf(MenuShape& shape);
  void grab(WoodenPiece& piece, const engine::TouchEvent& event);
  void showCheckButton();
  void removePieces();
  void playCharacter(const std::string& name);

  engine::Group* pPlayArea = nullptr;
  std::vector<double> bounds_;  // the three margins
};

void registerWoodConstruction(ItemRegistry& registry);

}  // namespace zendra
