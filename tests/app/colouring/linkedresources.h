#pragma once
// A scratch resource folder for the colouring and listen-and-trace tests:
// links to the bundled assets' "resource" and "books" and to one folder of
// the test fixtures under a name of the suite's choosing.
#include <filesystem>
#include <random>
#include <string>

namespace zendra::testing {

class LinkedResources {
 public:
  // The fixtures' folder `fixtures` appears as `name`.
  LinkedResources(const std::string& fixtures, const std::string& name) {
    namespace fs = std::filesystem;
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("zendra-" + fixtures + "-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
    const fs::path assets = ZENDRA_ASSETS_DIR;
    fs::create_directory_symlink(assets / "resource", root_ / "resource");
    fs::create_directory_symlink(assets / "books", root_ / "books");
    fs::create_directory_symlink(fs::path(ZENDRA_FIXTURES_DIR) / fixtures, root_ / name);
  }
  ~LinkedResources() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);  // the links only, not what they lead to
  }
  LinkedResources(const LinkedResources&) = delete;
  LinkedResources& operator=(const LinkedResources&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace zendra::testing
