/*
 * Draws a small scene of sky, ground, title and balloons and keeps it moving with transitions.
 * create builds the objects and gives each balloon its tap listener, show starts the endless
 * floating in its "did" phase, and a tap runs hop, which recolours and swells the balloon.
 * Floating changes only y and hopping only the scale, so both can run on one balloon at once.
 */
#include "app/runner/demoscene.h"

#include <array>

#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace zendra {
namespace {

using engine::Color;

// Friendly colours of the demo's balloons.
constexpr std::array<Color, 5> kBalloonColors{{
    {0.96, 0.42, 0.45, 1},
    {1.00, 0.78, 0.30, 1},
    {0.40, 0.78, 0.55, 1},
    {0.35, 0.62, 0.93, 1},
    {0.70, 0.50, 0.90, 1},
}};

// Five balloons that float; a tap on one makes it hop and change colour.
class DemoScene : public engine::Scene {
 public:
  explicit DemoScene(engine::Engine& engine) : engine_(engine) {}

  void create(const engine::SceneEvent&) override {
    auto& area = engine_.stage().contentArea();
    auto sky = engine::make<engine::Rect>(&view(), area.width / 2, area.height / 2, area.actualWidth(),
                                          area.actualHeight());
    sky->name = "sky";
    sky->fill = {0.82, 0.93, 1.0, 1};
    // Reaches 100 past each side of the content area, so the corners of radius 90 fall outside its
    // width and the ground looks flat. It is centred 60 above the lower edge and 220 high, so 170
    // of it shows there.
    auto ground = engine::make<engine::RoundedRect>(&view(), area.width / 2, area.height - 60, area.width + 200,
                                                    220, 90);
    ground->name = "ground";
    ground->fill = {0.55, 0.82, 0.45, 1};

    engine::TextOptions title;
    title.text = "zendra";
    title.fontSize = 96;
    title.x = area.width / 2;
    title.y = 150;
    title.align = engine::TextAlign::Center;
    auto text = engine::make<engine::Text>(&view(), engine_.fonts(), title);
    text->name = "title";
    text->fill = {0.25, 0.30, 0.45, 1};

    for (std::size_t i = 0; i < kBalloonColors.size(); ++i) addBalloon(i);
  }

  void show(const engine::SceneEvent& ev) override {
    // Without this test another phase of the same showing would start a second float on each
    // balloon.
    if (ev.phase != "did") return;
    // The times run from 1200 ms for the first balloon to 1800 ms for the fifth, so the balloons
    // drift out of step.
    for (std::size_t i = 0; i < balloons_.size(); ++i) floatBalloon(balloons_[i], 1200 + 150.0 * i);
  }

 private:
  void addBalloon(std::size_t i) {
    // Centres run from 266 to 1066 in steps of 200, even about x 666.
    auto balloon = engine::make<engine::Circle>(&view(), 266 + 200.0 * i, 520, 70);
    balloon->name = "balloon" + std::to_string(i + 1);
    balloon->fill = kBalloonColors[i];
    balloon->stroke = {1, 1, 1, 1};
    balloon->strokeWidth = 6;
    // The balloon holds this listener, so a shared pointer captured in it would keep the balloon
    // alive for ever; the weak one avoids that cycle.
    std::weak_ptr<engine::Circle> weak = balloon;
    balloon->tap().add([this, weak, i](const engine::TapEvent&) {
      if (auto b = weak.lock()) hop(*b, i);
      return true;
    });
    balloons_.push_back(balloon);
  }

  void floatBalloon(const std::shared_ptr<engine::Circle>& b, double ms) {
    engine::TransitionParams up;
    up.set("y", b->y - 40);
    up.time = ms;
    up.iterations = -1;
    up.easing = engine::easing::continuousLoop;
    up.tag = "float";
    engine_.transitions().to(b, up);
  }

  void hop(engine::Circle& b, std::size_t i) {
    hops_ += 1;
    // hops_ counts the taps on all balloons together and is raised before use: a first tap on the
    // last balloon gives (4 + 1) % 5 = 0, the first colour.
    b.fill = kBalloonColors[(i + hops_) % kBalloonColors.size()];
    engine::TransitionParams grow;
    grow.set("xScale", 1.25).set("yScale", 1.25);
    grow.time = 150;
    // The way back starts only when the swelling has completed, so the two scale transitions do
    // not pull against each other.
    grow.onComplete = [this](engine::DisplayObject& o) {
      engine::TransitionParams back;
      back.set("xScale", 1).set("yScale", 1);
      back.time = 600;
      back.easing = engine::easing::outElastic;
      engine_.transitions().to(o.self(), back);
    };
    engine_.transitions().to(b.self(), grow);
  }

  engine::Engine& engine_;
  std::vector<std::shared_ptr<engine::Circle>> balloons_;
  std::size_t hops_ = 0;
};

}  // namespace

void registerDemoScene(engine::Engine& engine) {
  engine.scenes().registerScene(kDemoSceneName, [&engine] { return std::make_unique<DemoScene>(engine); });
}

}  // namespace zendra
