#pragma once
// Camera capture, photo-library picking and saving an image to the library.
// A pick answers on a later frame with the picked file, or with a cancel.
// The desktop's "library" is a pictures folder of the app: a pick takes the
// newest image there (a copy, in the temporary folder), a save copies into it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/net/nextframe.h"

namespace engine {

enum class PhotoSource { Camera, Library };

struct PhotoResult {
  bool cancelled = true;
  std::string path;  // the picked image, when not cancelled
};

using PhotoListener = std::function<void(const PhotoResult&)>;

class PhotoService {
 public:
  virtual ~PhotoService() = default;
  virtual bool hasCamera() const = 0;
  virtual void pick(PhotoSource source, PhotoListener listener, LifeWatch owner = {}) = 0;
  // False, with a logged error, when the file is no PNG or JPEG image or
  // cannot be copied.
  virtual bool saveToLibrary(const std::string& imagePath) = 0;
};

struct DesktopPhotoSettings {
  bool hasCamera = false;
  std::string picturesFolder;
  std::string temporaryFolder;
};

class DesktopPhotoService : public PhotoService {
 public:
  DesktopPhotoService(Runtime& runtime, DesktopPhotoSettings settings);
  bool hasCamera() const override { return settings_.hasCamera; }
  void pick(PhotoSource source, PhotoListener listener, LifeWatch owner = {}) override;
  bool saveToLibrary(const std::string& imagePath) override;

 private:
  PhotoResult pickNow(PhotoSource source);

  DesktopPhotoSettings settings_;
  NextFrameQueue later_;
  int picks_ = 0;
};

// Answers picks with what the test queued (a fixture path, or a cancel when
// nothing is queued) and records every call.
class RecordingPhotoService : public PhotoService {
 public:
  explicit RecordingPhotoService(Runtime& runtime) : later_(runtime) {}

  bool camera = true;
  bool saveSucceeds = true;
  std::vector<PhotoSource> picks;
  std::vector<std::string> saved;

  void queuePick(const std::string& path) { queued_.push_back(PhotoResult{false, path}); }
  void queueCancel() { queued_.push_back(PhotoResult{}); }

  bool hasCamera() const override { return camera; }
  void pick(PhotoSource source, PhotoListener listener, LifeWatch owner = {}) override;
  bool saveToLibrary(const std::string& imagePath) override {
    saved.push_back(imagePath);
    return saveSucceeds;
  }

 private:
  std::vector<PhotoResult> queued_;
  NextFrameQueue later_;
};

}  // namespace engine
