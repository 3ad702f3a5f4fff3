/*
 * Pairs two icons with a text panel that scales between almost nothing and full size, and ties
 * both to a narration. build() collects the display objects, the preloaded sound and the
 * listeners, then tries to start the narration. Later changes enter through a tap or the sound
 * manager's event and end in show() or hide(), which share pAnimating as a lock that the end of
 * the scaling opens again. narrating_ records whether the playing voice is the item's own, and so
 * whether folding may stop it. Animation and listener call back into the item, so both are
 * withdrawn before it goes.
 */
#include "app/core/booksystem/sceneitems/foldabletext.h"

#include <string_view>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/anim/transitions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "Foldable Text";
constexpr double kDefaultMargin = 20;
// The text sits a little above the middle of the background.
constexpr double kTextRaise = 20;

// Each mark becomes one newline: for "a{linebreak}b" the mark is found at 1, "a" and the newline
// go out, 1 + 11 characters are dropped and "b" is appended after the loop. The result is never
// longer than the text, so the one reserve is enough.
std::string withLineBreaks(std::string_view text) {
  constexpr std::string_view kMark = "{linebreak}";
  std::string out;
  out.reserve(text.size());
  for (auto at = text.find(kMark); at != std::string_view::npos; at = text.find(kMark)) {
    out.append(text.substr(0, at)).push_back('\n');
    text.remove_prefix(at + kMark.size());
  }
  return out.append(text);
}

}  // namespace

FoldableText::FoldableText() : pFoldableGroup(std::make_shared<engine::Group>()) { pType = kType; }

// An item dropped without destroy() must not be called back by its panel's
// animation or by the sound manager.
FoldableText::~FoldableText() {
  cancelPanelTransitions();
  stopListening();
}

engine::GroupPtr FoldableText::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                     engine::BaseFolder basePath, SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  // Listening comes before playAudio(), so the end of a narration started by this build is heard.
  listenToSoundManager();
  if (itemXML) createParagraph(*itemXML, pResourcePath);
  pDisplayGroup->tap().add(
      [this](const engine::TapEvent&) {
        toggleText();
        return true;
      },
      life_.watch());
  playAudio();
  // The unfolded icon stands for the narration while it plays; an item
  // whose narration cannot start looks closed, as it is.
  if (!narrating_) showIcons(false);
  afterBuild();
  return pDisplayGroup;
}

void FoldableText::rebuild() {
  // Copied first, because destroy() and build() work on these members and build() takes its
  // arguments by reference.
  XmlNodePtr element = pItemXML;
  std::string id = pId, path = pResourcePath;
  engine::BaseFolder base = pBasePath;
  SceneItem* parent = pParentItem;
  // The new group takes the old one's place, so the item stays where it was
  // shown.
  engine::Group* holder = pDisplayGroup ? pDisplayGroup->parent() : nullptr;
  const int index = holder ? holder->indexOf(pDisplayGroup.get()) : -1;
  destroy();
  // The old panel went with the item's group.
  pFoldableGroup = std::make_shared<engine::Group>();
  engine::GroupPtr group = build(id, element, path, base, parent);
  if (holder && index >= 0 && group) holder->insert(static_cast<std::size_t>(index), group);
}

void FoldableText::createParagraph(const XmlNode& itemXML, const std::string& resourcePath) {
  pButton.folded = newIcon(itemXML, "foldedicon", resourcePath);
  pButton.unfolded = newIcon(itemXML, "unfoldedicon", resourcePath);

  // Anchored at its right edge, half height: it grows out to the left.
  pFoldableGroup->anchorChildren = true;
  pFoldableGroup->anchorX = 1;
  pFoldableGroup->anchorY = 0.5;
  pDisplayGroup->insert(pFoldableGroup);

  if (XmlNodePtr paragraph = itemXML.child("paragraph")) createText(*paragraph, resourcePath);

  pDisplayGroup->insert(pButton.folded);
  pDisplayGroup->insert(pButton.unfolded);
  pFoldableGroup->xScale = pFoldableGroup->yScale = kStartScale;

  if (XmlNodePtr speech = itemXML.child("speech")) preloadSpeech(*speech);
}

