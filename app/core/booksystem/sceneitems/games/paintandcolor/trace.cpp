/*
 * Checks a finger sliding over rows of dots and colours them as it advances. Building reads the
 * settings first, since the dots take their size and look from them, and then adds the masks, hint
 * mark, palette and characters. Each dot sends its touches to touchCircle() with its stroke and
 * dot index. Progress lives in pActualArray, the stroke that answers, and pActualDistance, how far
 * along it the finger may be; finishing a stroke resets the second and raises the first, and
 * passing the last stroke ends the game.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/trace.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/listenandtracesupport.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "TRACE";
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kClear{0, 0, 0, 0};

// Stroke colours are "#" and six hexadecimal digits; "#FFAA00" and
// "#ffaa00" are the same colour.
bool sameColour(const std::string& a, const std::string& b) {
  // Given both ends of both strings, std::equal also returns false when the lengths differ. The
  // casts are needed because std::tolower is undefined for a negative char.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

Trace::Trace() { pGameModule = "zendra.test"; }

engine::GroupPtr Trace::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                              engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  loadCommonEffects(*this);
  pGroupPoints = engine::make<engine::Group>(pGameGroup.get());
  XmlNodePtr points = itemXML ? itemXML->child("points") : nullptr;
  if (!points) {
    engine::log::error(kTag, "the game \"" + id + "\" has no points to trace");
  } else {
    readSettings(*points);
    if (pDebugMode) {
      auto back = engine::make<engine::Rect>(nullptr, 666, 480, 1339, 960);
      back->fill = engine::Color{0.5, 0.5, 0.5, 1};
      // Inserting at the index of the points group puts the backing just under the dots, where it
      // does not hide them.
      pGameGroup->insert(pGameGroup->indexOf(pGroupPoints.get()), back);
    }
    instantiatePoints(*points);
  }
  instantiateMasks();
  instantiateMark();
  if (pColorMode) instantiatePalette();
  instantiateSpines();
  return pDisplayGroup;
}

void Trace::readSettings(const XmlNode& points) {
  XmlNodePtr settings = points.child("settings");
  if (!settings) return;
  pDebugMode = settings->attr("debug") == "1";
  // A missing or unreadable size gives the default of 10, and a negative one becomes 0.
  pCircleSize = std::max(0.0, toNumber(settings->attr("circlesize")).value_or(kDefaultCircleSize));
  pColorMode = settings->attr("colormode") == "1";
  pResetMode = settings->attr("resetmode") == "1";
}

void Trace::instantiatePoints(const XmlNode& points) {
  for (const XmlNodePtr& group : points.childList("posgroup")) {
    Stroke stroke;
    stroke.colour = group->attr("debug", "");
    if (stroke.colour.empty()) engine::log::error(kTag, "a stroke has no colour");
    // The index the stroke will have once it is stored. A stroke without dots is not stored, so
    // the next one takes the same index and the indexes held by the touch handlers keep matching
    // pMatrixPoints.
    const std::size_t strokeIndex = pMatrixPoints.size();
    for (const XmlNodePtr& pos : group->childList("pos")) {
      auto left = toNumber(pos->attr("left"));
      auto top = toNumber(pos->attr("top"));
      if (!left || !top) {
        engine::log::error(kTag, "a dot of stroke " + std::to_string(strokeIndex + 1) + " has no place; skipped");
        continue;
      }
      Dot dot;
      // A dot without its step takes its place in the row.
      dot.distance = toNumber(pos->attr("distance")).value_or(static_cast<double>(stroke.dots.size()));
      dot.circle = engine::make<engine::Circle>(pGroupPoints.get(), *left, *top, pCircleSize);
      // Transparent, yet touchable: the fill's alpha, not the object's.
      dot.circle->fill = pDebugMode ? (dot.distance == 0 ? engine::Color{0, 0, 0, 1} : kWhite) : kClear;
      const std::size_t dotIndex = stroke.dots.size();
      // The handler keeps indexes rather than references, because the dot and its stroke are still
      // local here and are moved into vectors that may reallocate.
      dot.circle->touch().add(
          [this, strokeIndex, dotIndex](const engine::TouchEvent& event) {
            return touchCircle(event, strokeIndex, dotIndex);
          },
          watch());
      stroke.dots.push_back(std::move(dot));
    }
    if (stroke.dots.empty()) {
      // A stroke with nothing to trace could never be completed.
      engine::log::error(kTag, "stroke " + std::to_string(strokeIndex + 1) + " has no dots; skipped");
      continue;
    }
    // The end is the last dot in document order, not the largest distance, so the dots of a stroke
    // must be listed by rising distance; fillUpTo() relies on the same order.
    stroke.maxDistance = stroke.dots.back().distance;
    pMatrixPoints.push_back(std::move(stroke));
  }
  if (pMatrixPoints.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no strokes");
  pGroupPoints->toFront();
}

void Trace::instantiateMasks() {
  XmlNodePtr masks = pItemXML ? pItemXML->child("masks") : nullptr;
  if (!masks || masks->attr("debug") == "1") return;
  for (const XmlNodePtr& mask : masks->childList("mask")) shortRect(*mask);
}

std::shared_ptr<engine::Image> Trace::shortRect(const XmlNode& element) {
  return newImageFromXML(element, pResourcePath, pGameGroup.get(), pBasePath);
}

void Trace::instantiateMark() {
  XmlNodePtr path = pItemXML ? pItemXML->child("path") : nullptr;
  XmlNodePtr mark = pItemXML ? pItemXML->child("mark") : nullptr;
  if (path) {
    for (const XmlNodePtr& point : path->childList("point")) {
      pMarkPoints.push_back({toNumber(point->attr("left")).value_or(0), toNumber(point->attr("top")).value_or(0)});
    }
  }
  if (!mark) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no hint mark");
    return;
  }
  // Half the mark's size is added to each path point: a mark 60 wide and 40 high stands 30 to the
  // right of the point and 20 below it.
  pMarkOffset = {toNumber(mark->attr("width")).value_or(0) / 2, toNumber(mark->attr("height")).value_or(0) / 2};
  pMark = shortRect(*mark);
  if (pMarkPoints.size() < 2) {
    engine::log::error(kTag, "the hint mark of \"" + pId + "\" needs a path of two points or more; it stays still");
    return;
  }
  markTransition(1);
}

// Runs one leg, from point index - 1 to point index, and each finished leg starts the next. With
// three points the legs are 1 and 2; 3 is then out of range and becomes 1, which sets the mark
// back on the first point without drawing it back along the path. The chain ends once the mark is
// gone.
void Trace::markTransition(std::size_t index) {
  if (!pMark || pMark->isRemoved() || pMarkPoints.size() < 2 || !gEngine) return;
  if (index >= pMarkPoints.size()) index = 1;
  const engine::Point from = pMarkPoints[index - 1];
  const engine::Point to = pMarkPoints[index];
  if (index == 1) {
    pMark->x = from.x + pMarkOffset.x;
    pMark->y = from.y + pMarkOffset.y;
  }
  engine::TransitionParams leg;
  leg.set("x", to.x + pMarkOffset.x).set("y", to.y + pMarkOffset.y);
  // The time grows with the length of the leg, so long and short legs take the same time per unit:
  // 30 across and 40 down is 50 units, or 150 ms.
  leg.time = kMarkMsPerUnit * std::hypot(to.x - from.x, to.y - from.y);
  // The leg may finish after the game has been destroyed, so the watch is asked before this is
  // used.
  leg.onComplete = [this, index, alive = watch()](engine::DisplayObject&) {
    if (alive.alive()) markTransition(index + 1);
  };
  gEngine->transitions().to(pMark, std::move(leg));
}

void Trace::instantiatePalette() {
  ColourPalette::Hooks hooks;
  hooks.isLocked = [this] { return pGameFinished; };
  hooks.selectColor = [this](int index) { selectColor(index); };
  pButtons.build(pItemXML->child("menu"), *pGameGroup, pResourcePath, pBasePath, PaletteDisc{}, std::move(hooks));
  // Choosing the first colour at once replaces the default in pSelectedColor, so tracing and the
  // colour check start from a colour on the palette.
  if (pButtons.size() > 0) selectColor(1);
}

void Trace::selectColor(int index) {
  // An index the palette does not accept leaves the chosen colour as it was.
  if (!pButtons.markSelected(index)) return;
  pSelectedColor = pButtons.pSelectedColor;
  pSelectedColorId = pButtons.pSelectedColorId;
}

void Trace::instantiateSpines() {
  XmlNodePtr spines = pItemXML ? pItemXML->child("spines") : nullptr;
  if (!spines) return;
  for (const XmlNodePtr& item : spines->childList("item")) {
    if (auto character = ColouringCharacter::create(item, pResourcePath, *pDisplayGroup)) {
      pCharacters.push_back(std::move(*character));
    }
  }
}

engine::Color Trace::traceColour(const Stroke& stroke) const {
  return hex2rgb(pColorMode ? pSelectedColor : stroke.colour);
}

// Every dot up to the distance is filled, not just the touched one, so a dot the finger jumped
// over is coloured too. It stops at the first dot beyond the distance.
void Trace::fillUpTo(const Stroke& stroke, double distance, const engine::Color& colour) {
  for (const Dot& dot : stroke.dots) {
    if (dot.distance > distance) break;
    dot.circle->fill = colour;
  }
}

void Trace::fillStroke(const Stroke& stroke, const engine::Color& colour) {
  for (const Dot& dot : stroke.dots) dot.circle->fill = colour;
}

bool Trace::touchCircle(const engine::TouchEvent& event, std::size_t strokeIndex, std::size_t dotIndex) {
  if (event.phase != engine::TouchPhase::Moved) return false;
  // Dots of strokes already done or still to come do not answer; after the last stroke
  // pActualArray is past the end and none does.
  if (strokeIndex + 1 != pActualArray || strokeIndex >= pMatrixPoints.size()) return false;
  const Stroke& stroke = pMatrixPoints[strokeIndex];
  if (dotIndex >= stroke.dots.size()) return false;
  if (pColorMode) {
    const bool other = !sameColour(stroke.colour, pSelectedColor);
    if (!pResetMode && other) return false;
    // Set again on each move over the current stroke, so the colour chosen when the end is reached
    // decides, not the one it was begun with.
    if (pResetMode) pWrong = other;
  }
  const double d = stroke.dots[dotIndex].distance;
  const double p = pActualDistance;
  // The dot must be within one step of the progress so far: at 4, dots 3 to 5 count and dot 6 does
  // not. Each accepted move adds 1 to the progress instead of setting it to the dot's distance.
  if (p < d - 1 || p > d + 1) return false;
  // The end is reached a little early: with a last distance of 10, a dot at 9 completes the
  // stroke, and fillStroke() colours the rest. A stroke whose last distance is under 2 completes
  // on the first accepted dot.
  if (d > stroke.maxDistance - 2) {
    // Cleared for both outcomes, so the next stroke, or another try at this one, starts from its
    // beginning. After a wrong colour pActualArray stays, and the same stroke must be traced
    // again.
    pActualDistance = 0;
    if (pResetMode && pWrong) {
      fillStroke(stroke, kWhite);
      playSound(kEffectWrong);
    } else {
      fillStroke(stroke, traceColour(stroke));
      ++pActualArray;
      segmentCompleted();
      if (pActualArray > pTotalGroups()) gameCompleted();
    }
  } else {
    fillUpTo(stroke, d, traceColour(stroke));
    ++pActualDistance;
  }
  return false;
}

void Trace::segmentCompleted() { playSound(kEffectRight); }

void Trace::gameCompleted() {
  if (pMark) {
    // Cancelled before the mark is removed, so that no leg goes on moving it.
    if (gEngine) gEngine->transitions().cancel(pMark.get());
    pMark->removeSelf();
    pMark.reset();
  }
  for (const ColouringCharacter& character : pCharacters) playAndRest(character, character.pAnimNames.finish);
  goodAnswer();
}

void Trace::destroy() {
  for (ColouringCharacter& character : pCharacters) character.destroy();
  pCharacters.clear();
  afterDestroy();
}

}  // namespace zendra
