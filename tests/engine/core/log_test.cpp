#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// With printing off (a release build after start-up) only the run's own
// errors still reach the sink.
TEST(Log, OnlyTheRunsErrorsAreSaidWithPrintingOff) {
  LogCapture capture;
  log::setEnabled(false);
  log::info("App", "quiet info");
  log::warning("App", "quiet warning");
  log::error("App", "quiet error");
  log::errorAlways("Script", "cannot read line 3");
  log::setEnabled(true);
  EXPECT_EQ(capture.text(), "[Script] - Error: cannot read line 3\n");
  log::error("App", "said");
  EXPECT_TRUE(capture.contains("[App] - Error: said"));
}

}  // namespace
}  // namespace engine
