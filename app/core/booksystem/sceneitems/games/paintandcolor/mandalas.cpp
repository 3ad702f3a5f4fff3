/*
 * Draws one stroke twelve times by giving every turned section group the same local points.
 * Touches on a section reach onPaint, which keeps the last point in content coordinates and passes
 * each movement to drawLine. There the segment is converted into the touched section's frame and
 * added to the current line of all the sections. Those current lines are shared state: a new
 * stroke, a change of section or a reset drops them, and the next movement then starts twelve new
 * ones.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/mandalas.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/display/mask.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "MANDALAS";
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBlack{0, 0, 0, 1};

}  // namespace

engine::GroupPtr Mandalas::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                 engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  buildPaper();
  XmlNodePtr mandala = itemXML ? itemXML->child("mandala") : nullptr;
  if (!mandala) {
    engine::log::error(kTag, "the game \"" + id + "\" has no mandala");
  } else {
    pPlaceHolder = newImageFromXML(*mandala, pResourcePath, pGameGroup.get(), pBasePath);
    pPlaceHolder->name = "outline";
    buildSections(*mandala);
  }
  // Comes after the paper, the outline and the sections, because building the menu already calls
  // selectOption, which colours all three.
  buildMenu();
  // Bottom to top: the area, the paper, sections 1 to 12, the outline (which
  // takes no touches, so strokes reach the sections under it), the menu.
  if (pPlaceHolder) pPlaceHolder->toFront();
  if (pMenu.pMenu) pMenu.pMenu->toFront();
  // A stroke ends wherever the finger is lifted, on the board or not.
  if (gEngine) {
    // Listens to every touch and returns false, so the touch still goes on to other listeners.
    gEngine->input().touch().add(
        [this](const engine::TouchEvent& event) {
          if (event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled)
            strokeOnBoard_ = false;
          return false;
        },
        watch());
  }
  return pDisplayGroup;
}

void Mandalas::buildSections(const XmlNode& mandala) {
  const double left = toNumber(mandala.attr("left")).value_or(0);
  const double top = toNumber(mandala.attr("top")).value_or(0);
  const double width = toNumber(mandala.attr("width")).value_or(0);
  const double height = toNumber(mandala.attr("height")).value_or(0);
  for (int i = 0; i < kSections; ++i) {
    Section& section = pSections[i];
    section.id = i + 1;
    section.group = engine::make<engine::Group>(pGameGroup.get());
    section.group->name = "section_" + std::to_string(section.id);
    section.group->x = left;
    section.group->y = top;
    // Section 1 stays unturned, section 4 is turned by 90 degrees and section 12 by 330.
    section.group->rotation = i * kSectionTurn;
    section.rect = engine::make<engine::Rect>(section.group.get(), 0, 0, width, height);
    section.rect->fill = paperColour_;
    maskSection(section, mandala, width, height);
    // A copy for the listener to keep.
    const int sectionId = section.id;
    section.group->touch().add([this, sectionId](const engine::TouchEvent& event) { return onPaint(event, sectionId); },
                               watch());
  }
}

void Mandalas::maskSection(Section& section, const XmlNode& mandala, double width, double height) {
  const std::string file = mandala.attr("mask", "");
  if (file.empty() || !gEngine) {
    engine::log::error(kTag, "the mandala has no section mask; the sections overlap");
    return;
  }
  auto path = gEngine->folders().resolve(pResourcePath + file, pBasePath);
  auto image = path ? gEngine->masks().get(path->string()) : nullptr;
  if (!image) {
    engine::log::error(kTag, "the section mask \"" + file + "\" cannot be read; the sections overlap");
    return;
  }
  // From here on the section shows only its sector; without a mask the whole turned rectangle
  // stays visible.
  section.group->setMask(image);
  // The mask covers the section's rectangle, whatever its pixel size.
  if (image->width() > 0 && width > 0) section.group->setProperty("maskScaleX", width / image->width());
  if (image->height() > 0 && height > 0) section.group->setProperty("maskScaleY", height / image->height());
}

void Mandalas::clearCurrentLines() {
  // Only the sections let go of their lines; what is drawn stays on the board and in pLines.
  for (Section& section : pSections) section.pLine.reset();
}

void Mandalas::beginStroke(engine::Point at, int sectionId) {
  pLastPoint = at;
  clearCurrentLines();
  pLastSection = sectionId;
  strokeOnBoard_ = true;
}

bool Mandalas::onPaint(const engine::TouchEvent& event, int sectionId) {
  const engine::Point at{event.x, event.y};
  switch (event.phase) {
    case engine::TouchPhase::Began:
      beginStroke(at, sectionId);
      break;
    case engine::TouchPhase::Moved:
      // A stroke that comes in from outside the mandala starts where it
      // first reaches a section, never joined to the last stroke.
      if (!strokeOnBoard_) {
        beginStroke(at, sectionId);
        break;
      }
      if (sectionId != pLastSection) {
        pLastSection = sectionId;
        // pLastPoint is kept, so the new lines begin where the old ones ended and the stroke shows
        // no gap at the border.
        clearCurrentLines();
      }
      // A movement that reports the same point adds nothing, so no line of zero length is made.
      if (at.x != pLastPoint.x || at.y != pLastPoint.y) {
        drawLine(pLastPoint, at, sectionId);
        pLastPoint = at;
      }
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      strokeOnBoard_ = false;
      break;
  }
  return true;
}

engine::Point Mandalas::convertCoordinates(double x, double y, const Section& section) const {
  // Undoes the section's place and turn, so the result can be used in any other section's group.
  return section.group->contentToLocal({x, y});
}

void Mandalas::drawLine(engine::Point from, engine::Point to, int sectionId) {
  if (sectionId < 1 || sectionId > kSections) return;
  const Section& reference = pSections[sectionId - 1];
  // Both points are read in the touched section's frame alone. A stroke in section 2, turned by 30
  // degrees, is turned back by 30, and section 5, turned by 120, then shows it 90 degrees further
  // round.
  const engine::Point a = convertCoordinates(from.x, from.y, reference);
  const engine::Point b = convertCoordinates(to.x, to.y, reference);
  for (Section& section : pSections) {
    if (section.pLine) {
      // The line already ends at the previous point, so only the new end is added.
      section.pLine->append(b.x, b.y);
      continue;
    }
    section.pLine = engine::make<engine::Line>(section.group.get(), a.x, a.y, b.x, b.y);
    // Colour and width are fixed when a line starts; a later choice in the menu shows from the
    // next line on.
    section.pLine->stroke = penColour();
    section.pLine->strokeWidth = pBrushSize;
    // Kept here as well, so that clearLines can still remove the line after its section has let go
    // of it.
    pLines.push_back(section.pLine);
  }
}

void Mandalas::selectOption(const ToolOption& option) {
  if (option.pAffects == "paper") {
    paperColour_ = hex2rgb(option.pValue);
    if (pPaper) pPaper->fill = paperColour_;
    // The rectangles lie over the paper, so they have to change with it.
    for (Section& section : pSections) {
      if (section.rect) section.rect->fill = paperColour_;
    }
    // White paper shows the outline in black; any other paper leaves the
    // outline in its own colours.
    if (pPlaceHolder) pPlaceHolder->fill = option.pValue.find("ffffff") != std::string::npos ? kBlack : kWhite;
  } else if (option.pAffects == "pencilsize") {
    auto size = toNumber(std::optional<std::string>(option.pValue));
    // Text that is no number, zero and negative values all leave the width as it was.
    if (size && *size > 0) {
      pBrushSize = *size;
    } else {
      engine::log::error(kTag, "a pen width of \"" + option.pValue + "\" is not a width; the pen keeps its own");
    }
  } else if (option.pAffects == "color") {
    pSelectedColor = option.pValue;
  }
}

void Mandalas::reset() {
  clearLines();
  // Without this, a stroke still under way would go on appending to lines that were just removed.
  clearCurrentLines();
}

}  // namespace zendra
