// The bundled book: every scene opens, finds its files and builds without
// an error.
#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/games/gamemodules.h"
#include "app/core/coreinit.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/libs/itemregistry.h"
#include "app/specialgames/paint/paint.h"
#include "booktestsupport.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::testing {
namespace {

TEST(BundledBook, EverySceneBuildsCleanly) {
  BookWorld world{engine::EngineSettings{}};
  // What start-up adds to the core items: the games, the paint studio's
  // door and the fonts.
  registerGameModules(itemRegistry());
  registerPaintStudio(world.env.engine().scenes(), itemRegistry());
  coreinit::registerFonts(*gEngine);
  ASSERT_TRUE(gBookManager->loadFromFile("scenes.xml", "books/zendra/"));
  EXPECT_EQ(gBookManager->pId, "zendra");
  EXPECT_EQ(gBookManager->getTitle(), "The Zendra book");
  ASSERT_FALSE(gBookManager->pScenes.empty());
  for (const std::string& id : gBookManager->getScenesId()) {
    engine::LogCapture log;
    BookScene* scene = world.open(id);
    if (id == "zendra_paintstudio") {
      // A door: its one item opens the paint studio in its place.
      EXPECT_EQ(world.currentScene(), PaintStudio::kName);
      EXPECT_EQ(log.text().find("Error"), std::string::npos) << id << "\n" << log.text();
      continue;
    }
    ASSERT_NE(scene, nullptr) << id;
    EXPECT_EQ(scene->pId, id);
    EXPECT_FALSE(scene->pLayers.empty()) << id;
    EXPECT_EQ(log.text().find("Error"), std::string::npos) << id << "\n" << log.text();
    for (const auto& layer : scene->pLayers) {
      for (const auto& item : layer->pItems) {
        if (auto image = std::dynamic_pointer_cast<ImageItem>(item)) {
          EXPECT_TRUE(image->pMainImage->isReadable()) << id << ": " << item->pId;
        }
      }
    }
    EXPECT_EQ(gSoundManager->pCurrentMusicId, "zendra_theme") << id;
  }
}

}  // namespace
}  // namespace zendra::testing
