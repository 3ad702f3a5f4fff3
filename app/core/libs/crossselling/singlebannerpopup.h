#pragma once
// "core.libs.crossselling.singlebannerpopup": a banner picture of the
// temporary folder over the dimmed screen, with a close button. A tap on the
// banner opens its link behind the parental gate; the close button reports
// "playbackEnded" to the callback. Opened without a picture, or with one
// that is missing, it reports the same and closes itself 500 ms after it
// shows.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene.h"

namespace engine {
class SceneManager;
}  // namespace engine

namespace zendra {

struct SingleBannerParams {
  std::optional<std::string> url;  // the picture's file name in the temporary folder
  std::string link;
  std::function<void(const std::string& phase)> callback;
};

class SingleBannerPopup : public engine::Scene {
 public:
  static inline const std::string kName = "core.libs.crossselling.singlebannerpopup";
  static inline const std::string kTag = "SINGLE BANNER POPUP";
  static constexpr double kSelfCloseMs = 500;

  explicit SingleBannerPopup(std::optional<SingleBannerParams> params = std::nullopt);

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void close();

  std::unique_ptr<SceneLayer> pLayer;
  engine::DisplayObjectPtr pBanner;
  bool pCloseItself = false;

 private:
  void report();

  std::optional<SingleBannerParams> params_;
  std::unique_ptr<StoreLinks> links_;
  std::optional<engine::TimerId> closeTimer_;
  engine::LifeGuard life_;
};

using singlebannerpopup = SingleBannerPopup;

// Opens the popup with these params (the next opening only).
void showSingleBannerPopup(engine::SceneManager& scenes, SingleBannerParams params);
void registerSingleBannerPopup(engine::SceneManager& scenes);

}  // namespace zendra
