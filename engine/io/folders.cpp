/*
 * Picks the three base folders and turns names relative to them into full paths. The constructor
 * fills each empty path with a default; those for documents and temporary files come from the
 * environment through envPath and systemTemp. resolve checks a name with isSafeRelativeName before
 * joining it to the folder that path returns. Nothing here creates a folder except ensureWritable.
 */
#include "engine/io/folders.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "Folders";
constexpr const char* kAppFolder = "zendra";

// Spells a NUL byte as a backslash and a 0, so that a name refused for holding one shows it in the
// log line.
std::string printable(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

// An unset, empty or relative value gives an empty path, which the caller takes as the sign to try
// the next place.
std::filesystem::path envPath(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return {};
  std::filesystem::path p(value);
  return p.is_absolute() ? p : std::filesystem::path{};
}

std::filesystem::path systemTemp() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : p;
}

}  // namespace

std::string_view baseFolderName(BaseFolder base) {
  switch (base) {
    case BaseFolder::Resource: return "resource";
    case BaseFolder::Documents: return "documents";
    case BaseFolder::Temporary: return "temporary";
  }
  return "unknown";
}

bool isSafeRelativeName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return false;
  // Joining an absolute path with operator/ would drop the base folder altogether, so a leading
  // slash is refused here.
  if (!name.empty() && name.front() == '/') return false;
  std::size_t start = 0;
  // Whole components are compared: in "a/../b" the second runs from 2 up to 4 and is refused,
  // while "a..b" is a single component and passes. An empty name makes one pass and is accepted.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::filesystem::path defaultDocumentsFolder() {
  if (auto xdg = envPath("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppFolder;
  if (auto home = envPath("HOME"); !home.empty()) return home / ".local" / "share" / kAppFolder;
  return systemTemp() / kAppFolder / "documents";
}

std::filesystem::path defaultTemporaryFolder() { return systemTemp() / kAppFolder; }

Folders::Folders(std::filesystem::path resource, std::filesystem::path documents,
                 std::filesystem::path temporary)
    : resource_(resource.empty() ? std::filesystem::path("assets") : std::move(resource)),
      documents_(documents.empty() ? defaultDocumentsFolder() : std::move(documents)),
      temporary_(temporary.empty() ? defaultTemporaryFolder() : std::move(temporary)) {}

const std::filesystem::path& Folders::path(BaseFolder base) const {
  switch (base) {
    case BaseFolder::Documents: return documents_;
    case BaseFolder::Temporary: return temporary_;
    case BaseFolder::Resource: break;
  }
  return resource_;
}

// Stores the folder as given; the constructor's defaults are not applied to an empty path here.
void Folders::setPath(BaseFolder base, std::filesystem::path folder) {
  switch (base) {
    case BaseFolder::Resource: resource_ = std::move(folder); break;
    case BaseFolder::Documents: documents_ = std::move(folder); break;
    case BaseFolder::Temporary: temporary_ = std::move(folder); break;
  }
}

std::optional<std::filesystem::path> Folders::resolve(std::string_view name, BaseFolder base) const {
  if (!isSafeRelativeName(name)) {
    log::error(kTag, "refused the file name \"" + printable(name) + "\" in the " +
                         std::string(baseFolderName(base)) + " folder: it must stay inside the folder");
    return std::nullopt;
  }
  // Joining an empty name would add a closing separator, so the folder is returned as it is.
  if (name.empty()) return path(base);
  return path(base) / std::filesystem::path(name);
}

bool Folders::ensureWritable() const {
  bool ok = true;
  for (const auto* folder : {&documents_, &temporary_}) {
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    // A failure does not end the loop, so both folders are tried and each failure gets its own log
    // line.
    if (ec) {
      log::error(kTag, "cannot create " + folder->string() + ": " + ec.message());
      ok = false;
    }
  }
  return ok;
}

}  // namespace engine
