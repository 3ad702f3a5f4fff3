/*
 * Builds a column of tool buttons with their option lists from a layout element, and turns taps
 * and drags on them into calls on the canvas. build fills pTools; after that chooseTool shows one
 * tool's list and chooseOption applies an entry. Tool ids are 1-based, and each option carries the
 * id of its tool. Sticker entries take another path: a drag judged a lift puts a Sticker on the
 * stage's top layer, and its drop hands it to the canvas. The listeners are bound to life_, which
 * destroy ends before it takes the group down.
 */
#include "app/specialgames/paint/paintmenu.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/scenes/genericpopup.h"
#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kSwatchBackFile = "specialgames/paint/images/colorbuttonbg.png";
constexpr const char* kSwatchFrontFile = "specialgames/paint/images/colorbuttonfront.png";
constexpr const char* kResetQuestion = "Are you sure you want to delete your drawing?";
constexpr double kSlideOutMs = 200;

std::string translated(const std::string& text) { return _ ? _->t(text) : text; }

double number(const XmlNode& node, std::string_view name, double fallback = 0) {
  return toNumber(node.attr(name)).value_or(fallback);
}

double visibleHeight() { return fromDeviceBottomValue(0) - fromDeviceTopValue(0); }

void swallowTouchesAndTaps(engine::DisplayObject& object, const engine::LifeWatch& owner) {
  object.touch().add([](const engine::TouchEvent&) { return true; }, owner);
  object.tap().add([](const engine::TapEvent&) { return true; }, owner);
}

// Runs the scale from its current value to 1, so the bounce shows only if the caller has shrunk
// the object first, as onSelectableToolTouch does with 0.8. Without an engine there are no
// transitions, and the end state is set at once.
void springToFullSize(const engine::DisplayObjectPtr& object) {
  if (!gEngine) {
    object->xScale = object->yScale = 1;
    return;
  }
  engine::TransitionParams p;
  p.time = PaintMenu::kSpringMs;
  p.easing = engine::easing::outElastic;
  p.set("xScale", 1).set("yScale", 1);
  gEngine->transitions().to(object, std::move(p));
}

}  // namespace

PaintMenu::PaintMenu(PaintCanvas& canvas, std::string resourcesPath, std::string basePath)
    : canvas_(canvas), resourcesPath_(std::move(resourcesPath)), basePath_(std::move(basePath)) {
  pDisplayGroup = std::make_shared<engine::Group>();
  pDisplayGroup->name = "paintmenu";
}

PaintMenu::~PaintMenu() { destroy(); }

std::shared_ptr<engine::Image> PaintMenu::image(engine::Group* parent, const XmlNodePtr& element) const {
  ImageArgs args;
  args.parent = parent;
  if (element) {
    args.path = resourcesPath_ + ImageItem::fileName(*element);
    args.width = toNumber(element->attr("width"));
    args.height = toNumber(element->attr("height"));
  }
  auto picture = newImage(args);
  if (element) picture->blendMode = engine::blendModeFromName(element->attr("blend", "normal"));
  return picture;
}

