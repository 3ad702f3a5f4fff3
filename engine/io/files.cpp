/*
 * Reads whole files into memory, hands writes to writeFileAtomically and calls std::filesystem in
 * its error_code forms, so a failure comes back as a value. Both readers share readWhole, and copy
 * is a read followed by an atomic write. Failures found here go to the log through fail, while
 * exists and isFolder stay silent.
 */
#include "engine/io/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/atomicwrite.h"

namespace engine::files {
namespace {

constexpr std::string_view kTag = "Files";

void fail(std::string_view what, const std::filesystem::path& path, std::string_view why) {
  log::error(kTag, std::string(what) + " " + path.string() + ": " + std::string(why));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads the whole file into any byte container.
template <typename Container>
std::optional<Container> readWhole(const std::filesystem::path& path) {
  // ec is not looked at: for a missing path is_directory answers false, and fopen below then gives
  // the reason. The folder check comes first because on Linux fopen opens a folder for reading and
  // the failure shows up later, in fread.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    fail("cannot read", path, "it is a folder");
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    fail("cannot read", path, std::strerror(errno));
    return std::nullopt;
  }
  Container out;
  char buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) out.insert(out.end(), buffer, buffer + n);
  // fread gives 0 both at the end of the file and on an error; without this check a file cut off
  // by a read error would pass as whole.
  if (std::ferror(f.get())) {
    fail("cannot read", path, "read error");
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<std::string> readText(const std::filesystem::path& path) { return readWhole<std::string>(path); }

std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path) {
  return readWhole<std::vector<std::uint8_t>>(path);
}

bool writeText(const std::filesystem::path& path, std::string_view text) {
  return writeFileAtomically(path, text);
}

bool writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool isFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::vector<std::string> list(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
  // An error part way also ends the loop. The names found so far are dropped, so a caller cannot
  // take a partial list for the full one.
  if (ec) {
    fail("cannot list", folder, ec.message());
    return {};
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool remove(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  if (ec) {
    fail("cannot remove", path, ec.message());
    return false;
  }
  return true;
}

bool copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The string carries any bytes, NULs included, so binary files copy unchanged; the whole file
  // sits in memory meanwhile.
  auto bytes = readText(from);
  if (!bytes) return false;
  return writeFileAtomically(to, *bytes);
}

bool makeFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The second call overwrites ec, so a false answer with a clear ec means that the path exists
  // but is not a folder.
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    fail("cannot create the folder", folder, ec ? ec.message() : "a file is in the way");
    return false;
  }
  return true;
}

}  // namespace engine::files
