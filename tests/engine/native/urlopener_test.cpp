/*
 * Checks which addresses an opener passes on and which it refuses. The desktop opener runs dry, so
 * its command and log lines show the decision. The recording opener sorts addresses into opened
 * and refused, and StoreRating is tested through it.
 */
#include "engine/native/urlopener.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Only dry runs here: a test never starts a browser.
TEST(UrlOpener, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opens;
  };
  // The scheme is matched without regard to case, while blanks, line breaks, a leading dash and a
  // bare "https:" are refused.
  const Case cases[] = {
      {"https://example.com/rate?id=1", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:parent@example.com?subject=Hi", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/x", false},
      {"market://details?id=x", false},
      {"-https://example.com", false},
      {"/usr/bin/xterm", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nrm", false},
      {"https:", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture logs;
    DesktopUrlOpener opener(true);
    EXPECT_EQ(opener.openUrl(c.url), c.opens);
    if (c.opens) {
      EXPECT_EQ(opener.lastCommand(), (std::vector<std::string>{"xdg-open", c.url}));
      EXPECT_TRUE(logs.contains("would run xdg-open"));
    } else {
      EXPECT_TRUE(opener.lastCommand().empty());
      EXPECT_TRUE(logs.contains("[Native] - Error: refusing to open"));
    }
  }
}

TEST(UrlOpener, TheRecordingOpenerKeepsTheSameRule) {
  RecordingUrlOpener opener;
  StoreRating rating(opener, "https://store.example.com/app/zendra");
  EXPECT_TRUE(rating.show());
  EXPECT_FALSE(opener.openUrl("sms:123"));
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://store.example.com/app/zendra"});
  EXPECT_EQ(opener.refused, std::vector<std::string>{"sms:123"});
}

}  // namespace
}  // namespace engine
