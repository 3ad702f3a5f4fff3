/*
 * Runs the characters and ball of a passing game. build() fills pCharacters and pBall from the
 * XML, and the other methods address a character by its number, which is its index in pCharacters
 * plus one. Ball moves first cancel the flight in progress, so the latest call decides where the
 * ball goes. Numbers outside the team are ignored.
 */
#include "app/core/booksystem/sceneitems/games/memory/passingteam.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/memory/gamemotions.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"

namespace zendra {

std::vector<int> drawWithoutRepeats(int choices, int length, engine::Random& random) {
  std::vector<int> drawn;
  if (choices < 1 || length < 1) return drawn;
  drawn.push_back(static_cast<int>(random.range(1, choices)));
  // With one choice the draw below would have an empty range, and no different number could ever
  // follow.
  if (choices < 2) return drawn;
  while (static_cast<int>(drawn.size()) < length) {
    // Evenly among the others: the numbers from the one before on move up by one.
    int next = static_cast<int>(random.range(1, choices - 1));
    // Example with 4 choices after a 2: the draw gives 1, 2 or 3, which becomes 1, 3 or 4, so each
    // other number has the same chance and 2 cannot return.
    if (next >= drawn.back()) ++next;
    drawn.push_back(next);
  }
  return drawn;
}

// Covers only the characters present at the call, so it has to follow build(). The number is
// captured by value, and onTap is not reached once the owner has ended.
void PassingTeam::listenToTaps(std::function<bool(int)> onTap, const engine::LifeWatch& owner) {
  for (int number = 1; number <= size(); ++number) {
    const auto& image = pCharacters[static_cast<std::size_t>(number - 1)].image;
    image->tap().add([onTap, owner, number](const engine::TapEvent&) { return owner.alive() && onTap(number); },
                     image->watch());
  }
}

void PassingTeam::build(const XmlNode& gameXML, engine::Group& area, const std::string& resourcePath,
                        engine::BaseFolder base, const std::string& tag) {
  if (XmlNodePtr characters = gameXML.child("characters")) {
    for (const XmlNodePtr& item : characters->childList("item")) {
      PassingCharacter character;
      character.image = newImageFromXML(*item, resourcePath, &area, base);
      character.image->name = "character_" + pictureName(item->value());
      character.pBallX = toNumber(item->attr("ballleft")).value_or(0);
      character.pBallY = toNumber(item->attr("balltop")).value_or(0);
      character.pAudio = item->attr("audio", "");
      pCharacters.push_back(std::move(character));
    }
  }
  if (pCharacters.empty()) engine::log::error(tag, "the game has no characters to pass the ball to");
  if (XmlNodePtr ball = gameXML.child("ball")) {
    pBall = newImageFromXML(*ball, resourcePath, &area, base);
  } else {
    engine::log::error(tag, "the game has no ball");
    // An image without a picture takes the ball's place, so the steps below and later moves have
    // an object to work on.
    pBall = newImage(&area, "");
  }
  pBall->name = "ball";
  pBall->isVisible = false;
}

std::vector<int> PassingTeam::drawOrder(int length, engine::Random& random, const std::string& tag) const {
  if (length < 1) {
    engine::log::error(tag, "a passing order needs at least one character; taking one");
    length = 1;
  }
  if (length > 1 && size() < 2) {
    engine::log::error(tag, "a passing order of " + std::to_string(length) +
                                " needs two characters or more; the order holds one");
  }
  return drawWithoutRepeats(size(), length, random);
}

const PassingCharacter* PassingTeam::character(int number) const {
  if (number < 1 || number > size()) return nullptr;
  return &pCharacters[static_cast<std::size_t>(number - 1)];
}

// Compares object addresses, not names, so two characters with the same picture file are still
// told apart.
std::optional<int> PassingTeam::numberOf(const engine::DisplayObject* picture) const {
  for (int i = 0; i < size(); ++i) {
    if (pCharacters[static_cast<std::size_t>(i)].image.get() == picture) return i + 1;
  }
  return std::nullopt;
}

void PassingTeam::placeBall(int number) {
  const PassingCharacter* holder = character(number);
  if (!holder || !pBall) return;
  // A flight still running would go on changing x and y and pull the ball away from its new place.
  if (gEngine) gEngine->transitions().cancel(pBall.get());
  pBall->x = holder->pBallX;
  pBall->y = holder->pBallY;
  pBall->isVisible = true;
  pBall->toFront();
}

void PassingTeam::passBall(int number, double ms, std::function<void()> onArrive, engine::LifeWatch owner) {
  const PassingCharacter* receiver = character(number);
  // For an unknown number onArrive is never called, so a caller that waits for it must pass a
  // valid one.
  if (!receiver || !pBall) return;
  if (gEngine) gEngine->transitions().cancel(pBall.get());
  // Unlike placeBall, this does not show the ball; placeBall has to have run before for the flight
  // to be seen.
  pBall->toFront();
  gamemotions::flyTo(pBall, receiver->pBallX, receiver->pBallY, ms, std::move(onArrive), owner);
}

void PassingTeam::bounce(int number) {
  if (const PassingCharacter* c = character(number)) gamemotions::springFrom(c->image, kBounceScale, kBounceMs);
}

void PassingTeam::sayName(int number, const std::string& speechFolder) const {
  const PassingCharacter* c = character(number);
  if (!c || c->pAudio.empty() || !gSoundManager) return;
  gSoundManager->directPlayVoiceOff(c->pAudio, speechFolder, true);
}

}  // namespace zendra
