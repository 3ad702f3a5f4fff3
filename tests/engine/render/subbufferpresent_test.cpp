/*
 * Tests the choice between swapping a whole frame and copying only the damaged rectangles to the
 * window. A table changes a case in which copying is right and checks what choosePresent then
 * answers. Clipping, flipping and the count of whole frames are checked on plain values, without a
 * window. The last test runs SubBufferPresent itself on headless windows, where it has to swap.
 */
#include "engine/render/subbufferpresent.h"

#include <gtest/gtest.h>

#include <string>

#include "headless.h"

namespace engine {
namespace {

const SDL_Point kSize{1332, 960};
const std::vector<SDL_Rect> kMascot{{600, 400, 120, 90}};

// The starting case, in which copying is right: enough whole frames shown and all three sizes
// equal. It keeps a pointer to damage, so the list must outlive the case.
PresentCase shownBefore(const std::vector<SDL_Rect>& damage) {
  PresentCase c;
  c.canCopy = true;
  c.wholeShown = kWholeFramesBeforeCopies;
  c.shownSize = kSize;
  c.pictureSize = kSize;
  c.drawableSize = kSize;
  c.damage = &damage;
  return c;
}

struct Row {
  std::string name;
  void (*change)(PresentCase&);
  PresentWay way;
};

TEST(SubBufferPresent, CopiesTheDamageOnlyWhenTheWindowShowsTheRestRight) {
  // Static, so that the lambdas below can name these lists without capturing them: only a lambda
  // without captures converts to the plain function pointer in Row.
  static const std::vector<SDL_Rect> whole{{0, 0, kSize.x, kSize.y}};
  // Reaches 10 pixels past each edge, so it covers the picture without being equal to it.
  static const std::vector<SDL_Rect> wider{{-10, -10, kSize.x + 20, kSize.y + 20}};
  static const std::vector<SDL_Rect> none;
  // One has no width and the other no height; either way there is nothing to copy.
  static const std::vector<SDL_Rect> emptyRects{{5, 5, 0, 10}, {5, 5, 10, 0}};
  // The second rectangle ends exactly at the bottom right corner: 1300 + 32 = 1332 and 900 + 60 =
  // 960.
  static const std::vector<SDL_Rect> several{{0, 0, 10, 10}, {1300, 900, 32, 60}, {0, 0, kSize.x, 1}};
  // With backBufferIsPicture set, damage of the whole picture turns from a swap into a copy. The
  // flag does not override the other conditions: too few whole frames, a wrong size or an empty
  // list still lead to a swap.
  const Row rows[] = {
      {"a small change on a window that shows a whole frame", [](PresentCase&) {}, PresentWay::CopyRects},
      {"several rectangles, one a full-width row", [](PresentCase& c) { c.damage = &several; }, PresentWay::CopyRects},
      {"no extension (Wayland, EGL, other drivers, software)", [](PresentCase& c) { c.canCopy = false; },
       PresentWay::Swap},
      {"the first frame, or just after an expose", [](PresentCase& c) { c.wholeShown = 0; }, PresentWay::Swap},
      {"one whole frame since a resize, maybe drawn at the old size",
       [](PresentCase& c) { c.wholeShown = kWholeFramesBeforeCopies - 1; }, PresentWay::Swap},
      {"resized since the last whole frame", [](PresentCase& c) { c.shownSize = {1000, 700}; }, PresentWay::Swap},
      {"the drawable is not the picture's size (high-DPI, mid-resize)",
       [](PresentCase& c) { c.drawableSize = {2664, 1920}; }, PresentWay::Swap},
      {"picture pixels are scaled onto the window", [](PresentCase& c) { c.oneToOne = false; }, PresentWay::Swap},
      {"the damage is the whole picture", [](PresentCase& c) { c.damage = &whole; }, PresentWay::Swap},
      {"the damage reaches past the whole picture", [](PresentCase& c) { c.damage = &wider; }, PresentWay::Swap},
      {"no damage given", [](PresentCase& c) { c.damage = nullptr; }, PresentWay::Swap},
      {"an empty damage list", [](PresentCase& c) { c.damage = &none; }, PresentWay::Swap},
      {"only empty rectangles", [](PresentCase& c) { c.damage = &emptyRects; }, PresentWay::Swap},
      {"no picture at all", [](PresentCase& c) { c.pictureSize = c.shownSize = c.drawableSize = {0, 0}; },
       PresentWay::Swap},
      // The back buffer holds the picture: a swap would lose it.
      {"the whole picture changed in the back buffer",
       [](PresentCase& c) { c.damage = &whole, c.backBufferIsPicture = true; }, PresentWay::CopyRects},
      {"more than the whole picture changed in the back buffer",
       [](PresentCase& c) { c.damage = &wider, c.backBufferIsPicture = true; }, PresentWay::CopyRects},
      {"a small change in the back buffer", [](PresentCase& c) { c.backBufferIsPicture = true; },
       PresentWay::CopyRects},
      {"the back buffer, before a whole frame is shown",
       [](PresentCase& c) { c.wholeShown = 0, c.backBufferIsPicture = true; }, PresentWay::Swap},
      {"the back buffer, resized since the last whole frame",
       [](PresentCase& c) { c.drawableSize = {1000, 700}, c.backBufferIsPicture = true; }, PresentWay::Swap},
      {"the back buffer, nothing to copy", [](PresentCase& c) { c.damage = &none, c.backBufferIsPicture = true; },
       PresentWay::Swap},
  };
  for (const Row& row : rows) {
    // A fresh case for each row, so that no change carries over to the next.
    PresentCase c = shownBefore(kMascot);
    row.change(c);
    EXPECT_EQ(choosePresent(c), row.way) << row.name;
  }
}

TEST(SubBufferPresent, RectanglesAreClippedToThePictureAndFlippedForGl) {
  // The first spans x -5..10 and y -5..5, and keeps 10 x 5 from the corner. The second is cut at
  // 100 and 50 to 10 x 10. The third lies outside and the fourth has no width, so both are
  // dropped.
  const std::vector<SDL_Rect> damage{{-5, -5, 15, 10}, {90, 40, 20, 20}, {200, 0, 5, 5}, {10, 10, 0, 4}};
  const std::vector<SDL_Rect> clipped = clipToPicture(damage, 100, 50);
  ASSERT_EQ(clipped.size(), 2u);
  EXPECT_TRUE(SDL_RectEquals(&clipped[0], std::vector<SDL_Rect>{{0, 0, 10, 5}}.data()));
  EXPECT_TRUE(SDL_RectEquals(&clipped[1], std::vector<SDL_Rect>{{90, 40, 10, 10}}.data()));

  // GL counts y from the bottom: the top row of a 50-pixel drawable is 49.
  struct Flip {
    SDL_Rect topDown;
    int height;
    SDL_Rect bottomUp;
  };
  const Flip flips[] = {
      {{0, 0, 100, 1}, 50, {0, 49, 100, 1}},
      {{0, 49, 100, 1}, 50, {0, 0, 100, 1}},
      {{0, 0, 100, 50}, 50, {0, 0, 100, 50}},
      {{7, 10, 3, 20}, 50, {7, 20, 3, 20}},
  };
  for (const Flip& f : flips) {
    // The new y is height - y - h, measured to the rectangle's lower edge: for y 10 and h 20 in a
    // height of 50 it is 50 - 10 - 20 = 20. x, w and h stay as they are.
    SDL_Rect got = toBottomUp(f.topDown, f.height);
    EXPECT_TRUE(SDL_RectEquals(&got, &f.bottomUp))
        << f.topDown.x << "," << f.topDown.y << " -> " << got.x << "," << got.y << " " << got.w << "x" << got.h;
  }
}

TEST(SubBufferPresent, WholeFramesAreCountedAgainAtANewSize) {
  // The first frame, a second, a resize, then the frames after it.
  struct Step {
    SDL_Point size;
    int shown;
  };
  // The third swap at one size leaves the count at 2, where it stops. A new size starts again at
  // 1, and so does going back to kSize, since only the last size is remembered.
  const Step steps[] = {{kSize, 1}, {kSize, 2}, {kSize, 2}, {{1000, 720}, 1}, {{1000, 720}, 2}, {kSize, 1}};
  int shown = 0;
  SDL_Point shownSize{};
  for (const Step& s : steps) {
    shown = wholeFramesAfterSwap(shown, shownSize, s.size);
    // The next call compares its size with that of the frame just shown.
    shownSize = s.size;
    EXPECT_EQ(shown, s.shown) << s.size.x << "x" << s.size.y;
  }
}

// Offscreen windows and plain surfaces have no X window: every frame is
// swapped whole, and nothing is copied.
class SubBufferPresentHeadless : public testing::HeadlessRender {};

TEST_F(SubBufferPresentHeadless, WithoutAnXWindowEveryFrameIsSwapped) {
  for (bool allowOpenGL : {true, false}) {
    window_.reset();
    open(64, 48, allowOpenGL);
    // A kind of renderer that does not open here is passed over, and the other is still tested.
    if (!window_) continue;
    SubBufferPresent present(window_->sdlWindow());
    EXPECT_FALSE(present.canCopy()) << window_->description();
    // Reports a whole frame at the very size asked about below, so a missing frame or a wrong size
    // is not what forces the swap there.
    present.swapped({64, 48});
    EXPECT_EQ(present.choose(kMascot, {64, 48}, true), PresentWay::Swap) << window_->description();
    present.copy(kMascot);  // nothing to copy with, and no crash
  }
  // A null window is accepted and simply cannot copy.
  SubBufferPresent none(nullptr);
  EXPECT_FALSE(none.canCopy());
}

}  // namespace
}  // namespace engine
