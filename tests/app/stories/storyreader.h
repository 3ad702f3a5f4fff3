#pragma once
// Reads a told story of the bundled book as a child does: waits until each
// page offers its arrow, turns the page, and taps the last page's tick,
// which finishes the story. Positions are those of
// tools/content/make_stories.py.
#include <functional>

namespace zendra::testing {

struct StoryLayout {
  static constexpr double kArrowX = 1180, kArrowY = 740;
  static constexpr double kTickX = 1140, kTickY = 730;
  // The arrow shows 4200 ms after a page opens and fades in over 400.
  static constexpr double kPageMs = 4700;
  static constexpr int kPages = 4;
};

// tap(x, y) taps a design point; advance(ms) runs the clock.
inline void readStoryToTheEnd(const std::function<void(double, double)>& tap,
                              const std::function<void(double)>& advance) {
  for (int page = 1; page < StoryLayout::kPages; ++page) {
    advance(StoryLayout::kPageMs);
    tap(StoryLayout::kArrowX, StoryLayout::kArrowY);
  }
  advance(StoryLayout::kPageMs);
  tap(StoryLayout::kTickX, StoryLayout::kTickY);
}

}  // namespace zendra::testing
