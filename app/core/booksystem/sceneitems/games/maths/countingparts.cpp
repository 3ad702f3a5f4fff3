/*
 * Small helpers with which counting games reach an object's animated character, name a number's
 * voice file, play the finish animation and draw attention to the check button.
 */
#include "app/core/booksystem/sceneitems/games/maths/countingparts.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/tap.h"
#include "engine/system/engine.h"

namespace zendra::maths {

SpineObject* characterOf(const ObjectFromXML& built) {
  auto* item = dynamic_cast<SpineObjectItem*>(built.item.get());
  return item ? item->pSpineObject.get() : nullptr;
}

// The number is appended without padding: 3 gives ES_05_03.mp3.
std::string numberVoice(int n) { return "ES_05_0" + std::to_string(n) + ".mp3"; }

void playFinish(const std::vector<ObjectFromXML>& objects) {
  for (const ObjectFromXML& object : objects) {
    if (SpineObject* character = characterOf(object)) character->setAnimation(0, "finish", false);
  }
}

void pointAtCheckButton(GameAbstract& game) {
  if (!game.pCheckButton || !game.pCheckButton->pDisplayGroup) return;
  engine::GroupPtr button = game.pCheckButton->pDisplayGroup;
  instructions::TapParams hint;
  hint.position = {button->x, button->y};
  hint.parent = game.pGameGroup.get();
  // The game holds one hint at a time, so the old one is taken down before its pointer is
  // replaced.
  if (game.pInstructions) game.pInstructions->destroy();
  game.pInstructions = std::make_unique<instructions::Tap>(hint);
  game.pInstructions->startAnimation();
  engine::TransitionParams pulse;
  pulse.set("xScale", 1.2).set("yScale", 1.2);
  pulse.time = 500;
  // 10000 runs of 500 ms last 5000 seconds, so the pulse outlasts any normal round.
  pulse.iterations = 10000;
  pulse.easing = engine::easing::continuousLoop;
  gEngine->transitions().to(button, std::move(pulse));
}

}  // namespace zendra::maths
