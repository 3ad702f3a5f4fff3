/*
 * Exercises a listener channel whose registration can be replaced and later restored, and the
 * reading of numbers from a sensor event's text fields. While replaced, add() still gives out the
 * channel's own ids but hands the listener to the replacement, and the platform calls keep working
 * on the channel's own list.
 */
#include "engine/core/sensorchannel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events.h"

namespace engine {
namespace {

TEST(SensorChannel, ARegistrationHoldsListenersUnderTheChannelsIds) {
  SensorChannel<AccelerometerEvent> channel;
  std::vector<std::string> heard;
  auto listener = [&](const std::string& who) {
    return [&heard, who](const AccelerometerEvent&) { return heard.push_back(who), false; };
  };
  ListenerId before = channel.add(listener("before"));

  // A replacement takes what is added meanwhile; removing an id it does not
  // hold is passed on to the platform's list.
  std::vector<std::pair<ListenerId, SensorChannel<AccelerometerEvent>::Listener>> held;
  auto previous = channel.replaceRegistration(SensorChannel<AccelerometerEvent>::Registration{
      [&](ListenerId id, auto fn, LifeWatch) { held.emplace_back(id, std::move(fn)); },
      [&](ListenerId id) { return channel.platformRemove(id); }});
  // What comes back is the registration displaced, empty here as none was set before.
  EXPECT_FALSE(previous);
  ListenerId during = channel.add(listener("during"));
  EXPECT_NE(during, before);
  // Dispatch goes to the channel's own list, so the listener held outside it stays silent.
  channel.dispatch({});
  EXPECT_EQ(heard, (std::vector<std::string>{"before"}));

  // Restored, the held listener goes back under its own id.
  channel.replaceRegistration(std::nullopt);
  EXPECT_FALSE(channel.isRegistrationReplaced());
  // Keeping the id matters: the caller knows no other, and remove(during) below depends on it.
  for (auto& [id, fn] : held) channel.platformAdd(id, std::move(fn));
  EXPECT_TRUE(channel.remove(before));
  channel.dispatch({});
  EXPECT_EQ(heard, (std::vector<std::string>{"before", "during"}));
  EXPECT_TRUE(channel.remove(during));
  EXPECT_FALSE(channel.remove(during));
  EXPECT_TRUE(channel.empty());
}

TEST(SensorFieldsEvent, NumbersFromText) {
  HeadingEvent h;
  h.fields = {{"magnetic", "271.5"}, {"bad", "12x"}, {"empty", ""}};
  EXPECT_EQ(h.number("magnetic"), 271.5);
  // The text must be a number to its end; a leading 12 is not enough.
  EXPECT_EQ(h.number("bad", -1), -1);
  EXPECT_EQ(h.number("empty", -1), -1);
  EXPECT_EQ(h.number("missing", 3), 3);
}

}  // namespace
}  // namespace engine
