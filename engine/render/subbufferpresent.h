#pragma once
// Showing a frame in a window by what changed on it. Swapping buffers puts
// the whole window on the screen, which without a GPU under X is a
// full-window image sent to the server every frame something moves.
// GLX_MESA_copy_sub_buffer copies chosen rectangles of the back buffer to
// the window instead, and leaves the back buffer as it is. Where the
// extension, GLX or X11 is missing (Wayland, EGL, other drivers, the
// software renderer), or where what the window shows cannot be trusted (no
// whole frame shown yet, an expose, a resize or fullscreen change), the
// whole buffer is swapped as before.
#include <SDL.h>

#include <vector>

namespace engine {

enum class PresentWay { Swap, CopyRects };

// Whole frames swapped at a size before rectangles are copied: a driver may
// learn of a new window size only at a swap, so the first frame after a
// change can be drawn into a buffer of the old size and show wrong.
constexpr int kWholeFramesBeforeCopies = 2;

// All that decides how a frame is shown; pure, so it is checked without a
// display.
struct PresentCase {
  bool canCopy = false;       // the window has the extension
  int wholeShown = 0;         // whole frames swapped since the window was last uncovered
  SDL_Point shownSize{};      // the size of the last of them
  SDL_Point pictureSize{};    // the frame's picture, in pixels
  SDL_Point drawableSize{};   // the window's GL drawable, in pixels
  bool oneToOne = true;       // the renderer draws picture pixels to window pixels unscaled
  // The back buffer is the retained picture: a swap would leave it
  // undefined, so a change of the whole picture is copied too.
  bool backBufferIsPicture = false;
  const std::vector<SDL_Rect>* damage = nullptr;  // what changed, picture pixels, top-down
};
PresentWay choosePresent(const PresentCase& c);
// The count of whole frames shown once one more of size is swapped, after
// shown of shownSize; it starts again at a new size.
int wholeFramesAfterSwap(int shown, SDL_Point shownSize, SDL_Point size);

// The damage clipped to a w x h picture, empty rectangles dropped.
std::vector<SDL_Rect> clipToPicture(const std::vector<SDL_Rect>& damage, int w, int h);
// r (top-down) in GL window coordinates, which count y from the bottom of a
// drawable drawableHeight pixels high.
SDL_Rect toBottomUp(const SDL_Rect& r, int drawableHeight);

class SubBufferPresent {
 public:
  // Looks for the extension behind window's current GL context; without
  // one, choose() always answers Swap.
  explicit SubBufferPresent(SDL_Window* window);

  bool canCopy() const { return copy_ != nullptr; }
  // What the window shows was lost or resized: the next frame is swapped.
  void invalidate() { wholeShown_ = 0; }
  PresentWay choose(const std::vector<SDL_Rect>& damage, SDL_Point pictureSize, bool oneToOne,
                    bool backBufferIsPicture = false) const;
  // A whole frame of this size was swapped onto the window.
  void swapped(SDL_Point size);
  // Whether the window is known to show the whole of the last frame; until
  // it is, frames are to be swapped whole even when nothing changes.
  bool settled() const { return wholeShown_ >= kWholeFramesBeforeCopies; }
  // Shows rects (picture pixels, top-down, already drawn to the back
  // buffer) on the window.
  void copy(const std::vector<SDL_Rect>& rects);

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  SDL_Window* window_;
  CopySubBuffer copy_ = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  int wholeShown_ = 0;
  SDL_Point shownSize_{};
};

}  // namespace engine
