/*
 * Checks that a posted callback waits for the next step, that one posted from inside a callback
 * waits for the step after that, and that a callback is dropped once its owner has gone.
 */
#include "engine/net/nextframe.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(NextFrameQueue, RunsOnTheNextFrameAndSkipsEndedOwners) {
  Runtime rt;
  NextFrameQueue q(rt);
  std::vector<std::string> calls;
  auto owner = std::make_unique<LifeGuard>();
  q.post([&] {
    calls.push_back("a");
    q.post([&] { calls.push_back("posted while running"); });
  });
  q.post([&] { calls.push_back("owned"); }, owner->watch());
  owner.reset();
  EXPECT_TRUE(calls.empty());
  rt.step();
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  rt.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "posted while running"}));
}

}  // namespace
}  // namespace engine
