#pragma once
// The device services the paint studio uses: the camera and photo library
// (photo backgrounds, saving) and the mail window (sharing). A desktop has
// neither: its stand-ins keep the library as the "pictures" folder of the
// documents folder and write mails to its "outbox".
#include <memory>

#include "engine/native/mail.h"
#include "engine/native/photos.h"

namespace engine {
class Engine;
}  // namespace engine

namespace zendra {

struct PaintDevice {
  std::shared_ptr<engine::PhotoService> photos;
  std::shared_ptr<engine::MailComposer> mail;
};

// The desktop stand-ins on the engine's folders: the library is the
// documents folder's "pictures" (the desktop platform's camera folder too),
// whose newest picture the camera "takes".
PaintDevice desktopPaintDevice(engine::Engine& engine);

// A device over services that outlive every canvas (the platform's); a
// missing one is made by desktopPaintDevice when first needed.
PaintDevice platformPaintDevice(engine::PhotoService* photos, engine::MailComposer* mail);

}  // namespace zendra
