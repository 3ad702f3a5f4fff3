/*
 * Replaces files through a temporary one and clears away temporaries left behind. The write runs
 * in a fixed order: create the temporary, fill it, set its mode, flush, close, rename, then flush
 * the folder. Each step up to the rename runs only if the earlier ones succeeded, except the
 * close, and the first failure is the one logged. The name pattern built for writing and the one
 * recognised for cleaning must stay the same.
 */
#include "engine/io/atomicwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "Files";
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;  // mkostemp's XXXXXX

void fail(const std::filesystem::path& target, std::string_view what) {
  log::error(kTag, "cannot write " + target.string() + ": " + std::string(what));
}

// A new file keeps the mode of the one it replaces, else the usual 0644
// (mkstemp makes it 0600).
mode_t modeFor(const std::filesystem::path& target) {
  struct stat st {};
  // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600.
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  return 0644;
}

// Makes the rename itself durable; a failure here no longer risks the data.
void syncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which open would refuse, so the current folder is
  // named instead.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool runWriter(const ContentWriter& writer, int fd, std::string_view data) {
  // An exception counts as a failed write; let through, it would skip the close and the removal of
  // the temporary file.
  try {
    return writer(fd, data);
  } catch (...) {
    return false;
  }
}

// Writes, sets the mode, flushes and closes the temporary file; the reason of
// the first failure, or "" when all went well. The descriptor is always closed.
std::string fillAndClose(int fd, std::string_view data, const ContentWriter& writer, mode_t mode) {
  std::string why;
  if (!runWriter(writer, fd, data)) why = "the content could not be written whole";
  // Set before the rename, so the target never appears with the temporary's 0600.
  if (why.empty() && ::fchmod(fd, mode) != 0) why = std::strerror(errno);
  if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  return why;
}

}  // namespace

bool writeAllToDescriptor(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure, since trying again could loop for ever. A short write
    // goes on with the rest: 4 of 10 bytes taken leaves 6.
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool writeFileAtomically(const std::filesystem::path& target, std::string_view data,
                         const ContentWriter& writer) {
  if (target.filename().empty()) {
    fail(target, "no file name");
    return false;
  }
  std::filesystem::path folder = target.parent_path();
  std::string temporary = ".";
  temporary += target.filename().string();
  temporary += kTemporaryMark;
  temporary += "XXXXXX";
  std::string pattern = (folder / temporary).string();
  // mkostemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    fail(target, std::strerror(errno));
    return false;
  }
  std::string temp(name.data());
  std::string why = fillAndClose(fd, data, writer, modeFor(target));
  if (why.empty() && ::rename(temp.c_str(), target.c_str()) != 0) why = std::strerror(errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
    fail(target, why);
    return false;
  }
  // The new content is already in place, so a failure to flush the folder is not reported.
  syncFolder(folder);
  return true;
}

bool isAtomicWriteTemporary(const std::string& fileName) {
  const std::size_t tail = kTemporaryMark.size() + kTemporarySuffix;
  // The tail is 5 + 6 = 11 characters, and the dot and at least one character of the target's name
  // come before it. The shortest match has 13, as in ".a.tmp-Ab12Cd", where the mark starts at 13
  // - 11 = 2.
  if (fileName.size() <= tail + 1 || fileName.front() != '.') return false;
  if (fileName.compare(fileName.size() - tail, kTemporaryMark.size(), kTemporaryMark) != 0) return false;
  for (std::size_t i = fileName.size() - kTemporarySuffix; i < fileName.size(); ++i) {
    const char c = fileName[i];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

int removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minAge) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;  // no folder yet: nothing was ever written there
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!isAtomicWriteTemporary(name) || !entry.is_regular_file(ec)) continue;
    const auto written = entry.last_write_time(ec);
    // A file whose time cannot be read, perhaps because its write has just finished and renamed
    // it, is passed over.
    if (ec || now - written < minAge) continue;
    // False without an error means the file was already gone, which is neither counted nor logged.
    if (fs::remove(entry.path(), ec)) {
      ++removed;
    } else if (ec) {
      log::error(kTag, "cannot remove the stale temporary file " + entry.path().string() + ": " + ec.message());
    }
  }
  if (removed > 0) log::info(kTag, "removed " + std::to_string(removed) + " stale temporary files in " + folder.string());
  return removed;
}

}  // namespace engine
