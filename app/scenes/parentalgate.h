#pragma once
// "scenes.parentalgate": keeps young children away from what is meant for
// parents. Four digits are written out in words and must be tapped in order
// on a keypad of 1 to 9. The gate is no scene of its own: it lives hidden in
// a display group of the scene that uses it and covers what lies below it
// there.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"

namespace zendra {

class SimpleText;

class ParentalGate {
 public:
  static inline const std::string kTag = "Login Scene";
  static inline const std::string kLayoutFile = "resource/parentalgate/parentalgate.xml";
  static inline const std::string kResourcePath = "resource/parentalgate/";
  static constexpr int kDigits = 4;
  static constexpr int kKeys = 9;
  static constexpr double kWrongResetMs = 500;
  static constexpr double kPassedHideMs = 1000;
  static constexpr double kSlotShift = 10;
  static constexpr double kBackdropWidth = 1334;
  static constexpr double kBackdropHeight = 960;
  static constexpr double kBackdropAlpha = 0.8;
  // #0E3947 while answering, #9D2108 after a wrong digit.
  static constexpr std::array<double, 3> kAnswerColor{14 / 255.0, 57 / 255.0, 71 / 255.0};
  static constexpr std::array<double, 3> kWrongColor{157 / 255.0, 33 / 255.0, 8 / 255.0};

  // Builds the gate hidden inside the parent group; nothing (logged) when
  // the layout cannot be read.
  static std::unique_ptr<ParentalGate> create(engine::Group& parent);
  ~ParentalGate();
  ParentalGate(const ParentalGate&) = delete;
  ParentalGate& operator=(const ParentalGate&) = delete;

  // Opens the gate with a new code; the listener runs at the fourth right tap.
  void show(std::function<void()> listener);
  // A new code and empty slots.
  void reset();
  // A tap on the keypad key of the digit (1 to 9).
  void onTapButton(int digit);
  // Closes without calling anything.
  void hide();
  // Cancels the pending reset or hide.
  void destroy();

  // The words of a code, joined by ", ".
  std::string codeText() const;

  std::unique_ptr<SceneLayer> pSceneLayer;
  engine::GroupPtr pDisplayGroup;
  SimpleText* pTextNumbers = nullptr;
  std::array<SimpleText*, kDigits> pNumbers{};
  std::array<int, kDigits> pSolution{0, 0, 0, 0};
  std::array<std::string, kKeys> pStringNumbers;
  int pCurrentNumber = 1;
  bool pActive = false;
  std::optional<engine::TimerId> pTimer;
  std::function<void()> pListener;

 private:
  ParentalGate() = default;
  bool build(engine::Group& parent);
  engine::DisplayObjectPtr itemGroup(const std::string& id) const;
  SimpleText* textItem(const std::string& id) const;
  void colourSlots(const std::array<double, 3>& colour);
  void cancelTimer();
  void startTimer(double ms, void (ParentalGate::*action)());
  void connectKeys();

  engine::LifeGuard life_;
};

// The module's own name for the class.
using parentalgate = ParentalGate;

}  // namespace zendra
