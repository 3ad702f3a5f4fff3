/*
 * Runs a colouring game in which pAreas ties each filled shape of the drawing to two palette
 * indices, the one painted and the one that solves it. A tap on the palette goes through
 * selectColor, a tap on a shape through paintVectorialBackgroundArea, and the check compares the
 * two indices of each judged area. nextIteration rebuilds the drawing first and sets the solutions
 * after, as these are written into the fresh pAreas. The palette and the characters are built once
 * and serve every drawing until destroy.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreference.h"

#include <cmath>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

namespace {

constexpr const char* kTag = "COLOUR AS REFERENCE";

double numberOr(const XmlNode& node, const char* attr, double fallback) {
  return toNumber(node.attr(attr)).value_or(fallback);
}

// A whole number from 1, or nothing (logged when the attribute has another
// value).
std::optional<int> seriesLength(const XmlNode& drawing) {
  auto text = drawing.attr("serielength");
  if (!text) return std::nullopt;
  auto n = toNumber(text);
  // Accepts 3 but refuses 0, 2.5 and anything above 1000000; the upper limit keeps the cast within
  // int.
  if (n && *n >= 1 && *n == std::floor(*n) && *n <= 1e6) return static_cast<int>(*n);
  engine::log::error(kTag, "`@serielength` \"" + *text + "\" is not a whole number from 1; the drawing has no series");
  return std::nullopt;
}

// The drawing's areas from the file in parent, centred on the drawings'
// `@left`, `@top` moved by the drawing's `@xoffset`, `@yoffset`, and scaled
// by its `@scalefactor`.
std::shared_ptr<VectorDrawing> importDrawing(const XmlNode& drawings, const XmlNode& drawing, const std::string& file,
                                             engine::Group* parent) {
  // The offsets add to the common position: a `@left` of 100 with an `@xoffset` of -20 centres the
  // shapes at 80.
  const double x = numberOr(drawings, "left", 0) + numberOr(drawing, "xoffset", 0);
  const double y = numberOr(drawings, "top", 0) + numberOr(drawing, "yoffset", 0);
  auto shapes = vectorimporter::newGameDrawing(vectorimporter::gameDrawingOptions(file, x, y, parent));
  shapes->xScale = shapes->yScale = numberOr(drawing, "scalefactor", 1);
  return shapes;
}

}  // namespace

ColourAsReference::ColourAsReference() { pGameModule = "paintandcolor.colourasreference"; }

engine::GroupPtr ColourAsReference::build(const std::string& id, const XmlNodePtr& itemXML,
                                          const std::string& resourcePath, engine::BaseFolder basePath,
                                          SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  buildBoard();
  // The first colour is chosen from the start; no character exists yet, so
  // nothing animates and the stains stay hidden until the child chooses.
  if (pPalette.size() > 0) selectColor(1);
  buildCharacters();
  return pDisplayGroup;
}

void ColourAsReference::buildBoard() {
  XmlNodePtr drawings = pItemXML ? pItemXML->child("drawings") : nullptr;
  pDrawings = drawings ? drawings->childList("drawing") : std::vector<XmlNodePtr>{};
  if (pDrawings.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no `drawings/drawing`");
  pDrawingsIndex = 0;
  ColourPalette::Hooks hooks;
  // The palette gets hooks instead of the game itself: it reads the lock at the time of a tap, and
  // its choice runs through the virtual selectColor, so an override in a derived game takes part.
  hooks.isLocked = [this] { return pGameFinished; };
  hooks.selectColor = [this](int index) { selectColor(index); };
  pPalette.build(pItemXML ? pItemXML->child("menu") : nullptr, *pGameGroup, pResourcePath, pBasePath,
                 paletteDisc(), std::move(hooks));
}

// Builds the characters, then decides which of them carry stains. The rule follows the number of
// `item` elements, not of characters built: a single item gets the stains whether or not it has a
// colour animation, while among several only those with one do.
void ColourAsReference::buildCharacters() {
  XmlNodePtr spines = pItemXML ? pItemXML->child("spines") : nullptr;
  if (!spines) return;
  std::vector<XmlNodePtr> items = spines->childList("item");
  for (const XmlNodePtr& item : items) addCharacter(item);
  if (items.size() == 1) {
    // The one item may have failed to build, so the list is checked before front() is used.
    if (pItemXML->child("stains") && !pCharacter.empty()) initStains(pCharacter.front());
    return;
  }
  for (const ColouringCharacter& character : pCharacter) {
    if (!character.pAnimNames.color.empty()) initStains(character);
  }
}

bool ColourAsReference::addCharacter(const XmlNodePtr& itemXML) {
  auto character = ColouringCharacter::create(itemXML, pResourcePath, *pDisplayGroup);
  if (!character) return false;
  pCharacter.push_back(std::move(*character));
  return true;
}

// The argument is a pointer to a member, so one loop serves the colour, paint, finish and wrong
// animations, and each character plays its own name for it.
void ColourAsReference::playOnCharacters(std::string CharacterAnimations::*which) {
  for (ColouringCharacter& character : pCharacter) character.play(character.pAnimNames.*which);
}

void ColourAsReference::initStains(const ColouringCharacter& character) {
  XmlNodePtr stains = pItemXML ? pItemXML->child("stains") : nullptr;
  SpineObjectPtr spine = character.spine();
  engine::Skeleton* skeleton = spine ? spine->getSkeleton() : nullptr;
  if (!stains || !skeleton) return;
  for (const XmlNodePtr& stain : stains->childList("stain")) {
    const std::string name = stain->value();
    auto slot = character.slotIndex(name);
    if (!slot) {
      engine::log::error(kTag, "the character has no slot \"" + name + "\" to stain");
      continue;
    }
    // Alpha 0 hides the slot until paintStains gives it a colour with alpha 1.
    skeleton->slots()[*slot].color = {1, 1, 1, 0};
    // StainSlot holds the character weakly, so this list does not keep a skeleton alive after its
    // character is gone.
    pStains.push_back({spine, *slot});
  }
}

void ColourAsReference::paintStains() {
  auto color = pPalette.colorOf(pPalette.pSelectedColorId);
  if (!color) return;
  for (const StainSlot& stain : pStains) {
    SpineObjectPtr spine = stain.character.lock();
    engine::Skeleton* skeleton = spine ? spine->getSkeleton() : nullptr;
    // The skeleton may have gone since the slot was recorded, and the index is checked against its
    // present slots before use.
    if (!skeleton || stain.slot >= skeleton->slots().size()) continue;
    skeleton->slots()[stain.slot].color = color->withAlpha(1);
  }
}

void ColourAsReference::selectColor(int index) {
  // When the palette does not accept the index, neither stains nor characters react. The order
  // matters otherwise: paintStains reads the selected index that markSelected has just set.
  if (!pPalette.markSelected(index)) return;
  paintStains();
  playOnCharacters(&CharacterAnimations::color);
}

void ColourAsReference::nextIteration() {
  beforeNextIteration();
  if (XmlNodePtr drawing = showNextDrawing()) setSolutions(*drawing);
  // Input opens last, when the areas and their solutions are ready for the check.
  pGameFinished = false;
}

void ColourAsReference::removeDrawing() {
  // Emptied before the shapes are removed: a tap listener holds only an index, and against an
  // empty list that index is out of range and does nothing.
  pAreas.clear();
  if (pVectorBg) pVectorBg->removeSelf();
  if (pVectorBgRef) pVectorBgRef->removeSelf();
  if (pReference) pReference->removeSelf();
  pVectorBg.reset();
  pVectorBgRef.reset();
  pReference.reset();
}

XmlNodePtr ColourAsReference::showNextDrawing() {
  removeDrawing();
  XmlNodePtr drawings = pItemXML ? pItemXML->child("drawings") : nullptr;
  if (pDrawings.empty() || !drawings) return nullptr;
  // The cursor counts from 1 and wraps. With three drawings it runs 0, 1, 2, 3 and then 3 % 3 + 1
  // = 1 again; the list is known to be non-empty here, so the remainder is defined.
  pDrawingsIndex = pDrawingsIndex % pDrawings.size() + 1;
  XmlNodePtr drawing = pDrawings[pDrawingsIndex - 1];
  if (!drawing->hasAttr("id")) engine::log::error(kTag, "drawing " + std::to_string(pDrawingsIndex) + " has no `@id`");
  const std::string name = pResourcePath + drawings->attr("path", "") + drawing->attr("id", "");

  if (pItemXML->child("reference")) buildReference(*drawings, *drawing, name + ".json", name + ".png");
  // The areas are imported before the line art is added, so the outlines lie above the paint.
  pVectorBg = importDrawing(*drawings, *drawing, name + ".json", pGameGroup.get());
  pVectorBgRef = lineArtImage(*pGameGroup, *drawings, name + ".png");
  collectAreas();
  return drawing;
}

std::shared_ptr<engine::Image> ColourAsReference::lineArtImage(engine::Group& parent, const XmlNode& drawings,
                                                               const std::string& file) const {
  // Size and position come from the common `drawings` element, so every line-art image fills the
  // same frame. The drawing's own offset and scale apply to its shapes only.
  ImageArgs args;
  args.parent = &parent;
  args.path = file;
  args.base = pBasePath;
  args.width = toNumber(drawings.attr("width"));
  args.height = toNumber(drawings.attr("height"));
  auto image = newImage(args);
  image->x = numberOr(drawings, "left", 0);
  image->y = numberOr(drawings, "top", 0);
  return image;
}

// Assembles the solved copy in a group of its own, with shapes and line art at the same
// coordinates as the board. The scale and position of `reference` are then applied to the whole
// group, which keeps the two aligned.
void ColourAsReference::buildReference(const XmlNode& drawings, const XmlNode& drawing, const std::string& file,
                                       const std::string& lineArt) {
  XmlNodePtr reference = pItemXML->child("reference");
  pReference = std::make_shared<engine::Group>();
  auto shapes = importDrawing(drawings, drawing, file, pReference.get());
  lineArtImage(*pReference, drawings, lineArt);
  for (const engine::DisplayObjectPtr& child : shapes->children()) {
    child->alpha = 1;
    auto record = vectorimporter::shapeDataOf(*child);
    if (!record) continue;
    vectorimporter::ShapeColorId id = vectorimporter::colorIdOf(*record);
    if (!id.present) continue;
    // A `colorId` that is present but has no usable value is looked up as 0. Palette indices start
    // at 1, so it ends in the logged branch; a shape with no `colorId` was skipped above without a
    // message.
    if (auto color = pPalette.colorOf(id.value.value_or(0))) {
      child->fill = *color;
    } else {
      engine::log::error(kTag, "a `colorId` of the reference lies outside the palette of " +
                                   std::to_string(pPalette.size()) + " colours; the shape keeps its fill");
    }
  }
  pReference->anchorChildren = true;
  pReference->anchorX = pReference->anchorY = 0;
  pReference->xScale = pReference->yScale = numberOr(*reference, "scalefactor", 1);
  pReference->x = numberOr(*reference, "x", 0);
  pReference->y = numberOr(*reference, "y", 0);
  pGameGroup->insert(pReference);
}

void ColourAsReference::collectAreas() {
  pAreas.clear();
  if (!pVectorBg) return;
  for (const engine::DisplayObjectPtr& child : pVectorBg->children()) {
    // Open lines are outlines, not areas: they take no taps and no part in
    // the check.
    auto polygon = std::dynamic_pointer_cast<VectorPolygon>(child);
    if (!polygon) continue;
    // The listener keeps the index, not a reference to the entry: pAreas grows during this loop
    // and may move its entries in memory.
    const std::size_t index = pAreas.size();
    ColouringArea area;
    area.shape = polygon;
    area.pShapeData = polygon->pShapeData;
    pAreas.push_back(std::move(area));
    polygon->alpha = 1;
    polygon->isHitTestable = true;
    polygon->tap().add(
        [this, alive = watch(), index](const engine::TapEvent&) {
          // For an area of the pre-painted series start the tap is reported as unhandled, so it
          // can go on to whatever lies below.
          if (!alive.alive() || index >= pAreas.size() || !pAreas[index].tappable) return false;
          paintVectorialBackgroundArea(index);
          return true;
        },
        polygon->watch());
  }
}

std::vector<int> ColourAsReference::randomSeries(int n) const {
  std::vector<int> series;
  const auto count = static_cast<long long>(pPalette.size());
  if (count == 0 || !gEngine) return series;
  for (int i = 0; i < n; ++i) series.push_back(static_cast<int>(gEngine->runtime().random().range(1, count)));
  return series;
}

// Takes the solutions either from a random series or from the shapes' own `colorId`s. With the
// series 2, 5, 1 and eight areas, the first three are painted 2, 5, 1 and the other five are
// solved by 2, 5, 1, 2, 5. A series at least as long as the list of areas paints them all and
// leaves none to judge.
void ColourAsReference::setSolutions(const XmlNode& drawing) {
  std::vector<int> series;
  if (auto n = seriesLength(drawing)) series = randomSeries(*n);
  std::size_t cursor = 0;
  for (std::size_t i = 0; i < pAreas.size(); ++i) {
    ColouringArea& area = pAreas[i];
    // An empty series, from a missing or refused length or an empty palette, falls back to the
    // `colorId`s.
    if (!series.empty()) {
      const int index = series[cursor];
      cursor = (cursor + 1) % series.size();
      if (i < series.size()) {
        // The start of the series, shown to be continued.
        paintArea(area, index);
        area.tappable = false;
        area.judged = false;
      } else {
        area.pSolutionColorId = index;
      }
      continue;
    }
    vectorimporter::ShapeColorId id = area.pShapeData ? vectorimporter::colorIdOf(*area.pShapeData)
                                                      : vectorimporter::ShapeColorId{};
    // Such an area stays judged without a solution, so it is right only while it is left
    // unpainted.
    if (!id.present) continue;
    if (id.value && pPalette.contains(*id.value)) {
      area.pSolutionColorId = id.value;
    } else {
      engine::log::error(kTag, "area " + std::to_string(i + 1) + " has a `colorId` outside the palette of " +
                                   std::to_string(pPalette.size()) + " colours; the check leaves it out");
      area.judged = false;
    }
  }
}

void ColourAsReference::paintArea(ColouringArea& area, int colorIndex) {
  auto color = pPalette.colorOf(colorIndex);
  auto shape = area.shape.lock();
  // Leaves before either change, so the recorded index and the visible fill stay in step.
  if (!color || !shape) return;
  shape->fill = *color;
  shape->alpha = 1;
  area.pCurrentColorId = colorIndex;
}

void ColourAsReference::whitenArea(ColouringArea& area) {
  if (auto shape = area.shape.lock()) shape->fill = kWhite;
  // Reset to none rather than to an index for white, so an area with a solution counts as wrong
  // until it is painted again.
  area.pCurrentColorId.reset();
}

void ColourAsReference::paintVectorialBackgroundArea(std::size_t areaIndex) {
  // The second test covers a board where no palette colour is selected.
  if (areaIndex >= pAreas.size() || !pPalette.contains(pPalette.pSelectedColorId)) return;
  paintArea(pAreas[areaIndex], pPalette.pSelectedColorId);
  onAreaPainted();
  playOnCharacters(&CharacterAnimations::paint);
}

// An area left unpainted differs from its solution too: none against 3 is wrong, 3 against 3 is
// right. Right areas keep their paint, so after a wrong answer only the whitened ones need work.
std::size_t ColourAsReference::whitenWrongAreas() {
  std::size_t wrong = 0;
  for (ColouringArea& area : pAreas) {
    if (!area.judged || !isWrong(area)) continue;
    whitenArea(area);
    ++wrong;
  }
  return wrong;
}

bool ColourAsReference::hasNothingToColour() const {
  if (!pAreas.empty()) return false;
  engine::log::error(kTag, "the drawing of the game \"" + pId +
                               "\" has no area to colour (missing or unreadable file); the round stays open");
  return true;
}

void ColourAsReference::answerRight() {
  playOnCharacters(&CharacterAnimations::finish);
  goodAnswer();
}

void ColourAsReference::answerWrong() {
  playOnCharacters(&CharacterAnimations::wrong);
  // The callback only reopens input; the drawing and the right areas stay for the next attempt.
  badAnswer([this] { pGameFinished = false; }, kReopenDelayMs);
}

void ColourAsReference::checkResult() {
  if (pGameFinished) return;
  // Tested before the areas are looked at, so a free game is answered right even when its drawing
  // has none.
  if (pItemXML && pItemXML->child("free")) {
    answerRight();
    return;
  }
  if (hasNothingToColour()) return;
  // The condition does the whitening as well as the counting, so it must run just once for each
  // check.
  if (whitenWrongAreas() == 0) {
    answerRight();
  } else {
    answerWrong();
  }
}

void ColourAsReference::destroy() {
  for (ColouringCharacter& character : pCharacter) character.destroy();
  pCharacter.clear();
  // The stains refer to slots of the characters just destroyed, so they are dropped along with
  // them.
  pStains.clear();
  removeDrawing();
  afterDestroy();
}

}  // namespace zendra
