#pragma once
// "scenes.parentsarea": a page for parents, always in English: a button to
// rate the app, a slot for the more-apps button ("moreappsslot", filled by
// the more-apps component), links to the support mail, the maker's web
// site and the privacy page (the first two not on "OEM"), and the
// educational guide in a vertical scroll view. No screen opens it; it is
// reached by `zendra --scene scenes.parentsarea` and left by the back key.
// While it lives the texts are English; when it goes, the configured
// language is set again, so the next screen is not left in English.
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "engine/core/lifetime.h"
#include "engine/native/scrollview.h"
#include "engine/native/urlopener.h"
#include "engine/scene/scene.h"

namespace zendra {

class MoreAppsButton;

// Where the area's taps lead; the addresses are build settings.
struct ParentsLinks {
  engine::UrlOpener* urls = nullptr;
  std::string storePage;       // the store's rating page
  std::string webSite;         // the maker's site; its privacy page is below it
  std::string supportAddress;  // the maker's support mail
};

class ParentsArea : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.parentsarea";
  static inline const std::string kTag = "PARENTS AREA";
  static inline const std::string kLayoutFile = "resource/parentsarea/parentsarea.xml";
  static inline const std::string kOemLayoutFile = "resource/parentsarea/parentsareaoem.xml";
  static inline const std::string kResourcePath = "resource/parentsarea/";
  static inline const std::string kGuideImage = "resource/parentsarea/educationalguide.jpg";
  static inline const std::string kMoreAppsPopup = "core.libs.crossselling.moreappspopup";
  // The empty place the more-apps button is put in.
  static inline const std::string kMoreAppsSlot = "moreappsslot";
  static inline const std::string kPrivacyPath = "/privacy-policy";
  static inline const std::string kSupportAddress = "support@zorvane.example";

  explicit ParentsArea(ParentsLinks links);
  ~ParentsArea() override;

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // The address a tap on the item opens; empty for items that open none.
  std::string addressOf(const std::string& itemId) const;

  std::unique_ptr<SceneLayer> pLayer;
  engine::GroupPtr pLayerGroup;
  std::shared_ptr<engine::ScrollView> pGuide;
  std::unique_ptr<MoreAppsButton> pMoreApps;

 private:
  void wire(const std::string& itemId);
  void buildGuide();
  void placeMoreApps();

  ParentsLinks links_;
  engine::LifeGuard life_;
};

void registerParentsArea(engine::SceneManager& scenes, ParentsLinks links);

}  // namespace zendra
