/*
 * Builds the pair of photo and mail services the paint studio works with, either as new
 * folder-based objects or as non-owning handles on services that live elsewhere.
 */
#include "app/specialgames/paint/paintdevice.h"

#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kPictures = "pictures";

// Shares a service without owning it.
template <class T>
std::shared_ptr<T> unowned(T* service) {
  // The empty deleter leaves the service alive when the last handle goes; a null service gives an
  // empty pointer, which can be tested.
  return service ? std::shared_ptr<T>(service, [](T*) {}) : nullptr;
}

}  // namespace

PaintDevice desktopPaintDevice(engine::Engine& engine) {
  const auto documents = engine.folders().path(engine::BaseFolder::Documents);
  engine::DesktopPhotoSettings photos;
  photos.hasCamera = true;
  photos.picturesFolder = (documents / kPictures).string();
  photos.temporaryFolder = engine.folders().path(engine::BaseFolder::Temporary).string();
  PaintDevice device;
  device.photos = std::make_shared<engine::DesktopPhotoService>(engine.runtime(), std::move(photos));
  device.mail = std::make_shared<engine::OutboxMailComposer>(documents.string());
  return device;
}

PaintDevice platformPaintDevice(engine::PhotoService* photos, engine::MailComposer* mail) {
  return {unowned(photos), unowned(mail)};
}

}  // namespace zendra
