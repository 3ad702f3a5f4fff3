/*
 * Judges a stored file by its size and moves a damaged one to a free name beside it, trying the
 * names from asideName in rising order of n.
 */
#include "engine/io/storedfile.h"

#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine::storedfile {
namespace {

// Enough for years of damage; beyond it the file stays where it is.
constexpr int kMaxAsideCopies = 1000;

}  // namespace

bool isOversized(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // On an error file_size returns the largest value of its type, which would count as oversized
  // without the check of ec.
  return !ec && size > kMaxBytes;
}

std::filesystem::path asideName(const std::filesystem::path& path, int n) {
  std::filesystem::path aside = path;
  // += extends the name itself, where /= would start a new component: "a.json" with n = 2 becomes
  // "a.json.bad.2".
  aside += ".bad";
  if (n > 0) {
    aside += ".";
    aside += std::to_string(n);
  }
  return aside;
}

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path, std::string_view tag) {
  std::error_code ec;
  for (int n = 0; n < kMaxAsideCopies; ++n) {
    std::filesystem::path aside = asideName(path, n);
    // symlink_status does not follow links, so a dangling link counts as taken. The test matters
    // because on POSIX rename replaces an existing file.
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
    std::filesystem::rename(path, aside, ec);
    if (!ec) return aside;
    log::error(tag, "the damaged file " + path.string() + " could not be kept as " + aside.string() + ": " +
                        ec.message());
    return std::nullopt;
  }
  log::error(tag, "the damaged file " + path.string() + " is not kept: " + std::to_string(kMaxAsideCopies) +
                      " copies are kept already");
  return std::nullopt;
}

}  // namespace engine::storedfile
