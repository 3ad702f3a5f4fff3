/*
 * Builds the card from plain shapes on the stage's top layer: a page that takes taps and touches,
 * four coloured bands and a round close button with a cross. A tap on the button removes the card
 * and then runs the closed callback. The provider and type arguments do not change what is drawn.
 */
#include "app/core/ads/housecard.h"

#include "app/core/globals.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {

void presentHouseCard(const std::string&, const std::string&, std::function<void()> closed) {
  if (!gEngine) {
    if (closed) closed();
    return;
  }
  const auto& area = gEngine->stage().contentArea();
  auto card = engine::make<engine::Group>(&gEngine->stage().topLayer());
  card->name = kHouseCardName;
  auto page = engine::make<engine::Rect>(card.get(), area.width / 2, area.height / 2, area.actualWidth(),
                                         area.actualHeight());
  page->fill = engine::Color{0.13, 0.39, 0.74, 1};
  page->touch().add([](const engine::TouchEvent&) { return true; });
  page->tap().add([](const engine::TapEvent&) { return true; });
  // The house's own colours, in bands across the card.
  const engine::Color bands[] = {{0.95, 0.88, 0.8, 1}, {0.93, 0.1, 0.23, 1}, {0.42, 0.75, 0.27, 1}, {1, 0.93, 0.02, 1}};
  // With a content width of 1000 each slot is 150 wide, so the bands are centred at 275, 425, 575
  // and 725, each 120 wide with gaps of 30.
  const double bandWidth = area.width * 0.6 / 4;
  for (int i = 0; i < 4; ++i) {
    auto band = engine::make<engine::RoundedRect>(card.get(), area.width * 0.2 + bandWidth * (i + 0.5),
                                                  area.height / 2, bandWidth * 0.8, area.height * 0.5, 24);
    band->fill = bands[i];
  }
  const double right = area.width / 2 + area.actualWidth() / 2, top = area.height / 2 - area.actualHeight() / 2;
  auto close = engine::make<engine::Circle>(card.get(), right - 70, top + 70, 44);
  close->name = kHouseCardCloseName;
  close->fill = engine::Color{1, 1, 1, 1};
  for (double angle : {45.0, -45.0}) {
    auto stroke = engine::make<engine::Rect>(card.get(), right - 70, top + 70, 56, 10);
    stroke->fill = engine::Color{0.2, 0.2, 0.2, 1};
    stroke->rotation = angle;
  }
  std::weak_ptr<engine::Group> weak = card;
  // The weak pointer keeps this listener from holding the card alive. The exchange empties closed
  // before calling it, so a second tap finds nothing to run.
  close->tap().add([weak, closed = std::move(closed)](const engine::TapEvent&) mutable {
    if (auto c = weak.lock()) c->removeSelf();
    if (closed) std::exchange(closed, nullptr)();
    return true;
  });
}

}  // namespace zendra
