#pragma once
// A plain w x h box for the input and scene tests, and a listener that
// writes down what reached it.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/displayobject.h"

namespace engine::testing {

class TestBox : public DisplayObject {
 public:
  TestBox(double w, double h) : w_(w), h_(h) {}
  std::string typeName() const override { return "box"; }
  Bounds selfBounds() const override { return Bounds::of(-anchorX * w_, -anchorY * h_, w_, h_); }

 protected:
  void drawSelf(RenderContext&, const Matrix&, double) override {}

 private:
  double w_, h_;
};

// Records "name:phase" for touches and "name:tapN" for taps.
struct Journal {
  std::vector<std::string> lines;

  void listen(DisplayObject& obj, bool handles = true) {
    std::string who = obj.name;
    obj.touch().add([this, who, handles](const TouchEvent& e) {
      lines.push_back(who + ":" + touchPhaseName(e.phase));
      return handles;
    });
    obj.tap().add([this, who, handles](const TapEvent& e) {
      lines.push_back(who + ":tap" + std::to_string(e.numTaps));
      return handles;
    });
  }
  std::string joined() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

}  // namespace engine::testing
