#pragma once
// "scenes.users.createuser": the new-player overlay. A card with the drawn
// avatars that no stored player uses yet and the camera tile (hidden, but
// keeping its cell, on a device without a camera). Choosing an avatar shows
// the OK button; OK stores the new player, makes it current and opens the
// main menu. When every slot is taken OK makes no player: the message popup
// says so and the app stays on the player selection.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/scenelayer.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/native/photos.h"
#include "engine/scene/scene.h"

namespace zendra {

class CreateUser : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.users.createuser";
  static inline const std::string kTakePicture = "scenes.users.takeavatarpicture";
  static inline const std::string kTag = "CREATE USER";
  static inline const std::string kLayoutFile = "resource/users/createuser.xml";
  static inline const std::string kResourcePath = "resource/";
  static constexpr double kBackdropAlpha = 0.8;
  static constexpr double kGridCentreX = 630;
  static constexpr int kDrawnAvatars = 5;

  struct AvatarTile {
    int avatarId = 0;
    engine::GroupPtr group;
    engine::DisplayObjectPtr plain;
    engine::DisplayObjectPtr chosen;
    bool focused = false;
  };

  // The camera tile is offered only when photos is given and has a camera.
  explicit CreateUser(engine::PhotoService* photos = nullptr) : photos_(photos) {}

  void create(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void tapAvatar(AvatarTile& tile);
  void tapCamera();
  void onCloseButton();
  void onOkButton();
  // The layout's object with the id ("card", "closebutton", "okbutton").
  engine::DisplayObjectPtr layerObject(const std::string& id) const;

  std::unique_ptr<SceneLayer> pLayer;
  engine::GroupPtr pGrid;
  std::vector<AvatarTile> pTiles;
  engine::GroupPtr pCameraTile;
  engine::DisplayObjectPtr pOkButton;
  std::optional<int> pChosenAvatar;

 private:
  void addAvatarTile(int avatarId);
  void addCameraTile();

  engine::PhotoService* photos_;
  bool cameraFocused_ = false;
  bool closeFocused_ = false;
  bool okFocused_ = false;
  engine::LifeGuard life_;
};

// Hides the overlay on screen when it is the new-player overlay.
void closeCreateUser();

}  // namespace zendra
