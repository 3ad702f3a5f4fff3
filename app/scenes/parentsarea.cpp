/*
 * Builds the page from a layout chosen by platform, attaches taps to its items by id, and adds a
 * scrolling guide and a white ground. create() reads the layer first, since the taps, the
 * more-apps slot and the guide all hang on it; if that fails, nothing else is made. A tap ends
 * either in an overlay or in an address from addressOf(). destroy() ends life_ first and then
 * takes the parts down.
 */
#include "app/scenes/parentsarea.h"

#include <cctype>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/moreappsbutton.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/scene/scenemanager.h"
#include "engine/system/engine.h"

namespace zendra {

namespace {

constexpr double kGuideLeft = 50, kGuideTop = 228, kGuideWidth = 630, kGuideHeight = 589;
constexpr double kGuideImageWidth = 612, kGuideImageHeight = 795;
constexpr double kGuideInset = 20, kGuideBottomSpace = 15;

bool onOem() { return gConfig && gConfig->pPlatform == "OEM"; }

// A mail subject as a URL's query value: every byte but the unreserved
// ones percent-encoded, so spaces and brackets of the app's name travel.
std::string encodeQueryValue(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // The byte is split into its high and low four bits, each an index into kHex: '[' is 0x5B and
  // gives "%5B", a space is 0x20 and gives "%20". It must be unsigned, since a negative value is
  // not allowed in isalnum and would give a negative index after the shift.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

ParentsArea::ParentsArea(ParentsLinks links) : links_(std::move(links)) {}
ParentsArea::~ParentsArea() = default;

void ParentsArea::create(const engine::SceneEvent&) {
  if (!gEngine) return;
  // The area is for parents and always in English.
  if (_) _->setLanguage("en");
  const std::string& file = onOem() ? kOemLayoutFile : kLayoutFile;
  pLayer = std::make_unique<SceneLayer>();
  pLayerGroup = pLayer->buildFromFile(file, kResourcePath);
  if (!pLayerGroup) {
    engine::log::info(kTag, "Error: Login XML file doesn't exist");
    pLayer.reset();
    return;
  }
  view().insert(pLayerGroup);
  wire("rateitbutton");
  wire("moreappsbutton");
  if (!onOem()) {
    wire("supportlink");
    wire("weblink");
  }
  wire("legallink");
  placeMoreApps();
  buildGuide();
  const engine::ContentArea& area = gEngine->stage().contentArea();
  auto white =
      engine::make<engine::Rect>(&view(), area.width / 2, area.height / 2, area.actualWidth(), area.actualHeight());
  white->fill = engine::Color{1, 1, 1, 1};
  // Sent to the back only after the layer is in the view, so that it ends up below the layer.
  white->toBack();
}

void ParentsArea::buildGuide() {
  engine::ScrollViewOptions options;
  options.left = kGuideLeft;
  options.top = kGuideTop;
  options.width = kGuideWidth;
  options.height = kGuideHeight;
  options.horizontalScrollDisabled = true;
  options.hideBackground = true;
  options.bottomPadding = kGuideBottomSpace;
  pGuide = engine::ScrollView::create(gEngine->runtime(), gEngine->input(), options);
  auto guide = newImage(&pGuide->content(), kGuideImage, kGuideImageWidth, kGuideImageHeight);
  // Anchored at its top left corner, so x and y are plain offsets in the content. The image is 795
  // high in a window of 589, hence the vertical scrolling.
  guide->anchorX = guide->anchorY = 0;
  guide->x = kGuideInset;
  guide->y = 0;
  pGuide->name = "educationalguide";
  // Behind the layer's items, in front of its background.
  pLayerGroup->insert(1, pGuide);
}

void ParentsArea::placeMoreApps() {
  auto slot = pLayer->getItemById(kMoreAppsSlot);
  if (!slot || !slot->first->pDisplayGroup) return;
  pMoreApps = MoreAppsButton::create(*slot->first->pDisplayGroup, 0, 0);
  // Only grown-ups come here: its store pages need no second gate.
  if (pMoreApps) pMoreApps->pGated = false;
}

std::string ParentsArea::addressOf(const std::string& itemId) const {
  if (itemId == "rateitbutton") return links_.storePage;
  // The brackets are encoded along with the name: an app named "My App" gives
  // subject=%5BMy%20App%5D.
  if (itemId == "supportlink")
    return "mailto:" + links_.supportAddress + "?subject=" + encodeQueryValue("[" + gAppName + "]");
  if (itemId == "weblink") return links_.webSite;
  // kPrivacyPath begins with a slash, so webSite must not end with one.
  if (itemId == "legallink") return links_.webSite + kPrivacyPath;
  return "";
}

void ParentsArea::wire(const std::string& itemId) {
  auto found = pLayer->getItemById(itemId);
  if (!found) return;  // the more-apps button is placed by its own component
  found->first->pDisplayGroup->tap().add(
      [this, itemId](const engine::TapEvent&) {
        if (gSoundHandlers) gSoundHandlers->play("tap");
        // addressOf() has no address for this id, so it must branch off before a URL is opened.
        if (itemId == "moreappsbutton") {
          if (gEngine) gEngine->scenes().showOverlay(kMoreAppsPopup, true);
        } else if (links_.urls) {
          links_.urls->openUrl(addressOf(itemId));
        }
        return true;
      },
      life_.watch());
}

void ParentsArea::show(const engine::SceneEvent& event) {
  if (gEngine && event.phase == "will") gEngine->scenes().removeHidden();
}

void ParentsArea::destroy(const engine::SceneEvent&) {
  life_.end();
  // The button was put in a group of the layer, so it goes before the layer does.
  pMoreApps.reset();
  if (pGuide) pGuide->removeSelf();
  pGuide.reset();
  pLayer.reset();
  if (pLayerGroup) pLayerGroup->removeSelf();
  pLayerGroup.reset();
  // The next screen reads its texts in the configured language again.
  if (_ && gConfig) _->setLanguage(gConfig->getLanguage());
}

void registerParentsArea(engine::SceneManager& scenes, ParentsLinks links) {
  // The links are captured by value, because scenes are made after this call has returned. The
  // opener in them is a bare pointer and must outlive the scenes.
  scenes.registerScene(ParentsArea::kName, [links] { return std::make_unique<ParentsArea>(links); });
}

}  // namespace zendra
