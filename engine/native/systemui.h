#pragma once
// The device's own chrome and the app's way out: a busy indicator, the idle
// timer, the status bar and the system bars, and a request to end the app.
// A desktop window has none of the chrome, so it only keeps the state and
// logs; the request to end sets a flag that the main loop reads.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SystemUi {
 public:
  virtual ~SystemUi() = default;
  virtual void setBusyIndicator(bool visible) = 0;
  virtual bool busyIndicatorVisible() const = 0;
  virtual void setIdleTimer(bool enabled) = 0;
  virtual void setStatusBarVisible(bool visible) = 0;
  virtual void setSystemBarsVisible(bool visible) = 0;
  virtual void requestExit() = 0;
  virtual bool exitRequested() const = 0;
};

class DesktopSystemUi : public SystemUi {
 public:
  // Called once, on the first request to end the app.
  std::function<void()> onExitRequested;

  void setBusyIndicator(bool visible) override;
  bool busyIndicatorVisible() const override { return busy_; }
  void setIdleTimer(bool enabled) override;
  void setStatusBarVisible(bool visible) override;
  void setSystemBarsVisible(bool visible) override;
  void requestExit() override;
  bool exitRequested() const override { return exitRequested_; }

 private:
  bool busy_ = false;
  bool exitRequested_ = false;
};

// Records every call as "name value", e.g. "busyIndicator on".
class RecordingSystemUi : public SystemUi {
 public:
  std::vector<std::string> calls;

  void setBusyIndicator(bool visible) override;
  bool busyIndicatorVisible() const override { return busy_; }
  void setIdleTimer(bool enabled) override;
  void setStatusBarVisible(bool visible) override;
  void setSystemBarsVisible(bool visible) override;
  void requestExit() override;
  bool exitRequested() const override { return exitRequested_; }

 private:
  bool busy_ = false;
  bool exitRequested_ = false;
};

}  // namespace engine
