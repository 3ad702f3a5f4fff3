/*
 * Builds the tappable options and the statement of a word game and judges a tap when the finger
 * that pressed an option lifts. addOption connects each option's group to onTouchButton, which
 * passes a right option through markFound to the derived game's onRightTap and a wrong one to
 * badAnswer. pButtons holds the current options: allFound scans it and clearOptions empties it.
 * pGameFinished and an option's pTouched decide whether a release is judged at all.
 */
#include "app/core/booksystem/sceneitems/games/language/tapchoicegame.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {

ChoiceOptionPtr TapChoiceGame::addOption(const std::string& text, engine::Point place, bool right,
                                         std::optional<engine::Color> colour) {
  XmlNodePtr optionXML = pItemXML ? pItemXML->child("option") : nullptr;
  auto option = std::make_shared<ChoiceOption>();
  option->pId = text;
  option->pIsSolution = right;
  option->place = place;
  option->group = std::make_shared<engine::Group>();
  option->group->name = (right ? "option_right_" : "option_") + text;
  option->group->x = place.x;
  option->group->y = place.y;
  if (XmlNodePtr background = optionXML ? optionXML->child("image") : nullptr) {
    newImageFromXML(*background, pResourcePath, option->group.get());
  }
  option->text = newStyledText(optionXML ? optionXML->child("textstyle") : nullptr, text, colour);
  option->group->insert(option->text);
  pGameGroup->insert(option->group);
  // The listener sits on the group that the option itself owns, so capturing a shared pointer
  // would form a cycle and keep both alive after clearOptions.
  std::weak_ptr<ChoiceOption> weak = option;
  option->group->touch().add(
      [this, weak](const engine::TouchEvent& event) {
        auto held = weak.lock();
        return held && onTouchButton(held, event);
      },
      option->group->watch());
  pButtons.push_back(option);
  return option;
}

// Overwrites pStatement without removing the text it pointed to, so clearOptions comes before a
// second statement.
void TapChoiceGame::showStatement(const std::string& text, std::optional<engine::Color> colour) {
  XmlNodePtr statement = pItemXML ? pItemXML->child("statement") : nullptr;
  pStatement = newStyledText(statement, text, colour);
  const engine::Point at = pointOf(statement, "left", "top");
  pStatement->x = at.x;
  pStatement->y = at.y;
  pStatement->name = "statement_" + text;
  pGameGroup->insert(pStatement);
}

void TapChoiceGame::clearOptions() {
  if (pStatement) pStatement->removeSelf();
  pStatement.reset();
  for (auto it = pButtons.rbegin(); it != pButtons.rend(); ++it) (*it)->group->removeSelf();
  pButtons.clear();
}

// True as well when there are no options or none of them is right.
bool TapChoiceGame::allFound() const {
  return std::ranges::all_of(pButtons, [](const ChoiceOptionPtr& o) { return !o->pIsSolution || o->pTouched; });
}

void TapChoiceGame::letGo(ChoiceOption& option, const engine::TouchEvent& event) {
  gEngine->input().setFocus(nullptr, event.id);
  option.heldBy.reset();
  engine::TransitionParams spring;
  spring.set("xScale", 1).set("yScale", 1);
  spring.time = kSpringMs;
  spring.easing = engine::easing::outElastic;
  gEngine->transitions().to(option.group, std::move(spring));
}

bool TapChoiceGame::onTouchButton(const ChoiceOptionPtr& option, const engine::TouchEvent& event) {
  if (!gEngine) return true;
  const bool lifted = event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
  if (pGameFinished || (option->pTouched && foundIgnoresTouches())) {
    // An option pressed before the game locked springs back unjudged.
    if (lifted && option->heldBy == event.id) letGo(*option, event);
    return true;
  }
  auto& group = option->group;
  if (event.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(group.get(), event.id);
    // Remembers which finger pressed, so that the lift of another finger does not count as a tap.
    option->heldBy = event.id;
    // A spring still running from an earlier release would go on changing the scale and undo the
    // squash.
    gEngine->transitions().cancel(group.get());
    group->xScale = kSquashX;
    group->yScale = kSquashY;
    return true;
  }
  if (!lifted || option->heldBy != event.id) return true;
  letGo(*option, event);
  if (gSoundHandlers) gSoundHandlers->play("tap");
  if (!option->pIsSolution) {
    // Taps are judged again once this callback clears pGameFinished, which the check at the top of
    // this method reads.
    badAnswer([this] { pGameFinished = false; }, kUnlockAfterWrongMs);
    return true;
  }
  // Set before onRightTap, so that a game calling allFound from there already counts this option.
  option->pTouched = true;
  markFound(*option);
  onRightTap(option);
  return true;
}

void TapChoiceGame::markFound(const ChoiceOption& option) {
  if (XmlNodePtr mark = pItemXML ? pItemXML->child("foundmark") : nullptr) {
    auto image = newImageFromXML(*mark, pResourcePath, option.group.get());
    image->x = option.text->x;
    image->y = option.text->y;
    image->name = "foundmark";
  }
  // The stars go into the game group, so they use the option's place there; the mark is inside the
  // option's group and uses the text's local position.
  wordgames::starBurst(*pGameGroup, option.place);
}

}  // namespace zendra