std::shared_ptr<engine::Image> FoldableText::newIcon(const XmlNode& itemXML, const std::string& name,
                                                     const std::string& resourcePath) {
  ImageArgs args;
  args.parent = pDisplayGroup.get();
  args.base = pBasePath;
  if (XmlNodePtr node = itemXML.child(name)) {
    args.path = resourcePath + node->value();
    args.width = toNumber(node->attr("width"));
    args.height = toNumber(node->attr("height"));
  } else {
    engine::log::error(kTag, "the item \"" + pId + "\" has no " + name + "; it shows nothing there");
  }
  return newImage(args);
}

void FoldableText::createText(const XmlNode& paragraph, const std::string& resourcePath) {
  const double width = toNumber(paragraph.attr("width")).value_or(300);
  const std::optional<double> padding = toNumber(paragraph.attr("padding"));
  const double margin = padding.value_or(kDefaultMargin);

  engine::TextOptions options;
  options.text = withLineBreaks(_ ? _->getTranslationFromXML(paragraph).value_or("") : std::string{});
  // The margin comes off both sides: by default 300 - 2 * 20 leaves 260 for the lines.
  options.width = width - 2 * margin;
  options.font = paragraph.attr("font", "Arial");
  options.fontSize = toNumber(paragraph.attr("fontsize")).value_or(12);
  options.align = engine::textAlignFromName(paragraph.attr("align", "left"));
  pText = std::make_shared<engine::Text>(gEngine ? gEngine->fonts() : nullptr, options);
  pText->anchorX = 0;
  pText->anchorY = 0;
  // hex2rgb gives transparent black without a colour.
  pText->fill = hex2rgb(paragraph.attr("color"));

  newImage(pFoldableGroup.get(), resourcePath + kBackground, pBasePath, kBackgroundWidth, kBackgroundHeight);
  // With its anchor at the top left, the text is centred on the panel's origin by half its size. A
  // text 260 by 100 gets x -130 and y -50 - 20 = -70, so its middle lies 20 above the origin.
  pText->x = -pText->width() / 2;
  pText->y = -pText->height() / 2 - kTextRaise;
  pFoldableGroup->insert(pText);

  pFoldableGroup->x = toNumber(paragraph.attr("textoffsetx")).value_or(margin);
  pFoldableGroup->y = toNumber(paragraph.attr("textoffsety")).value_or(margin);
}

void FoldableText::preloadSpeech(const XmlNode& speech) {
  // Kept even when there is no sound manager; playAudio() asks for the handle as well, so a name
  // alone plays nothing.
  pSpeech = speech.value();
  if (!gSoundManager) return;
  const std::string folder =
      speech.attr("custompath").value_or(gBookManager ? gBookManager->pResourcesPath : std::string{});
  const std::string language = gConfig ? gConfig->getLanguage() : std::string("en");
  // The sound manager logs a file it cannot load; the item then stays silent.
  pSoundHandler = gSoundManager->preload(*pSpeech, folder + "speech/" + language + "/" + *pSpeech, pBasePath);
}

void FoldableText::listenToSoundManager() {
  // A kept id means the listener is in place; a second one would handle each event twice.
  if (!gEngine || pSoundManagerCallback) return;
  pSoundManagerCallback = gEngine->runtime().events().app.addEventListener(
      "soundManager",
      [this](const engine::AppEvent& event) {
        soundManagerCallback(event.params);
        return false;
      },
      life_.watch());
}

void FoldableText::stopListening() {
  if (pSoundManagerCallback && gEngine) {
    gEngine->runtime().events().app.removeEventListener("soundManager", *pSoundManagerCallback);
  }
  pSoundManagerCallback.reset();
}

