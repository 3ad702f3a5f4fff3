/*
 * Runs a round as a chain of delayed steps: nextIteration draws or keeps the order,
 * startDemonstration locks taps and places the ball, nextShot re-enters itself through the
 * callback of each pass, and playerTurn unlocks taps. The demonstration and the taps share pIndex,
 * so each phase sets it back to 1 before reading pSequence.
 */
#include "app/core/booksystem/sceneitems/games/memory/sportsequence.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/system/engine.h"

namespace zendra {

void SportSequence::nextIteration() {
  beforeNextIteration();
  if (pSequence.empty() && gEngine) {
    const double length = pCurrentPuzzle ? toNumber(pCurrentPuzzle->attr("sequencelenght")).value_or(1) : 1;
    // The cap of 10000 is applied before the cast to int, and a fraction is cut: 4.7 gives 4.
    pSequence = pTeam.drawOrder(static_cast<int>(std::floor(std::min(length, 1e4))), gEngine->runtime().random(), tag());
  }
  startDemonstration();
}

void SportSequence::startDemonstration() {
  pGameFinished = true;
  if (pSequence.empty()) return;
  pIndex = 1;
  pTeam.placeBall(pSequence.front());
  if (gSoundManager) gSoundManager->directPlayVoiceOff(kWatchVoice, speechFolder(), true);
  schedule(kFirstPassDelayMs, [this] { nextShot(); });
}

void SportSequence::nextShot() {
  // With the order 3, 1, 2 and pIndex 1, character 3 speaks and the ball then flies to position 2,
  // character 1. After the third speaker pIndex is 4, past the end, and the turn is handed over.
  const int speaker = pSequence[static_cast<std::size_t>(pIndex - 1)];
  pTeam.sayName(speaker, speechFolder());
  pTeam.bounce(speaker);
  ++pIndex;
  if (pIndex <= static_cast<int>(pSequence.size())) {
    pTeam.passBall(pSequence[static_cast<std::size_t>(pIndex - 1)], kPassMs, [this] { nextShot(); }, watch());
  } else {
    schedule(kTurnDelayMs, [this] { playerTurn(); });
  }
}

void SportSequence::playerTurn() {
  if (gSoundManager) gSoundManager->directPlayVoiceOff(kYourTurnVoice, speechFolder(), true);
  pGameFinished = false;
  pIndex = 1;
  pTeam.passBall(pSequence.front(), kTapPassMs);
}

bool SportSequence::onPlayerTap(int character) {
  if (pGameFinished || pSequence.empty()) return true;
  pTeam.bounce(character);
  if (character != pSequence[static_cast<std::size_t>(pIndex - 1)]) {
    pIndex = 1;
    // The same order is shown again: the round and its puzzle stay.
    badAnswer([this] { startDemonstration(); }, kReplayDelayMs);
    return true;
  }
  pTeam.sayName(character, speechFolder());
  pTeam.passBall(character, kTapPassMs);
  ++pIndex;
  if (pIndex > static_cast<int>(pSequence.size())) {
    // Cleared before goodAnswer: the empty order makes nextIteration draw a new one, and until
    // then onPlayerTap ignores taps.
    pSequence.clear();
    goodAnswer();
  }
  return true;
}

}  // namespace zendra
