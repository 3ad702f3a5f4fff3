/*
 * Decides for each frame whether the window is shown by a buffer swap or by copying rectangles,
 * and does the copying. The constructor looks up the GLX entry points once; when a check fails,
 * copy_ stays null and choose() answers Swap. choose() gathers the current state into a
 * PresentCase and leaves the decision to choosePresent(). swapped() has to be told of each whole
 * frame swapped, since its count and size are what later allow CopyRects.
 */
#include "engine/render/subbufferpresent.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Render";
constexpr const char* kExtension = "GLX_MESA_copy_sub_buffer";

bool sameSize(SDL_Point a, SDL_Point b) { return a.x == b.x && a.y == b.y; }

bool coversWhole(const SDL_Rect& r, SDL_Point size) {
  return r.x <= 0 && r.y <= 0 && r.x + r.w >= size.x && r.y + r.h >= size.y;
}

// Whether the space-separated list names ext exactly (not as a prefix).
bool listsExtension(const char* list, const char* ext) {
  const std::size_t n = std::strlen(ext);
  // A hit inside a longer name is passed over and the search goes on behind it: for "GLX_a" in
  // "GLX_a_b GLX_a" the first hit ends at '_' and the second one counts. A null list gives false.
  for (const char* p = list; p && (p = std::strstr(p, ext)) != nullptr; p += n) {
    bool starts = p == list || p[-1] == ' ';
    bool ends = p[n] == '\0' || p[n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

PresentWay choosePresent(const PresentCase& c) {
  // The null test on damage has to come before the loop below, which dereferences it.
  if (!c.canCopy || c.wholeShown < kWholeFramesBeforeCopies || !c.oneToOne || !c.damage) return PresentWay::Swap;
  // The window must show a whole frame of the size drawn now, pixel for
  // pixel, for the rest of it to stay right.
  if (!sameSize(c.shownSize, c.pictureSize) || !sameSize(c.drawableSize, c.pictureSize)) return PresentWay::Swap;
  // Two sizes of 0 x 0 are equal and pass the test above, so an empty picture is caught here.
  if (c.pictureSize.x <= 0 || c.pictureSize.y <= 0) return PresentWay::Swap;
  bool any = false;
  for (const SDL_Rect& r : *c.damage) {
    // A swap puts the same pixels, unless the back buffer must be kept.
    if (coversWhole(r, c.pictureSize) && !c.backBufferIsPicture) return PresentWay::Swap;
    any = any || (r.w > 0 && r.h > 0);
  }
  return any ? PresentWay::CopyRects : PresentWay::Swap;
}

int wholeFramesAfterSwap(int shown, SDL_Point shownSize, SDL_Point size) {
  // The swap at a new size counts itself, hence 1 and not 0: after a resize the count runs 1, 2
  // and then stays at the cap.
  return sameSize(size, shownSize) ? std::min(shown + 1, kWholeFramesBeforeCopies) : 1;
}

std::vector<SDL_Rect> clipToPicture(const std::vector<SDL_Rect>& damage, int w, int h) {
  const SDL_Rect picture{0, 0, w, h};
  std::vector<SDL_Rect> out;
  out.reserve(damage.size());
  for (const SDL_Rect& r : damage) {
    SDL_Rect shown{};
    // The intersection is false when nothing overlaps; a 10 x 10 rectangle at (-4, 0) is kept as 6
    // x 10 at (0, 0).
    if (SDL_IntersectRect(&r, &picture, &shown)) out.push_back(shown);
  }
  return out;
}

// The result's y is the rectangle's lower edge: y 10 and height 20 in a drawable 100 high give 70.
SDL_Rect toBottomUp(const SDL_Rect& r, int drawableHeight) { return {r.x, drawableHeight - r.y - r.h, r.w, r.h}; }

SubBufferPresent::SubBufferPresent(SDL_Window* window) : window_(window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) || !SDL_GL_GetCurrentContext()) return;
  SDL_SysWMinfo info;
  // SDL reads the version before filling the rest, and the call fails without it.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Under X, SDL's context may still come from EGL rather than GLX; then
  // no GLX context is current and the copy cannot be used.
  using CurrentContext = void* (*)();
  using QueryExtensions = const char* (*)(Display*, int);
  auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (!current || !query || !current()) return;
  Display* display = info.info.x11.display;
  // GLX may return a pointer even for a function the driver lacks, so the extension list decides
  // and not the lookup below.
  if (!listsExtension(query(display, DefaultScreen(display)), kExtension)) {
    log::info(kTag, std::string("no ") + kExtension + ": every frame is shown whole");
    return;
  }
  copy_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  display_ = display;
  drawable_ = info.info.x11.window;
  if (copy_) log::info(kTag, "frames are shown by the rectangles that changed");
#endif
}

PresentWay SubBufferPresent::choose(const std::vector<SDL_Rect>& damage, SDL_Point pictureSize, bool oneToOne,
                                    bool backBufferIsPicture) const {
  PresentCase c;
  c.canCopy = canCopy();
  c.wholeShown = wholeShown_;
  c.shownSize = shownSize_;
  c.pictureSize = pictureSize;
  // Without a window the drawable stays 0 x 0, which matches no picture that has pixels, so the
  // answer is Swap.
  if (window_) SDL_GL_GetDrawableSize(window_, &c.drawableSize.x, &c.drawableSize.y);
  c.oneToOne = oneToOne;
  c.backBufferIsPicture = backBufferIsPicture;
  c.damage = &damage;
  return choosePresent(c);
}

void SubBufferPresent::swapped(SDL_Point size) {
  // The count compares against the previous size, so it must be updated before shownSize_ is
  // overwritten.
  wholeShown_ = wholeFramesAfterSwap(wholeShown_, shownSize_, size);
  shownSize_ = size;
}

void SubBufferPresent::copy(const std::vector<SDL_Rect>& rects) {
  if (!copy_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  for (const SDL_Rect& r : rects) {
    const SDL_Rect gl = toBottomUp(r, h);
    copy_(display_, drawable_, gl.x, gl.y, gl.w, gl.h);
  }
}

}  // namespace engine
