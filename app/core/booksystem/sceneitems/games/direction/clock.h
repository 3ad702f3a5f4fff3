#pragma once
// "time.clock": whole hours. Each iteration speaks an hour and shows it as
// text ("7:00"); the child turns the clock's hour hand to it (it clacks at
// every hour mark and snaps to the nearest hour when let go) and presses
// the check button.
//
// The hand turns about the middle of its lower edge by exactly the angle
// the finger turns about that point, so grabbing it anywhere never makes
// it jump. Angles are degrees clockwise from twelve o'clock.
//
// The next hour asked is never the one the hand shows, so the hour just
// answered is not asked again at once.
//
// For scripted runs the hand is named "hourshand" and the label
// "hourlabel_<hour it shows>".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/simpletext.h"

namespace zendra {

class Clock : public GameAbstract {
 public:
  static inline const std::string kModule = "time.clock";
  static constexpr double kSectorDegrees = 30;
  static constexpr double kSnapMs = 300;
  static constexpr double kWrongDelayMs = 3500;
  static constexpr double kHintRadius = 130;
  static constexpr double kHintOffsetX = 30;

  Clock();
  ~Clock() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void checkResult() override;
  void destroy() override;
  bool onHandTouch(const engine::TouchEvent& event);
  // Speaks the asked hour and opens input.
  void repeatAudio();

  // The hour an asked 24-hour value shows on the clock (1 to 12).
  static int handValue(int hour) { return hour > 12 ? hour - 12 : hour; }
  // The hour mark nearest a rotation, 0 to 12 (a half goes up).
  static int nearestMark(double rotation);
  // The hour the hand shows when let go at a rotation: the nearest mark,
  // twelve for 0 and 12.
  static int snappedHour(double rotation);
  // The voice of an asked hour: "AM_01_" and the hour minus 6 in two digits.
  static std::string voiceFile(int hour);

  std::vector<int> pSolutions;  // the asked hours, 24-hour values
  std::size_t pIndex = 0;       // 1-based; 0 before the first
  std::shared_ptr<engine::Image> pHoursHand;
  int pHour = 12;
  std::optional<int> pLastHour;  // the sector last entered while turned
  double pCurrentAngle = 0;
  std::shared_ptr<SimpleText> pHourLabel;
  engine::GroupPtr pHourLabelGroup;

  int askedHour() const { return pIndex > 0 ? pSolutions[pIndex - 1] : 0; }

 private:
  engine::Point pivotOnScreen() const;
  double fingerAngle(const engine::TouchEvent& event) const;
  bool grabbed_ = false;
};

void registerClock(ItemRegistry& registry);

}  // namespace zendra
