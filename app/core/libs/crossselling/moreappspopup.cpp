/*
 * Fills the marketing overlay with a scrolling list of apps, taken from the list kept in memory or
 * from a fresh request. Creation builds the layout and a status text; the list then goes through
 * one parsing step that filters the apps, builds an entry for each one left and places it in the
 * grid. Icons arrive later and on their own, so an entry can be on screen before its picture is.
 * Ids of running requests are collected so that hiding or destroying the scene can cancel them,
 * and the life guard's watch goes along with the callbacks.
 */
#include "app/core/libs/crossselling/moreappspopup.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/marketinglayout.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

XmlNodePtr gMoreAppsXML;

namespace {

constexpr double kIconSize = 119;
const engine::Point kIconAt{-145, 0};

// Without a localizer the text is shown as written.
std::string tr(const std::string& text) { return _ ? _->t(text) : text; }

std::shared_ptr<engine::Text> newText(const std::string& text, const std::string& font, double size, double width,
                                      engine::TextAlign align, const std::string& colour) {
  engine::TextOptions options;
  options.text = text;
  options.font = font;
  options.fontSize = size;
  options.width = width;
  options.align = align;
  auto label = std::make_shared<engine::Text>(gEngine ? gEngine->fonts() : nullptr, options);
  label->fill = hex2rgb(colour);
  return label;
}

}  // namespace

// An app without a bundle id element is not taken for this app, so it can still be listed.
bool listedInPopup(const XmlNode& app, const std::string& platform, const std::string& ownBundleId) {
  XmlNodePtr bundle = app.child("appbundleid");
  if (bundle && bundle->value() == ownBundleId) return false;
  if (!isActive(app.child("icon"))) return false;
  return storeUrlOf(app, platform).has_value();
}

void MoreAppsPopup::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (_ && gConfig) _->setLanguage(gConfig->getLanguage());
  // Params that are missing or not an object count as gated, so the gate is dropped only on an
  // explicit true.
  const bool ungated = event.params.is_object() && event.params.value(kUngatedParam, false);
  pLinks = std::make_unique<StoreLinks>(!ungated);
  engine::GroupPtr group = buildMarketingOverlay(view(), pLayer, kTag, [this] { close(); });
  // With no layout there is nothing to fill: no list is requested, and the view's tap-to-close is
  // all that remains.
  if (!group) return;
  pText = newText(tr("Loading..."), "Bariol-Bold", 60, 600, engine::TextAlign::Center, "#7C2E58");
  pText->x = 666;
  pText->y = 470;
  pText->name = "status";
  group->insert(pText);
  if (gMoreAppsXML) {
    parseXML(gMoreAppsXML);
  } else {
    request(crossSellingGet(
        gCrossSelling.contentServer + kListPath,
        [this](const engine::WebResponse& r) {
          // The id is taken off the list before the answer is handled, so a later cancelRequests
          // does not cancel a request that is already over.
          ended(r.id);
          onGetMoreAppsButton(r);
        },
        life_.watch()));
  }
}

void MoreAppsPopup::request(engine::RequestId id) {
  // An id of 0 stands for no request and is not kept.
  if (id) pRequests.push_back(id);
}

void MoreAppsPopup::ended(engine::RequestId id) { std::erase(pRequests, id); }

void MoreAppsPopup::onGetMoreAppsButton(const engine::WebResponse& response) {
  XmlNodePtr list = answered(response) ? parseMoreApps(response.body) : nullptr;
  if (!list) {
    if (pText) pText->setText(tr("Connection failed. Check your internet connection."));
    return;
  }
  // Stored only after a successful parse, so a failed answer never replaces a good list.
  gMoreAppsXML = list;
  parseXML(list);
}

void MoreAppsPopup::parseXML(const XmlNodePtr& moreapps) {
  if (!pLayer || !gEngine) return;
  if (pText) pText->isVisible = false;
  engine::ScrollViewOptions options;
  options.left = kScrollLeft;
  options.top = kScrollTop;
  options.width = kScrollWidth;
  options.height = kScrollHeight;
  options.horizontalScrollDisabled = true;
  options.hideBackground = true;
  options.topPadding = 15;
  options.bottomPadding = 15;
  pScrollView = engine::ScrollView::create(gEngine->runtime(), gEngine->input(), options);
  pScrollView->name = "moreappslist";
  // The list ends up between the background and the layout's other items, so those items are drawn
  // over it.
  placeBehindItems(*pLayer, pScrollView);
  // Entries are placed by the count of those made, so a left-out app
  // leaves no gap.
  for (const XmlNodePtr& app : appsOf(moreapps)) {
    engine::GroupPtr entry = createBanner(app);
    if (!entry) continue;
    const std::size_t n = pEntries.size();
    // Entries fill two columns row by row. The fourth one has n = 3: column 3 % 2 = 1 gives x =
    // 692, and row 3 / 2 = 1 gives y = 80 + 160 = 240.
    entry->x = kColumnX[n % 2];
    entry->y = kFirstRowY + kRowStep * double(n / 2);
    pScrollView->content().insert(entry);
    pEntries.push_back(entry);
  }
}

