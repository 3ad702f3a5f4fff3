#pragma once
// The receiving end of a file sent over a line channel: a "fname=" line
// opens the file, "fdata=" lines carry its bytes in Base64 and "f=EOF" ends
// it. Lines are told apart by their first five characters. What a peer
// sends is checked: the name must be a bare file name, the data strict
// Base64 and the whole file no larger than kMaxFileBytes; a transfer that
// breaks a rule is dropped with a logged error and its remaining lines are
// swallowed until its end.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace whnet {

// At most this many bytes travel in one data line (684 Base64 characters).
inline constexpr std::size_t kChunkBytes = 512;
// A received file larger than this is refused.
inline constexpr std::size_t kMaxFileBytes = 4u << 20;

struct FileRecord {
  std::string cmd = "file";
  std::string name;
  std::string data;
};

// A name with no folder part that cannot leave the folder it is put in.
bool isBareFileName(std::string_view name);

class FileReceiver {
 public:
  // False when the line is no file-transfer line; a finished file lands in
  // finished.
  bool deal(std::string_view line, std::optional<FileRecord>& finished);
  bool receiving() const { return record_.has_value(); }

 private:
  void fail(const std::string& why);

  std::optional<FileRecord> record_;
  bool refused_ = false;  // swallowing the rest of a refused transfer
};

}  // namespace whnet
