/*
 * Runs a listen-and-colour game on animated items whose skeleton slots take the paint. The palette
 * is built first; each item then draws a colour from it and copies that colour's sound. A touch on
 * an item's area either speaks that sound or, once a colour is chosen, is compared with the drawn
 * one. A right touch marks the item as solved and raises the count that ends the game when it
 * reaches the number of items.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferencewithsoundspines.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/listenandtracesupport.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "LISTEN AND COLOUR";

}  // namespace

ColourAsReferenceWithSoundSpines::ColourAsReferenceWithSoundSpines() {
  pGameModule = "paintandcolor.colourasreference";
}

engine::GroupPtr ColourAsReferenceWithSoundSpines::build(const std::string& id, const XmlNodePtr& itemXML,
                                                         const std::string& resourcePath,
                                                         engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  loadCommonEffects(*this);
  instantiateButtons();
  instantiatePaintables();
  return pDisplayGroup;
}

void ColourAsReferenceWithSoundSpines::instantiateButtons() {
  ColourPalette::Hooks hooks;
  // Read at each touch and not copied at build time, so the palette locks as soon as the game is
  // finished.
  hooks.isLocked = [this] { return pGameFinished; };
  hooks.selectColor = [this](int index) { selectColor(index); };
  pButtons.build(pItemXML ? pItemXML->child("menu") : nullptr, *pGameGroup, pResourcePath, pBasePath, PaletteDisc{},
                 std::move(hooks));
}

void ColourAsReferenceWithSoundSpines::selectColor(int index) { pButtons.markSelected(index); }

void ColourAsReferenceWithSoundSpines::instantiatePaintables() {
  XmlNodePtr paintable = pItemXML ? pItemXML->child("paintable") : nullptr;
  if (!paintable) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no `paintable` items");
    return;
  }
  pCommon = paintable->attr("iscommonresource") == "1";
  pLoop = paintable->attr("loop") == "1";
  const bool debug = paintable->attr("debug") == "1";
  for (const XmlNodePtr& group : paintable->childList("group")) addPaintable(*group, debug);
  if (pItems.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has nothing to colour");
}

bool ColourAsReferenceWithSoundSpines::addPaintable(const XmlNode& group, bool debug) {
  XmlNodePtr itemXML = group.child("item");
  XmlNodePtr areaXML = group.child("area");
  auto item = ColouringCharacter::create(itemXML, pResourcePath, *pDisplayGroup);
  const std::string bone = itemXML ? itemXML->attr("bone", "") : std::string();
  auto slot = item ? item->slotIndex(bone) : std::nullopt;
  if (!areaXML || !slot) {
    // A group that cannot be coloured would keep the game from its end.
    engine::log::error(kTag, "paintable group " + std::to_string(pItems.size() + 1) +
                                 (areaXML ? " has no slot \"" + bone + "\" to colour" : " has no `area`") +
                                 "; it is left out");
    if (item) item->destroy();
    return false;
  }
  Paintable paintable;
  paintable.item = std::move(*item);
  paintable.bone = *slot;
  const double left = toNumber(areaXML->attr("left")).value_or(0);
  const double top = toNumber(areaXML->attr("top")).value_or(0);
  // The offsets carry the area's position over to the item: an area at left 700, top 400 puts it
  // at x 50, y 40.
  if (SpineObjectPtr spine = paintable.item.spine()) {
    spine->x = left + kItemDx;
    spine->y = top + kItemDy;
  }
  // The character is optional: without one the default object stays, and its play() does nothing.
  if (auto character = ColouringCharacter::create(group.child("character"), pResourcePath, *pDisplayGroup)) {
    paintable.character = std::move(*character);
  }
  paintable.area = newListeningSpot(*pGameGroup, *areaXML, debug);
  const auto colours = static_cast<long long>(pButtons.size());
  // Palette ids run from 1, so 0 stays for a game without colours and equals no choice the child
  // can make. Each group draws on its own, so two items may want the same colour.
  if (colours > 0 && gEngine) paintable.solution = static_cast<int>(gEngine->runtime().random().range(1, colours));
  if (const PaletteButton* button = pButtons.button(paintable.solution)) paintable.sound = button->sound;
  const std::size_t index = pItems.size();
  paintable.area->touch().add([this, index](const engine::TouchEvent& event) { return touchArea(event, index); },
                              watch());
  pItems.push_back(std::move(paintable));
  return true;
}

bool ColourAsReferenceWithSoundSpines::touchArea(const engine::TouchEvent& event, std::size_t index) {
  // Solved items ignore further touches, so each adds to pSolutions at most once.
  if (pGameFinished || index >= pItems.size() || pItems[index].solved) return false;
  Paintable& paintable = pItems[index];
  if (pButtons.pSelectedColorId == 0) {
    listenTouch(event, *paintable.area, paintable.focused, [this, file = paintable.sound] { playAudio(file); });
    return true;
  }
  // Judged as the finger lands, not on release. A right touch may end the game and free the
  // paintables, so the reference must not be used after this call. The selection is cleared only
  // afterwards, because the call compares against it. Later phases of the same touch find no
  // colour chosen and, on an unsolved item, take the listening branch above.
  if (event.phase == engine::TouchPhase::Began) touchWithColour(paintable);
  // Right or wrong, each touch with a colour needs a new choice.
  selectColor(0);
  return true;
}

void ColourAsReferenceWithSoundSpines::touchWithColour(Paintable& paintable) {
  if (paintable.solution != pButtons.pSelectedColorId) {
    paintable.character.play(paintable.character.pAnimNames.wrong);
    playSound(kEffectWrong);
    return;
  }
  ++pSolutions;
  paintable.solved = true;
  paintBone(paintable, pButtons.pSelectedColor);
  paintable.character.play(paintable.character.pAnimNames.finish);
  // play() goes back to the idle loop after the finish animation.
  if (pLoop) {
    paintable.item.play(paintable.item.pAnimNames.finish);
  } else {
    playAndRest(paintable.item, paintable.item.pAnimNames.finish);
  }
  // Last: the answer's event may end the game and free the paintables.
  checkResult();
}

void ColourAsReferenceWithSoundSpines::paintBone(const Paintable& paintable, const std::string& colour) {
  SpineObjectPtr spine = paintable.item.spine();
  engine::Skeleton* skeleton = spine ? spine->getSkeleton() : nullptr;
  if (!skeleton || paintable.bone >= skeleton->slots().size()) return;
  engine::Color& slot = skeleton->slots()[paintable.bone].color;
  const engine::Color rgb = hex2rgb(colour);
  // Only the colour channels change; the slot keeps its own alpha.
  slot = engine::Color{rgb.r, rgb.g, rgb.b, slot.a};
}

void ColourAsReferenceWithSoundSpines::playAudio(const std::string& file) {
  if (pGameFinished) return;
  speakColourName(file, pCommon, pResourcePath);
}

void ColourAsReferenceWithSoundSpines::checkResult() {
  if (pGameFinished) return;
  // With 3 items, the first two right touches play the effect and the third brings the good
  // answer.
  if (pSolutions >= pSolutionsTotal()) {
    goodAnswer();
  } else {
    playSound(kEffectRight);
  }
}

void ColourAsReferenceWithSoundSpines::destroy() {
  for (Paintable& paintable : pItems) {
    paintable.character.destroy();
    paintable.item.destroy();
  }
  // Touches that still arrive find no item at their index and are turned away.
  pItems.clear();
  afterDestroy();
}

}  // namespace zendra
