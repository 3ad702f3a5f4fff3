/*
 * Drives a desktop and a recording system UI through their calls and checks what is left behind.
 * The desktop one keeps flags, writes log lines and calls onExitRequested; the recording one lists
 * its calls as strings. LogCapture is built ahead of the calls, since their log lines are what it
 * has to catch.
 */
#include "engine/native/systemui.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(SystemUi, TheDesktopKeepsStateLogsAndAsksTheLoopToEndOnce) {
  LogCapture logs;
  DesktopSystemUi ui;
  int exits = 0;
  ui.onExitRequested = [&] { ++exits; };
  ui.setBusyIndicator(true);
  EXPECT_TRUE(ui.busyIndicatorVisible());
  ui.setBusyIndicator(false);
  EXPECT_FALSE(ui.busyIndicatorVisible());
  ui.setIdleTimer(false);
  ui.setStatusBarVisible(false);
  ui.setSystemBarsVisible(false);
  EXPECT_FALSE(ui.exitRequested());
  ui.requestExit();
  // The repeat is swallowed: exits stays 1 while exitRequested() stays true.
  ui.requestExit();
  EXPECT_TRUE(ui.exitRequested());
  EXPECT_EQ(exits, 1);
  for (const char* said : {"busy indicator shown", "busy indicator hidden", "idle timer off", "status bar off",
                           "system bars off", "the app was asked to end"}) {
    EXPECT_TRUE(logs.contains(said)) << said;
  }
}

TEST(SystemUi, TheRecordingDoubleListsTheCalls) {
  RecordingSystemUi ui;
  ui.setBusyIndicator(true);
  ui.setStatusBarVisible(false);
  ui.requestExit();
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"busyIndicator on", "statusBar off", "exit"}));
  EXPECT_TRUE(ui.busyIndicatorVisible());
  EXPECT_TRUE(ui.exitRequested());
}

}  // namespace
}  // namespace engine
