#pragma once
// "arcade.airhockey": air hockey against the computer on a table seen from
// above. The opponent guards the left end, the child's pusher the right;
// a point is scored when the puck reaches the wall behind a pusher. The
// first side to `@scoretowin` ends the game: the child's win sends
// "gameCompleted"; a loss shows the defeat screen ("gamebetter.mp3") and
// starts again at level 1 after 3000 ms. The game has no rounds: it starts
// through customStartGame, so its element has no play or check button.
//
// Physics: the app's one world with gravity (0, 0); two goal walls and two
// side walls, static; the puck a dynamic circle that never sleeps, its
// mass chosen so that the puzzles' forces give a speed a child can follow
// (a hit of force F adds 10 F units a second to its speed), its speed held
// to kMaxPuckSpeed; the pushers kinematic circles of radius 70 that
// the game drives towards where the finger or its moves put them, frame by
// frame, so that the puck bounces off them as off a moving body.
//
// Sounds: "whistle" (a serve), "shoot" (a hit), "goal" (the child scores),
// "losegame" (the opponent scores).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/arcade/airhockeybrain.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "engine/display/shapes.h"
#include "engine/physics/body.h"

namespace zendra {

// The child's recent touch samples and the swing speed they give.
struct VelocityTracker {
  static constexpr std::size_t kSamples = 10;
  static constexpr double kRecentMs = 200;

  struct Sample {
    double time, x, y;
  };
  // Keeps the latest kSamples.
  void addVelocityPoint(double time, double x, double y);
  // The sum of the speeds (units per ms) of the consecutive pairs whose
  // later sample is less than 200 ms old at now; 0 with fewer than two. A
  // pair with one time stamp has no speed and adds nothing.
  double getVelocity(double now) const;
  void clear() { samples.clear(); }

  std::vector<Sample> samples;
};

class AirHockey : public GameAbstract {
 public:
  static constexpr double kPusherRadius = 70;
  static constexpr double kPuckFriction = 0, kPuckBounce = 0.5;
  static constexpr double kPuckMass = 0.1;  // kg
  static constexpr double kMaxPuckSpeed = 1100;  // units per second
  static constexpr double kHitForceFactor = 10;
  static constexpr double kSpeedPerForce = 10;  // units per second a force unit gives the puck
  static constexpr double kSlowPuckVx = 10;
  static constexpr double kHitDelayMs = 1, kPauseAfterHitMs = 100;
  static constexpr double kHomeMs = 500, kServeMs = 500;
  static constexpr double kNextPointMs = 2000;
  static constexpr double kDefeatRestartMs = 3000;
  static constexpr double kGoHomeMs = 500;
  static constexpr double kUserMinX = 700;
  // The world moves a body at most 2 m (60 units) a step, two steps a frame.
  static constexpr double kMaxDriveStep = 110;
  static constexpr double kSamePlace = 0.01;
  static constexpr double kServeSpread = 200;  // the opponent serves within ±200 of the child's spot
  static constexpr double kHintLeft = 200, kHintMs = 500;
  static constexpr double kScoreSpringMs = 700, kScoreSpringFrom = 0.2;
  static constexpr int kDefaultScoreToWin = 5;

  struct Pusher {
    std::shared_ptr<engine::Image> image;
    engine::BodyPtr body;
    engine::Point home;
    bool pPaused = false;
    // Where the pusher is still heading when one frame was not enough.
    std::optional<engine::Point> goal;
  };

  AirHockey() { pGameModule = "arcade.airhockey"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  bool customStartGame() override;
  // Only reached through a play button the element should not have: the
  // button then starts the match.
  void nextIteration() override { customStartGame(); }
  void destroy() override;

  // scorer: "user", "computer" or none (the first serve).
  void nextPoint(const std::optional<std::string>& scorer);
  void resetGame(const std::optional<std::string>& scorer);
  void resetScore();
  void onEnterFrame();
  bool onPusherTouch(const engine::TouchEvent& event);
  void onPuckCollision(const engine::CollisionEvent& event);
  void onComputerCollision(const engine::CollisionEvent& event);
  void scoreGoal(const engine::CollisionEvent& event, const std::string& scorer);
  void defeatAnimation1();
  void resetComputerTimer();

  // The puck's place in the game area and its velocity (units per second).
  engine::Point puckAt() const;
  engine::Point puckVelocity() const;

  Pusher pComputerPusher, pUserPusher;
  airhockey::Brain pBrain;
  VelocityTracker pVelocityTracker;
  std::shared_ptr<engine::Image> pPuck;
  engine::BodyPtr pPuckBody;
  engine::Point pPuckHome;
  std::shared_ptr<SimpleText> pComputerScore, pUserScore;
  int pComputerPoints = 0, pUserPoints = 0;
  bool pActive = false;
  int pScoreToWin = kDefaultScoreToWin;
  engine::GroupPtr pDefeatScreen;
  std::shared_ptr<SimpleText> pDefeatText;
  std::vector<std::shared_ptr<engine::Rect>> pWalls;
  bool pDragging = false;

 private:
  void buildWalls();
  std::shared_ptr<engine::Rect> wall(double left, double top, double width, double height, const char* name);
  Pusher buildPusher(const XmlNodePtr& element, const char* name);
  void buildPuck(const XmlNodePtr& element);
  std::shared_ptr<SimpleText> buildScore(const XmlNodePtr& element, const char* id);
  void buildDefeatScreen(const XmlNodePtr& itemXML);
  void buildHint();
  void readPuzzle();
  // Moves the pusher's body towards where its picture was put this frame.
  void drive(Pusher& pusher);
  void hit(Pusher& pusher, double force, bool childHit);
  void stepBrain();
  void shoot();
  void goBack();
  void keepPuckSpeed();
  bool puckStrayed() const;
  void moveTo(const engine::DisplayObjectPtr& object, engine::Point to, double ms, engine::Easing easing,
              std::function<void()> done = {});
  void later(double ms, std::function<void()> fn);
  void releaseDrag();
  void showScore(SimpleText& text, int points);

  std::vector<engine::TimerId> pending_;
  engine::Point dragOffset_;
  engine::TouchId dragId_ = 0;
};

}  // namespace zendra
