// The bundled book is parsed once: visiting the main menu again and starting
// an activity read the kept book, not the file.
#include <gtest/gtest.h>

#include "app/core/booksystem/bookmanager.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/mainmenu.h"

namespace zendra {
namespace {

using testing::ShellFixture;

TEST(BookParsedOnce, MenuVisitsAndAGameStartDoNotParseTheBookAgain) {
  ShellFixture f;
  f.open(MainMenu::kName);
  ASSERT_NE(gBookManager, nullptr);
  const int parsed = gBookManager->parseCount();
  EXPECT_EQ(parsed, 1);
  const XmlNodePtr kept = gBookManager->pBookXML;
  f.open(MainMenu::kName);  // the current scene again: a fresh menu
  f.tap(166, 300);  // a one-game activity: the game starts 700 ms later
  f.env.advance(1500);
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "zendra_tellbasics1_1");
  EXPECT_EQ(gBookManager->parseCount(), parsed);
  EXPECT_EQ(gBookManager->pBookXML, kept);
}

}  // namespace
}  // namespace zendra