void FoldableText::soundManagerCallback(const nlohmann::json& event) {
  auto handler = event.find("handler");
  if (handler == event.end() || !handler->is_number_integer() || !pSoundHandler) return;
  // Events about other sounds arrive here too, so the id decides whether this one concerns the
  // item.
  if (handler->get<std::int64_t>() != static_cast<std::int64_t>(pSoundHandler.id)) return;
  // Cleared before hide(), which would otherwise stop the voice channel although this narration is
  // over and another voice may hold it. The flag changes even if hide() is then ignored because
  // the panel is moving.
  narrating_ = false;
  hide();
}

// Line break marks are not turned into newlines here; createText() does that for the paragraph's
// own text.
void FoldableText::changeText(const std::optional<std::string>& text) {
  if (pText) pText->setText(text.value_or(""));
}

void FoldableText::toggleText() {
  if (pAnimating) return;
  if (pButton.folded && !pButton.folded->isVisible) {
    hide();
  } else {
    show();
  }
}

void FoldableText::show(double delay) {
  if (pAnimating || !gEngine) return;
  // Set before the delay starts, so taps during the wait are ignored too. The icons also change at
  // once; just the scaling waits.
  pAnimating = true;
  pFoldableGroup->isVisible = true;
  showIcons(true);
  scalePanel(kOpenedScale, engine::easing::outQuad, delay, [this] { onUnfolded(); });
}

void FoldableText::playAudio() {
  if (!pSpeech || !pSoundHandler || !gSoundManager || !gEngine) return;
  // The sound manager keeps a playing voice; so does the item, and a voice
  // already on the channel may well be its own narration still going on.
  if (gEngine->audio().isPlaying(SoundManager::pVoiceOffChannel)) return;
  gSoundManager->playVoiceOff(*pSpeech);
  narrating_ = true;
}

void FoldableText::onUnfolded() {
  playAudio();
  pAnimating = false;
}

void FoldableText::hide() {
  if (pAnimating || !gEngine) return;
  // Set before the voice is stopped: if the stop reports an end event, the nested hide() returns
  // at the top instead of starting a second fold.
  pAnimating = true;
  showIcons(false);
  // Only the item's own narration: folding must not cut another voice,
  // such as the one that has just cut the narration.
  if (pSpeech && narrating_ && gSoundManager) {
    narrating_ = false;
    gSoundManager->stopVoiceOff();
  }
  scalePanel(kFoldedScale, engine::easing::inQuad, 0, [this] { onFolded(); });
}

// Uses gEngine unchecked, so callers test it first. The done callbacks hold a bare this, which is
// why a running transition has to be cancelled before the item goes.
void FoldableText::scalePanel(double scale, engine::Easing easing, double delay, std::function<void()> done) {
  engine::TransitionParams params;
  params.time = kAnimationMs;
  params.delay = delay;
  params.easing = easing;
  params.set("xScale", scale).set("yScale", scale);
  params.onComplete = [done = std::move(done)](engine::DisplayObject&) { done(); };
  gEngine->transitions().to(pFoldableGroup, std::move(params));
}

void FoldableText::onFolded() {
  // Hidden only now, so that the shrinking can be seen.
  pFoldableGroup->isVisible = false;
  pAnimating = false;
}

void FoldableText::showIcons(bool open) {
  if (pButton.folded) pButton.folded->isVisible = !open;
  if (pButton.unfolded) pButton.unfolded->isVisible = open;
}

void FoldableText::cancelPanelTransitions() {
  if (pFoldableGroup && gEngine) gEngine->transitions().cancel(pFoldableGroup.get());
}

void FoldableText::destroy() {
  pSoundHandler = {};
  narrating_ = false;
  stopListening();
  cancelPanelTransitions();
  // A cancelled animation does not reach onUnfolded() or onFolded(), which normally clear this;
  // left set, it would make a rebuilt item ignore its taps.
  pAnimating = false;
  baseClassDestroy();
}

void registerFoldableTextItem(ItemRegistry& registry) {
  registry.addItemType(FoldableText::kType, [] { return std::make_shared<FoldableText>(); });
}

}  // namespace zendra