void PaintMenu::build(const XmlNodePtr& tools) {
  if (!tools) {
    engine::log::error(kTag, "the layout has no tools element: the studio has no tools");
    return;
  }
  // A stroke never starts on the menu.
  pDisplayGroup->touch().add([](const engine::TouchEvent&) { return true; }, life_.watch());
  const XmlNodePtr backgroundXml = tools->child("background");
  background_ = image(pDisplayGroup.get(), backgroundXml);
  background_->name = "toolsbackground";
  // The group's own listener takes touches but not taps, so the backgrounds take both. Otherwise a
  // tap on them could go on to what lies beneath.
  swallowTouchesAndTaps(*background_, life_.watch());
  const double width = backgroundXml ? number(*backgroundXml, "width") : 0;
  // A background width of 120 and a left of 10 give an x of 70 before the wide-screen correction.
  // The background stays at the group's origin, so the positions of tools and lists count from
  // that point.
  pDisplayGroup->x = width / 2 + number(*tools, "left") + gWideScreenCorrection;
  pDisplayGroup->y = number(*tools, "top");

  const XmlNodePtr optionsXml = tools->child("optionsbackground");
  pOptionsBackground = image(pDisplayGroup.get(), optionsXml);
  pOptionsBackground->name = "optionsbackground";
  swallowTouchesAndTaps(*pOptionsBackground, life_.watch());
  const double optionsLeft = optionsXml ? number(*optionsXml, "left") : 0;
  pOptionsBackground->x = optionsLeft;

  for (const auto& element : tools->childList("tool")) buildTool(element, optionsLeft);
  // front() below needs at least one tool. Leaving here also means that no save or share button is
  // built.
  if (pTools.empty()) {
    engine::log::error(kTag, "the tools element holds no tool");
    return;
  }

  // The first tool with its first option, as every visit starts.
  chooseTool(1);
  Tool& first = *pTools.front();
  if (!first.pOptions.empty()) chooseOption(*first.pOptions.front(), false);
  chooseTool(1);
  // chooseTool leaves the brush alone for "paper" and "stickers"; here the first tool's type is
  // set whatever it is. The option chosen next has the last word: one of type "specialbrush"
  // replaces the brush with its own value.
  canvas_.setBrushType(first.pType);
  if (!first.pOptions.empty()) chooseOption(*first.pOptions.front(), false);

  // The lists lie under the tools background, the tools above it.
  background_->toFront();
  for (auto& tool : pTools) {
    tool->pButton->toFront();
    tool->pSelectedButton->toFront();
  }
  buildButtons(tools);
}

void PaintMenu::buildTool(const XmlNodePtr& element, double optionsLeft) {
  auto tool = std::make_unique<Tool>();
  // The tool joins pTools only at the end, so the size plus one is its future place: with two
  // tools built, this one gets id 3 and index 2.
  const int id = int(pTools.size()) + 1;
  tool->pType = element->attr("type", "");
  auto place = [&](const XmlNodePtr& xml) {
    auto picture = image(pDisplayGroup.get(), xml);
    if (xml) {
      picture->x = number(*xml, "left");
      picture->y = number(*xml, "top");
    }
    return picture;
  };
  tool->pButton = place(element->child("button"));
  tool->pButton->name = "tool_" + tool->pType;
  tool->pSelectedButton = place(element->child("buttonselected"));
  tool->pSelectedButton->name = "tool_" + tool->pType + "_selected";
  tool->pSelectedButton->isVisible = false;
  tool->pButton->tap().add(
      [this, id](const engine::TapEvent&) {
        playSnap();
        chooseTool(id);
        return true;
      },
      life_.watch());

  if (const XmlNodePtr options = element->child("options")) {
    const std::string type = options->attr("type", "color");
    // A scrolling list takes the layout's left into its own x. A plain list sits at optionsLeft +
    // 5 instead and adds left to each entry.
    const double x = optionsLeft + number(*options, "left");
    if (type == "vectorialbg" || type == "stickers") {
      tool->optionGroup = buildScrollList(*tool, options, x, type == "stickers");
    } else {
      tool->optionGroup = buildPlainList(*tool, options, optionsLeft + 5);
    }
    // The list builders don't know the tool's id, so it is stamped here. With the default 0,
    // chooseOption would stop before applying the option.
    for (auto& option : tool->pOptions) option->toolId = id;
    tool->optionGroup->isVisible = false;
  }
  pTools.push_back(std::move(tool));
}

std::unique_ptr<PaintMenu::Option> PaintMenu::newOption(const std::string& type, const XmlNodePtr& element, int id,
                                                       engine::Group& list) {
  auto option = std::make_unique<Option>();
  option->pType = type;
  option->pValue = element->attr("value", "");
  option->pId = id;
  option->pXML = element;
  option->group = engine::make<engine::Group>(&list);
  return option;
}

