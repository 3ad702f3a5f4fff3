#pragma once
// Test fixture with a headless renderer; the test is skipped, saying why,
// on a machine where neither OpenGL nor software rendering opens.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/window.h"

namespace engine::testing {

// The GL driver unloads itself when the last window closes, and the leak
// checker then cannot name the system library a leak came from, so the
// suppressions by library name miss. Pinning every library loaded so far
// keeps the names.
inline void pinLoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const auto& n : names) dlopen(n.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

class HeadlessRender : public ::testing::Test {
 protected:
  void open(int width, int height, bool allowOpenGL = true) {
    WindowOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.allowOpenGL = allowOpenGL;
    LogCapture quiet;  // the backend line is not the test's business
    window_ = Window::open(o);
    if (window_) pinLoadedLibraries();
  }
  void SetUp() override {
    open(320, 240);
    if (!window_) GTEST_SKIP() << "no headless renderer: neither OpenGL nor software rendering could be opened";
  }
  Renderer& renderer() { return window_->renderer(); }

  std::unique_ptr<Window> window_;
};

}  // namespace engine::testing
