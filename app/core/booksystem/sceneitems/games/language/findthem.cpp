/*
 * Deals rounds of tiles on which one target letter has to be found among decoys. Building only
 * reads the positions and shuffles the letters; nextIteration then clears the old tiles, steps to
 * the next letter, shuffles the places, gives the first pCorrect of them to right tiles and hands
 * the rest to addDecoy. Right taps arrive in onRightTap, which ends the round once allFound
 * agrees. Dealing and speaking share pLetter, so it is set before either runs.
 */
#include "app/core/booksystem/sceneitems/games/language/findthem.h"

#include <algorithm>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/tap.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

bool allows(const XmlNodePtr& letter, const char* attribute) { return letter->attr(attribute) == "true"; }

}  // namespace

// An element whose lang equals the current language wins wherever it stands in the list; otherwise
// the first element without a lang serves. Letters meant only for another language are not used,
// so the result can be null.
XmlNodePtr FindThem::lettersElement() const {
  if (!pItemXML) return nullptr;
  const std::string language = gConfig ? gConfig->getLanguage() : std::string();
  XmlNodePtr common;
  for (const XmlNodePtr& letters : pItemXML->childList("letters")) {
    if (letters->attr("lang") == language) return letters;
    if (!letters->attr("lang") && !common) common = letters;
  }
  return common;
}

engine::GroupPtr FindThem::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                 engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  pPositions = readPositions(itemXML ? itemXML->child("positions") : nullptr);
  XmlNodePtr letters = lettersElement();
  if (letters && gEngine) pLettersXML = tablehelper::unsortTable(letters->childList("letter"), gEngine->runtime().random());
  // Only logged, not refused: the round can still be dealt, with mirrored copies or empty places
  // instead of other letters.
  if (pLettersXML.size() == 1) {
    engine::log::error("GAME", pGameModule + ": a single letter has no other letter for its decoys");
  }
  return pDisplayGroup;
}

char FindThem::mirroring(const XmlNodePtr& letter) {
  const bool h = allows(letter, "fliphorizontal"), v = allows(letter, "flipvertical");
  // A letter that allows both flips gets just one of them, drawn evenly, since both together would
  // turn it by 180 degrees.
  if (h && v) return wordgames::drawBetween(1, 2) == 1 ? 'h' : 'v';
  return h ? 'h' : (v ? 'v' : 0);
}

// Flips the text alone, so the tile picture behind it keeps its look.
void FindThem::mirror(const ChoiceOptionPtr& option, char how) {
  if (how == 'h') option->text->xScale = -1;
  if (how == 'v') option->text->yScale = -1;
}

void FindThem::nextIteration() {
  beforeNextIteration();
  clearOptions();
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
  if (pLettersXML.empty() || pPositions.empty() || !gEngine) {
    noWordToDeal("the game has no letters or no positions");
    return;
  }
  // pIndex counts from 1 and wraps: with three letters it runs 1, 2, 3, 1. The size is not zero
  // here because of the return above.
  pIndex = pIndex % pLettersXML.size() + 1;
  pLetter = pLettersXML[pIndex - 1];
  pGameFinished = false;
  showStatement(pLetter->attr("text", ""));

  engine::Random& random = gEngine->runtime().random();
  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, random);
  XmlNodePtr letters = lettersElement();
  const std::vector<std::string> colours = wordgames::commaList(letters ? letters->attr("colors", "") : "");
  const int placeCount = static_cast<int>(places.size());
  // At least one tile to find, and no more than there are places.
  const int least = std::clamp(static_cast<int>(numberOf(pCurrentPuzzle, "mincorrectanswers", 1)), 1, placeCount);
  const int most = std::clamp(static_cast<int>(numberOf(pCurrentPuzzle, "maxcorrectanswers", least)), least, placeCount);
  pCorrect = wordgames::drawBetween(least, most);
  const bool rotate = pItemXML->child("positions")->attr("randomrotation") == "1";
  for (int i = 0; i < placeCount; ++i) {
    const std::size_t before = pButtons.size();
    if (i < pCorrect) {
      addOption(pLetter->attr("text", ""), places[static_cast<std::size_t>(i)], true, wordgames::randomColour(colours));
    } else {
      addDecoy(places[static_cast<std::size_t>(i)], colours);
    }
    // addDecoy may leave a place empty; without the size check the tile dealt before it would be
    // turned a second time.
    if (rotate && pButtons.size() > before) pButtons.back()->group->rotation = wordgames::drawBetween(kMinRotation, kMaxRotation);
  }
  if (pIteration == 1) {
    instructions::TapParams hint;
    // The first place always holds a right tile, because pCorrect is at least 1, so the hint
    // points at a correct answer.
    hint.position = {places.front().x, places.front().y};
    hint.duration = 500;
    hint.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Tap>(hint);
    pInstructions->startAnimation();
    pSoundManagerCallback.wait([this] { speak(); });
  } else {
    speak();
  }
}

void FindThem::addDecoy(engine::Point place, const std::vector<std::string>& colours) {
  const double friendly = numberOf(pCurrentPuzzle, "friendlyfactor", 0);
  const std::string target = pLetter->attr("text", "");
  const char own = mirroring(pLetter);
  // A factor of 50 passes for draws 1 to 49, so 49 times in 100; 0 never passes, and 100 still
  // fails on a draw of 100.
  if (own && wordgames::drawBetween(1, 100) < friendly) {
    mirror(addOption(target, place, false, wordgames::randomColour(colours)), own);
    return;
  }
  // Another letter, one that shows differently; drawn from those directly,
  // so the draw always ends.
  std::vector<XmlNodePtr> others;
  for (const XmlNodePtr& letter : pLettersXML) {
    // Compares texts rather than nodes, so a second entry with the same text cannot become a decoy
    // that looks right.
    if (letter->attr("text", "") != target) others.push_back(letter);
  }
  if (others.empty()) {
    if (own) mirror(addOption(target, place, false, wordgames::randomColour(colours)), own);
    return;
  }
  const XmlNodePtr& other = others[static_cast<std::size_t>(wordgames::drawBetween(1, static_cast<int>(others.size())) - 1)];
  ChoiceOptionPtr decoy = addOption(other->attr("text", ""), place, false, wordgames::randomColour(colours));
  const char how = mirroring(other);
  if (how && wordgames::drawBetween(1, 100) < friendly) mirror(decoy, how);
}

void FindThem::speak() {
  if (!pLetter || !gSoundManager) return;
  if (auto file = pLetter->attr("audiofile")) gSoundManager->directPlayVoiceOff(*file, kSpeechFolder, false);
}

void FindThem::onRightTap(const ChoiceOptionPtr&) {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
  playSound("iterationok");
  if (allFound()) goodAnswer();
}

// The waiting callback holds a bare this, so it is cancelled before the rest of the game is torn
// down.
void FindThem::destroy() {
  pSoundManagerCallback.cancel();
  afterDestroy();
}

}  // namespace zendra
