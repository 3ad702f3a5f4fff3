/*
 * Lets the app pick an image from a folder and save images into it. A pick does its file work at
 * once but hands the result to the listener through the next-frame queue, so a caller hears the
 * answer after its own call has returned; failures arrive the same way, as a cancel. The recording
 * service follows the same path with results queued beforehand.
 */
#include "engine/native/photos.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/imagesize.h"
#include "engine/io/files.h"

namespace engine {
namespace {

constexpr const char* kTag = "Photos";
namespace fs = std::filesystem;

std::string lowerExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// This judges the name alone; the callers also ask readImageSize, which looks at the file itself.
bool hasImageExtension(const fs::path& p) {
  const std::string ext = lowerExtension(p);
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The first name of the form prefix-N.ext that is free in folder.
std::string freeName(const fs::path& folder, const std::string& prefix, const std::string& ext) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    fs::path candidate = folder / (prefix + "-" + std::to_string(n) + ext);
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

}  // namespace

DesktopPhotoService::DesktopPhotoService(Runtime& runtime, DesktopPhotoSettings settings)
    : settings_(std::move(settings)), later_(runtime) {}

void DesktopPhotoService::pick(PhotoSource source, PhotoListener listener, LifeWatch owner) {
  PhotoResult result = pickNow(source);
  later_.post([listener = std::move(listener), result] { if (listener) listener(result); }, owner);
}

PhotoResult DesktopPhotoService::pickNow(PhotoSource source) {
  // Only a camera request needs the camera; when there is one, both sources pick from the same
  // folder.
  if (source == PhotoSource::Camera && !settings_.hasCamera) {
    log::error(kTag, "this device has no camera");
    return {};
  }
  // The newest readable image of the pictures folder; the name decides ties.
  std::error_code ec;
  fs::path best;
  fs::file_time_type bestTime{};
  // With an error code given, a folder that cannot be opened yields an empty loop, and the pick
  // ends as a cancel below.
  for (const auto& entry : fs::directory_iterator(settings_.picturesFolder, ec)) {
    if (!entry.is_regular_file(ec) || !hasImageExtension(entry.path())) continue;
    if (!readImageSize(entry.path().string())) continue;
    auto t = entry.last_write_time(ec);
    // Folders are listed in no fixed order, so equal times need the name rule: "a.png" wins over
    // "b.png" whichever comes first.
    if (best.empty() || t > bestTime || (t == bestTime && entry.path() < best)) {
      best = entry.path();
      bestTime = t;
    }
  }
  if (best.empty()) {
    log::error(kTag, "no image to pick in " + settings_.picturesFolder);
    return {};
  }
  // The counter gives every pick of this service its own file name: a first pick of "Sea.JPG"
  // becomes "picked-1.jpg", the next pick gets 2.
  std::string copy = (fs::path(settings_.temporaryFolder) /
                      ("picked-" + std::to_string(++picks_) + lowerExtension(best))).string();
  if (!files::makeFolders(settings_.temporaryFolder) || !files::copy(best, copy)) return {};
  return PhotoResult{false, copy};
}

bool DesktopPhotoService::saveToLibrary(const std::string& imagePath) {
  if (!hasImageExtension(imagePath) || !readImageSize(imagePath)) {
    log::error(kTag, "not a PNG or JPEG image: " + imagePath);
    return false;
  }
  std::error_code ec;
  fs::create_directories(settings_.picturesFolder, ec);
  std::string target = freeName(settings_.picturesFolder, "image", lowerExtension(imagePath));
  if (!files::copy(imagePath, target)) return false;
  log::info(kTag, "image saved to " + target);
  return true;
}

void RecordingPhotoService::pick(PhotoSource source, PhotoListener listener, LifeWatch owner) {
  picks.push_back(source);
  // A fresh result is a cancel, which is the answer when nothing is queued; otherwise the oldest
  // entry is used up.
  PhotoResult result;
  if (!queued_.empty()) {
    result = queued_.front();
    queued_.erase(queued_.begin());
  }
  later_.post([listener = std::move(listener), result] { if (listener) listener(result); }, owner);
}

}  // namespace engine
