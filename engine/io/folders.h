#pragma once
// The three folders the app reads and writes: the resource folder (the
// bundled assets, read-only by convention), the documents folder (what the
// app keeps between runs) and the temporary folder (what it may lose).
// Names that come from data (book files, layer files, saved state) are
// resolved against one of them by resolve(), which refuses any name that
// could reach outside its folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class BaseFolder { Resource, Documents, Temporary };

// "resource", "documents" or "temporary", for messages.
std::string_view baseFolderName(BaseFolder base);

// True for a relative name that stays inside its folder: not empty of
// meaning, no leading "/", no ".." component, no NUL byte. "." components
// and doubled slashes are harmless and allowed.
bool isSafeRelativeName(std::string_view name);

// <data home>/zendra: $XDG_DATA_HOME when set and absolute, else
// $HOME/.local/share, else the temporary folder as a last resort.
std::filesystem::path defaultDocumentsFolder();
// <system temporary folder>/zendra.
std::filesystem::path defaultTemporaryFolder();

class Folders {
 public:
  // Empty paths take the defaults above; the resource folder defaults to
  // "assets" under the working folder.
  explicit Folders(std::filesystem::path resource = {}, std::filesystem::path documents = {},
                   std::filesystem::path temporary = {});

  const std::filesystem::path& path(BaseFolder base) const;
  void setPath(BaseFolder base, std::filesystem::path folder);

  // The full path of a data-given name inside the base folder; nothing, with
  // a logged error, when the name is unsafe. An empty name is the folder
  // itself.
  std::optional<std::filesystem::path> resolve(std::string_view name, BaseFolder base) const;

  // Creates the documents and temporary folders when missing; false (logged)
  // when one cannot be made.
  bool ensureWritable() const;

 private:
  std::filesystem::path resource_;
  std::filesystem::path documents_;
  std::filesystem::path temporary_;
};

}  // namespace engine