engine::DisplayObjectPtr PaintMenu::buildScrollList(Tool& tool, const XmlNodePtr& options, double x,
                                                    bool stickerList) {
  engine::ScrollViewOptions o;
  o.width = kListWidth;
  o.height = visibleHeight();
  // x is the middle of the list, so half its width of 150 comes off: an x of 200 gives a left of
  // 125.
  o.left = x - kListWidth / 2;
  o.top = -o.height / 2;
  o.horizontalScrollDisabled = true;
  o.hideBackground = true;
  o.bottomPadding = kListBottomSpace;
  auto list = engine::ScrollView::create(gEngine->runtime(), gEngine->input(), o, pDisplayGroup.get());
  list->name = stickerList ? "stickerlist" : "backgroundlist";
  const double top = number(*options, "top");
  const double step = number(*options, "yoffset");
  const std::string type = options->attr("type", "");
  int j = 0;
  for (const auto& element : options->childList("option")) {
    auto option = newOption(type, element, ++j, list->content());
    auto picture = image(option->group.get(), element);
    // j has already been raised for this entry, hence the minus one: a top of 60 and a step of 110
    // put the entries at 60, 170 and 280.
    option->group->y = top + step * (j - 1);
    // The listeners keep this plain pointer. It stays valid when the unique_ptr moves into
    // pOptions, even if that vector grows, because the Option itself never moves.
    Option* raw = option.get();
    if (stickerList) {
      option->pScrollView = list.get();
      option->pictureWidth = picture->width();
      option->pictureHeight = picture->height();
      option->group->name = "sticker_" + std::to_string(j);
      option->group->x = kListWidth / 2;
      option->group->xScale = option->group->yScale = stickers::listScale(picture->width(), picture->height());
      option->group->touch().add([this, raw](const engine::TouchEvent& e) { return createSticker(*raw, e); },
                                 life_.watch());
    } else {
      option->background = backgroundChoiceFromOption(*element);
      option->group->name = "background_" + option->pValue;
      option->group->x = picture->width() / 2;
      option->group->tap().add(
          [this, raw](const engine::TapEvent&) {
            chooseOption(*raw, true);
            return true;
          },
          life_.watch());
    }
    tool.pOptions.push_back(std::move(option));
  }
  return list;
}

engine::DisplayObjectPtr PaintMenu::buildPlainList(Tool& tool, const XmlNodePtr& options, double x) {
  auto list = engine::make<engine::Group>(pDisplayGroup.get());
  list->x = x;
  const double left = number(*options, "left");
  const double top = number(*options, "top");
  const double step = number(*options, "yoffset");
  const std::string type = options->attr("type", "color");
  int j = 0;
  for (const auto& element : options->childList("option")) {
    auto option = newOption(type, element, ++j, *list);
    option->group->x = left;
    option->group->y = top + step * (j - 1) + 1;
    if (type == "specialbrush") {
      const std::string prefix = resourcesPath_ + element->attr("imageprefix", "");
      const auto w = toNumber(element->attr("width"));
      const auto h = toNumber(element->attr("height"));
      option->normal = newImage(option->group.get(), prefix + ".png", w, h);
      option->selected = newImage(option->group.get(), prefix + "_sel.png", w, h);
      // The first entry starts out marked, in step with chosenOrFirst, which falls back to entry 1
      // while the tool has no recorded choice.
      option->normal->isVisible = j != 1;
      option->selected->isVisible = j == 1;
      option->group->name = "brush_" + option->pValue;
    } else {
      option->pBack = newImage(option->group.get(), kSwatchBackFile, kSwatchBack, kSwatchBack);
      option->pBack->fill = hex2rgb(j == 1 ? kSelectedBack : kPlainBack);
      auto front = newImage(option->group.get(), kSwatchFrontFile, kSwatchFront, kSwatchFront);
      front->x = 2;
      front->y = -3;
      front->fill = hex2rgb(option->pValue);
      option->group->name = "swatch_" + option->pValue;
    }
    Option* raw = option.get();
    option->group->touch().add([this, raw](const engine::TouchEvent& e) { return onSelectableToolTouch(*raw, e); },
                               life_.watch());
    // With the bucket a tap on the menu must never fill the area below it:
    // no entry lets a tap through, whatever the tool.
    option->group->tap().add([](const engine::TapEvent&) { return true; }, life_.watch());
    tool.pOptions.push_back(std::move(option));
  }
  return list;
}

