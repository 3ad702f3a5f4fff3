#pragma once
// "scenes.genericpopup": the message popup. A dimmed screen with a message
// in capitals and one or two buttons, an optional voice reading the message,
// and a callback that learns which button was pressed. It pauses the main
// music while it is open.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scenemanager.h"

namespace zendra {

class ElasticButtonItem;

// What a caller opens the popup with; every field may be left out.
struct GenericPopupParams {
  std::optional<std::string> message;
  std::function<void(bool)> callback;
  // Its presence alone shows the no button; the text itself is not shown.
  std::optional<std::string> cancelbuttontext;
  std::optional<std::string> okbuttontext;
  // The caller's loaded sound: the popup plays and stops it, never frees it.
  engine::SoundHandle audioHandler;
};

class GenericPopup : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.genericpopup";
  static inline const std::string kTag = "GENERIC POPUP";
  static inline const std::string kLayoutFile = "resource/popups/genericpopup.xml";
  static inline const std::string kResourcePath = "resource/popups/";
  static constexpr double kBackdropAlpha = 0.8;

  // The params of the overlay's JSON ("message", "cancelbuttontext",
  // "okbuttontext") fill what `params` leaves out.
  explicit GenericPopup(GenericPopupParams params = {});

  void create(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void onOkButton();
  void onCancelButton();

  std::unique_ptr<SceneLayer> pLayer;
  std::function<void(bool)> pCallback;
  std::optional<int> pChannel;

 private:
  void readJsonParams(const nlohmann::json& params);
  ElasticButtonItem* button(const std::string& id) const;
  void layOutButtons(bool withCancel);
  void close(bool choice);

  GenericPopupParams params_;
  engine::LifeGuard life_;
};

// The letters a to z as capitals; every other character stays as it is.
std::string upperAsciiLetters(std::string text);

// Opens the popup over the current scene, without an effect.
void showGenericPopup(engine::SceneManager& scenes, GenericPopupParams params);

// Registers the shell's popups with the scene manager.
void registerShellPopups(engine::SceneManager& scenes);

}  // namespace zendra
