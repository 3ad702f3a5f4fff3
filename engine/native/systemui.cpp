#include "engine/native/systemui.h"

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Native";

const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void DesktopSystemUi::setBusyIndicator(bool visible) {
  busy_ = visible;
  log::info(kTag, std::string("busy indicator ") + (visible ? "shown" : "hidden"));
}

void DesktopSystemUi::setIdleTimer(bool enabled) {
  log::info(kTag, std::string("idle timer ") + onOff(enabled) + " (no idle timer on the desktop)");
}

void DesktopSystemUi::setStatusBarVisible(bool visible) {
  log::info(kTag, std::string("status bar ") + onOff(visible) + " (no status bar on the desktop)");
}

void DesktopSystemUi::setSystemBarsVisible(bool visible) {
  log::info(kTag, std::string("system bars ") + onOff(visible) + " (no system bars on the desktop)");
}

void DesktopSystemUi::requestExit() {
  // Setting the flag before the callback means a callback that asks to exit again returns here
  // instead of recursing.
  if (exitRequested_) return;
  exitRequested_ = true;
  log::info(kTag, "the app was asked to end");
  if (onExitRequested) onExitRequested();
}

void RecordingSystemUi::setBusyIndicator(bool visible) {
  busy_ = visible;
  calls.push_back(std::string("busyIndicator ") + onOff(visible));
}

void RecordingSystemUi::setIdleTimer(bool enabled) { calls.push_back(std::string("idleTimer ") + onOff(enabled)); }

void RecordingSystemUi::setStatusBarVisible(bool visible) {
  calls.push_back(std::string("statusBar ") + onOff(visible));
}

void RecordingSystemUi::setSystemBarsVisible(bool visible) {
  calls.push_back(std::string("systemBars ") + onOff(visible));
}

void RecordingSystemUi::requestExit() {
  exitRequested_ = true;
  // Repeated requests are each recorded, as a bare "exit" with no value.
  calls.push_back("exit");
}

}  // namespace engine
