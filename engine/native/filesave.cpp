/*
 * Saves bytes by filling a temporary file, flushing it to disk and renaming it over the target, so
 * the old content stays in place until the new is complete. Copying first reads the source into
 * memory and then takes the same path.
 */
#include "engine/native/filesave.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/core/log.h"

namespace engine {

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string_view tag) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The temporary sits beside the target because a rename cannot cross file systems. mkstemp
  // replaces the X's in this very string, which then names the file to rename or remove.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    log::error(tag, "cannot write " + path);
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // ok stands last in both lines so that the descriptor is flushed and closed even after a failed
  // write.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    // mkstemp makes the file private; a saved file gets the usual rights.
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, ec);
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    log::error(tag, "cannot write " + path);
  }
  return ok;
}

bool readWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool copyFileAtomically(const std::string& from, const std::string& to, std::string_view tag) {
  std::string bytes;
  if (!readWholeFile(from, bytes)) {
    log::error(tag, "cannot read " + from);
    return false;
  }
  return writeFileAtomically(to, bytes, tag);
}

}  // namespace engine
