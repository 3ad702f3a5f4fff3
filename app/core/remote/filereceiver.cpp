/*
 * Turns the lines of one transfer at a time into a whole file in memory. deal() sorts each line by
 * its first five characters, collects the decoded bytes in record_ and moves the record to the
 * caller at the end line. After fail(), refused_ keeps the later data and end lines silent until
 * the end line or a new name line clears it.
 */
#include "app/core/remote/filereceiver.h"

#include "engine/core/log.h"
#include "engine/net/strictbase64.h"

namespace whnet {
namespace {

constexpr const char* kTag = "whnet";

// The text from the 7th character on: what follows "fname=" or "fdata=".
std::string_view payload(std::string_view line) { return line.size() > 6 ? line.substr(6) : std::string_view{}; }

}  // namespace

// Both kinds of slash are refused, whatever the platform: "../a" fails on its slash, while "a..b"
// passes.
bool isBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

void FileReceiver::fail(const std::string& why) {
  engine::log::error(kTag, "file transfer refused: " + why);
  record_.reset();
  refused_ = true;
}

bool FileReceiver::deal(std::string_view line, std::optional<FileRecord>& finished) {
  std::string_view kind = line.substr(0, 5);
  if (kind == "fname") {
    if (record_) engine::log::warning(kTag, "file " + record_->name + " left unfinished");
    record_.reset();
    refused_ = false;
    std::string name(payload(line));
    if (!isBareFileName(name)) {
      fail("not a bare file name");
      return true;
    }
    record_ = FileRecord{"file", std::move(name), {}};
  } else if (kind == "fdata") {
    if (!record_) {
      if (!refused_) engine::log::error(kTag, "file data with no transfer open");
      return true;
    }
    auto bytes = engine::base64::decodeStrict(payload(line));
    if (!bytes) {
      fail("bad Base64 in " + record_->name);
    } else if (record_->data.size() + bytes->size() > kMaxFileBytes) {
      fail(record_->name + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    } else {
      record_->data += *bytes;
    }
  } else if (kind == "f=EOF") {
    if (record_) {
      finished = std::move(record_);
    } else if (!refused_) {
      engine::log::error(kTag, "end of file with no transfer open");
    }
    // A moved-from optional still holds a value, so without this reset receiving() would stay
    // true.
    record_.reset();
    refused_ = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace whnet