engine::GroupPtr MoreAppsPopup::createBanner(const XmlNodePtr& app) {
  const std::string platform = gConfig ? gConfig->pPlatform : "";
  if (!app || !listedInPopup(*app, platform, gAppBundleId)) return nullptr;
  // Dereferencing needs no further check, because listedInPopup has just confirmed a store address
  // for the same app and platform.
  const std::string link = *storeUrlOf(*app, platform);
  auto entry = std::make_shared<engine::Group>();
  entry->name = "moreapp" + app->attr("id", "");
  newImage(entry.get(), kEntryBackground, 444, 146);
  // A title with no usable translation becomes an empty label; the app stays listed.
  auto title = newText(_ ? _->getTranslationFromXML(app->child("title")).value_or("") : "", "Questrian", 25, 270,
                       engine::TextAlign::Left, "#FFEB39");
  title->anchorX = 0;
  title->anchorY = 0;
  title->x = -70;
  title->y = -63;
  title->name = "title";
  entry->insert(title);
  auto free = newText(tr("FREE"), "Questrian", 20, 150, engine::TextAlign::Center, "#7C2E58");
  free->x = 125;
  free->y = 34;
  free->name = "free";
  entry->insert(free);
  // The link is copied into the listener, and the watch is checked before the popup's members are
  // used, since the entry is shared and might outlast the popup.
  entry->tap().add([this, link, watch = life_.watch()](const engine::TapEvent&) {
    if (watch.alive() && pLinks) pLinks->open(view(), link);
    return true;
  });
  const std::optional<std::string> fileName = cacheFileName(kIconPrefix, app->attr("id", ""), ".png");
  if (!fileName) return entry;  // listed, without an icon
  if (temporaryFileExists(*fileName)) {
    placeIcon(*entry, *fileName);
    return entry;
  }
  XmlNodePtr icon = app->child("icon");
  // A weak pointer, so a running download does not keep alive an entry the popup has already
  // dropped.
  std::weak_ptr<engine::Group> weak = entry;
  request(crossSellingDownload(
      icon->value(), *fileName,
      [this, weak, name = *fileName](const engine::WebResponse& r) {
        // Progress reports are ignored; the id stays in pRequests until the final one, so the
        // download can be cancelled up to then.
        if (r.phase != "ended") return;
        ended(r.id);
        onMoreAppLoaded(r, weak, name);
      },
      life_.watch()));
  return entry;
}

void MoreAppsPopup::onMoreAppLoaded(const engine::WebResponse& response, const std::weak_ptr<engine::Group>& entry,
                                    const std::string& fileName) {
  auto group = entry.lock();
  // A failed download leaves the entry in the list without an icon, still tappable.
  if (!group || response.isError || !temporaryFileExists(fileName)) return;
  placeIcon(*group, fileName);
}

void MoreAppsPopup::placeIcon(engine::Group& entry, const std::string& fileName) {
  auto icon = newImage(&entry, fileName, engine::BaseFolder::Temporary, kIconSize, kIconSize);
  icon->name = "icon";
  icon->x = kIconAt.x;
  icon->y = kIconAt.y;
}

void MoreAppsPopup::close() {
  // The name check keeps a late close from hiding some other overlay that has taken this one's
  // place.
  if (gEngine && gEngine->scenes().overlaySceneName() == kName) gEngine->scenes().hideOverlay("", 0);
}

void MoreAppsPopup::cancelRequests() {
  // The latest first.
  for (auto it = pRequests.rbegin(); it != pRequests.rend(); ++it) crossSellingCancel(*it);
  pRequests.clear();
}

void MoreAppsPopup::hide(const engine::SceneEvent& event) {
  // Requests stop as soon as hiding begins, before the scene is torn down.
  if (event.phase == "will") cancelRequests();
}

void MoreAppsPopup::destroy(const engine::SceneEvent&) {
  // After a normal hide the list is already empty and this does nothing; it matters when the scene
  // is destroyed without that step.
  cancelRequests();
  pLinks.reset();
  pEntries.clear();
  pScrollView.reset();
  pText.reset();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

void registerMoreAppsPopup(engine::SceneManager& scenes) {
  scenes.registerScene(MoreAppsPopup::kName, [] { return std::make_unique<MoreAppsPopup>(); });
}

}  // namespace zendra