void PaintMenu::buildButtons(const XmlNodePtr& tools) {
  pOptionButtons = engine::make<engine::Group>(pDisplayGroup.get());
  pOptionButtons->name = "savesharebuttons";
  auto makeButton = [&](const char* name, std::function<void()> action) {
    const XmlNodePtr element = tools->child(name);
    if (!element) return;
    auto button = std::make_shared<ElasticButtonItem>();
    engine::GroupPtr group = button->build(name, element, resourcesPath_, engine::BaseFolder::Resource, nullptr);
    if (!group) return;
    group->x = number(*element, "left");
    group->y = number(*element, "top");
    pOptionButtons->insert(group);
    button->setCallback(std::move(action));
    buttons_.push_back(button);
  };
  makeButton("savebutton", [this] { canvas_.saveCanvas(); });
  // share_ is looked up when the button fires, not when it is built, so setShareHandler may be
  // called before or after build. With no handler the button does nothing.
  makeButton("sharebutton", [this] {
    if (share_) share_();
  });
}

void PaintMenu::playSnap() const {
  if (gSoundHandlers) gSoundHandlers->play("snap");
}

// Returns the entry last recorded for the tool, or the first if there is none. The id is clamped
// to the list, so 9 in a list of 6 gives index 5. The empty check must come first, since clamp
// needs an upper bound of at least 1.
PaintMenu::Option* PaintMenu::chosenOrFirst(Tool& tool) {
  if (tool.pOptions.empty()) return nullptr;
  const int id = tool.pSelectedOption.value_or(1);
  const std::size_t index = std::size_t(std::clamp(id, 1, int(tool.pOptions.size())) - 1);
  return tool.pOptions[index].get();
}

void PaintMenu::chooseTool(int id) {
  if (id < 1 || id > int(pTools.size())) {
    engine::log::error(kTag, "no tool " + std::to_string(id));
    return;
  }
  hideToolOptions();
  for (std::size_t i = 0; i < pTools.size(); ++i) {
    Tool& tool = *pTools[i];
    tool.pSelected = int(i) + 1 == id;
    tool.pButton->isVisible = !tool.pSelected;
    tool.pSelectedButton->isVisible = tool.pSelected;
  }
  // Must be set before showToolOptions, which reads it to find the list to show.
  pSelectedTool = id;
  Tool& tool = *pTools[std::size_t(id - 1)];
  if (tool.optionGroup) showToolOptions();
  else hide();
  const std::string& type = tool.pType;
  if (type == "paper" || type == "stickers") return;  // brush and colour stay
  Option* option = chosenOrFirst(tool);
  if (type == "specialbrush") {
    if (option) canvas_.setBrushType(option->pValue);
    return;
  }
  canvas_.setBrushType(type);
  // Brings back the colour last chosen for this tool, so each tool keeps its own. The eraser
  // leaves the canvas colour as it was.
  if (type != "eraser" && option) canvas_.setColor(option->pValue);
}

void PaintMenu::chooseOption(Option& option, bool sound) {
  if (gAdsManager) gAdsManager->show("interstitial", "startgame", {});
  if (sound) playSnap();
  // Points into a tool's pOptions and owns nothing. It is set before the id check, so it names
  // even an option that is then not applied.
  pCurrentOption = &option;
  if (option.toolId < 1 || option.toolId > int(pTools.size())) return;
  Tool& tool = *pTools[std::size_t(option.toolId - 1)];
  if (option.pType == "color") {
    canvas_.setColor(option.pValue);
    // Only colours and special brushes are recorded per tool, for chooseTool to apply again later.
    // A background goes straight to the canvas and is neither recorded nor marked.
    tool.pSelectedOption = option.pId;
    markSwatches(tool, option);
  } else if (option.pType == "specialbrush") {
    canvas_.setBrushType(option.pValue);
    tool.pSelectedOption = option.pId;
    markBrushes(tool, option);
  } else if (option.pType == "vectorialbg") {
    canvas_.setVectorialBackground(option.background);
  }
}

void PaintMenu::markSwatches(Tool& tool, Option& chosen) {
  for (auto& entry : tool.pOptions) {
    if (!entry->pBack) continue;
    if (entry.get() == &chosen) {
      springToFullSize(entry->group);
      entry->pBack->fill = hex2rgb(kSelectedBack);
    } else {
      if (gEngine) gEngine->transitions().cancel(entry->group.get());
      entry->pBack->fill = hex2rgb(kPlainBack);
    }
  }
}

void PaintMenu::markBrushes(Tool& tool, Option& chosen) {
  for (auto& entry : tool.pOptions) {
    if (!entry->normal || !entry->selected) continue;
    // Entries are compared by address, so two brushes with the same value are never both marked.
    const bool on = entry.get() == &chosen;
    entry->selected->isVisible = on;
    entry->normal->isVisible = !on;
  }
}

