#pragma once
// Test fixture with a headless renderer; the test is skipped, saying why,
// on a machine where neither OpenGL nor software rendering opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/window.h"

namespace engine::testing {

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
  }
  void SetUp() override {
    open(320, 240);
    if (!window_) GTEST_SKIP() << "no headless renderer: neither OpenGL nor software rendering could be opened";
  }
  Renderer& renderer() { return window_->renderer(); }

  std::unique_ptr<Window> window_;
};

}  // namespace engine::testing