bool PaintMenu::onSelectableToolTouch(Option& option, const engine::TouchEvent& event) {
  switch (event.phase) {
    case engine::TouchPhase::Began: {
      if (gEngine) gEngine->input().setFocus(option.group.get(), event.id);
      option.focused = true;
      // Taken before the choice, because the calls it makes may end the menu. If they do, neither
      // the option nor any member may be touched afterwards, so the method just returns.
      auto alive = life_.watch();
      chooseOption(option, true);
      if (!alive.alive()) return true;
      // For a swatch, markSwatches has just started a spring of its own. It is cancelled so that
      // only one transition drives the scale, now starting from 0.8.
      if (gEngine) gEngine->transitions().cancel(option.group.get());
      option.group->xScale = option.group->yScale = kPressScale;
      springToFullSize(option.group);
      return true;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (option.focused && gEngine) gEngine->input().setFocus(nullptr, event.id);
      option.focused = false;
      return true;
    case engine::TouchPhase::Moved:
      return true;
  }
  return true;
}

bool PaintMenu::createSticker(Option& option, const engine::TouchEvent& event) {
  switch (event.phase) {
    case engine::TouchPhase::Began:
      if (gEngine) gEngine->input().setFocus(option.group.get(), event.id);
      option.focused = true;
      option.drag.reset();
      option.lastPoint = {event.x, event.y};
      return true;
    case engine::TouchPhase::Moved: {
      if (!option.focused) return false;
      // The movement since the previous event, not since the touch began: x going from 100 to 104
      // and then 110 gives steps of 4 and 6. drag takes these steps until it can tell a scroll
      // from a lift.
      const engine::Point step{event.x - option.lastPoint.x, event.y - option.lastPoint.y};
      option.lastPoint = {event.x, event.y};
      switch (option.drag.add(step.x, step.y)) {
        case stickers::DragKind::Undecided:
          return true;
        case stickers::DragKind::Scroll:
          // Cleared before the list takes the touch over, so that any later event reaching this
          // entry returns false and is left to others.
          option.focused = false;
          if (option.pScrollView) option.pScrollView->takeFocus(event);
          return true;
        case stickers::DragKind::Lift:
          option.focused = false;
          liftSticker(option, event);
          return true;
      }
      return true;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (!option.focused) return false;
      option.focused = false;
      // Releases the focus only while this entry still holds it, so a focus that has passed to
      // another object is left alone.
      if (gEngine && gEngine->input().focus(event.id) == option.group.get()) gEngine->input().setFocus(nullptr, event.id);
      return true;
  }
  return true;
}

void PaintMenu::liftSticker(Option& option, const engine::TouchEvent& event) {
  if (!gEngine || !option.pXML) return;
  // Stickers closed or cleared by the canvas are gone for good.
  std::erase_if(stickers_, [](const std::unique_ptr<Sticker>& s) { return s->group()->isRemoved(); });
  auto sticker = std::make_unique<Sticker>(resourcesPath_ + ImageItem::fileName(*option.pXML), option.pictureWidth,
                                           option.pictureHeight);
  engine::Group& top = gEngine->stage().topLayer();
  top.insert(sticker->group());
  // The entry's origin goes through content coordinates into the top layer's own, so the sticker
  // appears right over the entry. With the entry's scale copied below, it also starts at the size
  // seen in the list.
  const engine::Point at = top.contentToLocal(option.group->localToContent({0, 0}));
  sticker->group()->x = at.x;
  sticker->group()->y = at.y;
  sticker->group()->xScale = option.group->xScale;
  sticker->group()->yScale = option.group->yScale;
  sticker->onDrop = [this](Sticker& s) { dropSticker(s); };
  sticker->onClose = [this](Sticker& s) { removeSticker(s); };
  // Comes after the callbacks are set, so the sticker can already report a drop or a close once it
  // follows the touch.
  sticker->hold(event);
  stickers_.push_back(std::move(sticker));
}

// Takes the larger right edge of the visible backgrounds: 140 and 290 give 290. If neither counts,
// the result stays at minus infinity, which dropSticker reads as nothing to clear.
double PaintMenu::coveredRight() const {
  double right = -std::numeric_limits<double>::infinity();
  for (const auto* part : {background_.get(), pOptionsBackground.get()}) {
    if (!part || !part->isVisibleInTree()) continue;
    const auto box = part->contentBounds();
    if (!box.empty()) right = std::max(right, box.xMax);
  }
  return right;
}

void PaintMenu::dropSticker(Sticker& sticker) {
  const engine::GroupPtr& group = sticker.group();
  const engine::GroupPtr& canvasGroup = canvas_.displayGroup();
  // Read before the canvas takes the group, as x and y depend on the parent. Converting the same
  // content point afterwards keeps the sticker where it was dropped.
  const engine::Point at = group->localToContent({0, 0});
  canvas_.addSticker(group);
  group->toFront();
  const engine::Point local = canvasGroup->contentToLocal(at);
  group->x = local.x;
  group->y = local.y;
  // Under the menu a sticker could never be touched again: it slides out.
  const double right = coveredRight();
  if (!std::isfinite(right)) return;
  const double width = group->contentBounds().width();
  const double clearX = stickers::clearOfMenu(at.x, width, right);
  if (clearX == at.x) return;
  // clearOfMenu works in content coordinates, while x is local to the canvas. With the canvas
  // group shifted right by 100 at scale 1, a clearX of 350 becomes 250.
  const double targetX = canvasGroup->contentToLocal({clearX, at.y}).x;
  if (!gEngine) {
    group->x = targetX;
    return;
  }
  engine::TransitionParams p;
  p.time = kSlideOutMs;
  p.easing = engine::easing::outQuad;
  p.set("x", targetX);
  gEngine->transitions().to(group, std::move(p));
}

void PaintMenu::removeSticker(Sticker& sticker) {
  playSnap();
  canvas_.removeSticker(*sticker.group());
  // The sticker object itself goes at the next lift or with the menu: this
  // runs inside its own listener.
  sticker.group()->removeSelf();
}

void PaintMenu::onResetCanvas() {
  if (canvas_.isBlank() || !gEngine) return;
  // The voice is loaded at the first request and kept for later ones. If its file isn't found, the
  // question is still shown, and the next request looks again.
  if (!resetVoice_ && gConfig) {
    if (auto path = pathForFile(kSpeechFolder + gConfig->getLanguage() + "/G_21.mp3"))
      resetVoice_ = gEngine->audio().loadSound(*path);
  }
  GenericPopupParams params;
  params.message = translated(kResetQuestion);
  params.okbuttontext = translated("Yes");
  params.cancelbuttontext = translated("No");
  params.audioHandler = resetVoice_;
  // The answer may come after the menu has gone, so the watch is tested before canvas_ is used.
  params.callback = [this, alive = life_.watch()](bool yes) {
    if (alive.alive() && yes) canvas_.resetCanvas();
  };
  showGenericPopup(gEngine->scenes(), std::move(params));
}

void PaintMenu::hideToolOptions() {
  for (auto& tool : pTools) {
    if (tool->optionGroup) tool->optionGroup->isVisible = false;
  }
}

void PaintMenu::hide() { hideToolOptions(); }

void PaintMenu::showToolOptions() {
  // pSelectedTool is 1 even before any tool is built, so this check also covers an empty pTools.
  if (pSelectedTool < 1 || pSelectedTool > int(pTools.size())) return;
  Tool& tool = *pTools[std::size_t(pSelectedTool - 1)];
  if (tool.optionGroup) tool.optionGroup->isVisible = true;
}

// Runs from the destructor too, so a second call must do nothing: the reset group pointer marks
// the work as done. life_ ends first, so no listener runs while the parts are taken down.
void PaintMenu::destroy() {
  if (!pDisplayGroup) return;
  life_.end();
  for (auto& button : buttons_) button->destroy();
  buttons_.clear();
  // A sticker still held lies on the screen's top layer, outside the studio.
  for (auto& sticker : stickers_) {
    // Only stickers still on the top layer are taken off the screen here; those already dropped
    // have the canvas as their place and are left there.
    if (gEngine && sticker->group()->parent() == &gEngine->stage().topLayer()) sticker->group()->removeSelf();
  }
  stickers_.clear();
  if (gEngine && resetVoice_) gEngine->audio().dispose(resetVoice_);
  resetVoice_ = {};
  pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace zendra
