/*
 * Records a frame as a flat list of items, each with a content hash and the pixels it can touch,
 * then compares two lists to find what must be drawn again. Triangles share one vertex and one
 * index array; a masked section keeps its items in the same list but folds their hashes into the
 * mask's item. damageBetween therefore needs only the top-level items, and collects the bounds of
 * those that differ in a DamageRegion, which merges them into few rectangles. The output must be
 * set before recording, because bounds are cut to it as items are added.
 */
#include "engine/render/drawlist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/display/mask.h"
#include "engine/render/sdltexture.h"

namespace engine {
namespace {

// A fast 64-bit hash of bytes, eight at a time.
class Hasher {
 public:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      // Copying avoids a misaligned read, as the data need not start on an 8-byte boundary.
      std::memcpy(&w, p, 8);
      word(w);
    }
    // Starts from the number of bytes left, so one trailing zero byte (256) differs from none (0).
    // At most 7 bytes follow, which leaves the count in the top byte.
    std::uint64_t tail = n;
    for (std::size_t i = 0; i < n; ++i) tail = (tail << 8) | p[i];
    word(tail);
  }
  // Hashes the raw bytes, so T must have no padding: its contents could differ between equal
  // values.
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void word(std::uint64_t w) {
    // Mixing in the running state makes the order of words count; the shift below brings high bits
    // back down.
    h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  std::uint64_t result() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Both rectangles should be non-empty: an empty one at 0, 0 would still stretch the result to the
// origin.
SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Widened before multiplying, so large rectangles do not overflow int.
long long areaOf(const SDL_Rect& r) { return isEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

// Pixels a point set can reach: whole pixels around it, one more each side
// for rounding on the way to the rasteriser, cut to the clip and output.
SDL_Rect pixelBounds(float x0, float y0, float x1, float y1, const SDL_Rect* clip, const SDL_Rect& output) {
  if (!(x0 <= x1) || !(y0 <= y1)) return {0, 0, 0, 0};  // also catches NaN
  // Converting a float outside int's range is undefined, so far-off coordinates are clamped first.
  const float lo = -1e6f, hi = 1e6f;
  // For x from 10.2 to 19.5 this gives 9 and the right edge 21, a width of 12.
  int ix0 = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1;
  int iy0 = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1;
  int ix1 = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1;
  int iy1 = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1;
  SDL_Rect r = intersection({ix0, iy0, ix1 - ix0, iy1 - iy0}, output);
  return clip ? intersection(r, *clip) : r;
}

// The rectangle of pixels whose centres an axis-aligned quad of two
// triangles covers whole; empty for any other geometry.
SDL_Rect coveredRect(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
  if (v.size() != 4 || idx.size() != 6) return {0, 0, 0, 0};
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  // Every vertex must sit on a corner of the bounding box, which turns away rotated and skewed
  // quads.
  for (const SDL_Vertex& p : v) {
    bool cornerX = p.position.x == x0 || p.position.x == x1, cornerY = p.position.y == y0 || p.position.y == y1;
    if (!cornerX || !cornerY) return {0, 0, 0, 0};
  }
  double covered = 0;
  for (std::size_t t = 0; t < 6; t += 3) {
    for (std::size_t k = t; k < t + 3; ++k) {
      if (idx[k] < 0 || idx[k] > 3) return {0, 0, 0, 0};
    }
    const SDL_FPoint a = v[static_cast<std::size_t>(idx[t])].position, b = v[static_cast<std::size_t>(idx[t + 1])].position,
                     c = v[static_cast<std::size_t>(idx[t + 2])].position;
    // Half the cross product is a triangle's area. A 10 by 4 quad gives 20 twice, matching the
    // box's 40; with one triangle collapsed the sum is 20 and the quad is turned down.
    covered += std::abs((static_cast<double>(b.x) - a.x) * (c.y - a.y) - (static_cast<double>(c.x) - a.x) * (b.y - a.y)) / 2;
  }
  double whole = (static_cast<double>(x1) - x0) * (static_cast<double>(y1) - y0);
  if (whole <= 0 || std::abs(covered - whole) > 1e-3 * whole) return {0, 0, 0, 0};
  if (std::abs(x0) > 1e6f || std::abs(x1) > 1e6f || std::abs(y0) > 1e6f || std::abs(y1) > 1e6f) return {0, 0, 0, 0};
  // Pixel c is covered when its centre c + 0.5 lies inside.
  int ix0 = static_cast<int>(std::ceil(x0)), iy0 = static_cast<int>(std::ceil(y0));
  // Rounds inwards, the reverse of pixelBounds: x from 10.2 to 19.5 yields pixels 11 to 18, so
  // partly covered edge pixels are not claimed.
  int ix1 = static_cast<int>(std::floor(x1)), iy1 = static_cast<int>(std::floor(y1));
  if (ix1 <= ix0 || iy1 <= iy0) return {0, 0, 0, 0};
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

void hashClip(Hasher& h, const SDL_Rect* clip) {
  // The leading flag keeps "no clip" apart from a clip whose fields are all zero.
  h.word(clip ? 1 : 0);
  if (clip) h.value(*clip);
}

// Which entries of a sequence lie on one longest increasing run of it.
std::vector<bool> onLongestIncreasingRun(const std::vector<std::uint32_t>& seq) {
  // tails[k] is the index of the smallest value that ends a run of k + 1 entries, and prev links
  // each entry to the one before it in its run. For 2, 0, 1 the marked entries are 0 and 1.
  std::vector<std::size_t> tails, prev(seq.size(), std::numeric_limits<std::size_t>::max());
  for (std::size_t i = 0; i < seq.size(); ++i) {
    auto it = std::lower_bound(tails.begin(), tails.end(), seq[i],
                               [&seq](std::size_t k, std::uint32_t v) { return seq[k] < v; });
    if (it != tails.begin()) prev[i] = *(it - 1);
    if (it == tails.end()) tails.push_back(i);
    else *it = i;
  }
  std::vector<bool> on(seq.size(), false);
  if (tails.empty()) return on;
  // Links lead from the end of the run back to its start, where prev still holds the maximum
  // value.
  for (std::size_t k = tails.back(); k != std::numeric_limits<std::size_t>::max(); k = prev[k]) on[k] = true;
  return on;
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
  // Strict comparisons: rectangles that only share an edge do not overlap.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// The output size survives, so a list can be recorded again without setting it anew.
void DrawList::clear() {
  items_.clear();
  vertices_.clear();
  indices_.clear();
  openMasks_.clear();
  topLevel_.clear();
  covers_.clear();
}

void DrawList::addTriangles(const SdlTexture* texture, bool textureOpaque, const std::vector<SDL_Vertex>& v,
                            const std::vector<int>& idx, BlendMode blend, const SDL_Rect* clip) {
  if (v.empty() || idx.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Triangles;
  item.texture = texture;
  item.blend = blend;
  item.clipped = clip != nullptr;
  if (clip) item.clip = *clip;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  bool fullAlpha = true;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
    fullAlpha = fullAlpha && p.color.a == 255;
  }
  item.bounds = pixelBounds(x0, y0, x1, y1, clip, output_);
  // Dropped before it is hashed, so changes wholly outside the output or clip cause no damage.
  if (isEmpty(item.bounds)) return;  // nothing of it can show
  item.opaque = blend == BlendMode::Normal && fullAlpha && (!texture || textureOpaque);
  if (item.opaque) {
    SDL_Rect cover = coveredRect(v, idx);
    item.coverRect = clip ? intersection(cover, *clip) : cover;
  }
  Hasher h;
  // The serial identifies the texture rather than its address, which a later texture could reuse.
  h.word(texture ? texture->serial() : 0);
  h.word(static_cast<std::uint64_t>(blend));
  hashClip(h, clip);
  h.bytes(v.data(), v.size() * sizeof(SDL_Vertex));
  h.bytes(idx.data(), idx.size() * sizeof(int));
  item.hash = h.result();
  item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  item.vertexCount = static_cast<std::uint32_t>(v.size());
  // Indices are copied unchanged and stay relative to the item's first vertex; whoever draws from
  // the shared array must add firstVertex.
  item.firstIndex = static_cast<std::uint32_t>(indices_.size());
  item.indexCount = static_cast<std::uint32_t>(idx.size());
  vertices_.insert(vertices_.end(), v.begin(), v.end());
  indices_.insert(indices_.end(), idx.begin(), idx.end());
  // Both lists store the index the item is about to get, so this has to precede the push. Items
  // inside a mask are left out, since the mask may hide part of what they fill.
  if (openMasks_.empty()) {
    topLevel_.push_back(static_cast<std::uint32_t>(items_.size()));
    if (item.opaque && !isEmpty(item.coverRect)) covers_.push_back(static_cast<std::uint32_t>(items_.size()));
  }
  items_.push_back(item);
}

void DrawList::beginMask(const MaskImage& mask, const SDL_FPoint (&quad)[4], const SDL_Rect* clip) {
  DrawItem item;
  item.kind = DrawItem::Kind::Mask;
  // Only the address is kept; the mask must outlive the section, as endMask reads its path.
  item.mask = &mask;
  item.clipped = clip != nullptr;
  if (clip) item.clip = *clip;
  float x0 = quad[0].x, x1 = x0, y0 = quad[0].y, y1 = y0;
  for (int i = 0; i < 4; ++i) {
    item.quad[i] = quad[i];
    x0 = std::min(x0, quad[i].x);
    x1 = std::max(x1, quad[i].x);
    y0 = std::min(y0, quad[i].y);
    y1 = std::max(y1, quad[i].y);
  }
  item.bounds = pixelBounds(x0, y0, x1, y1, clip, output_);
  if (openMasks_.empty()) topLevel_.push_back(static_cast<std::uint32_t>(items_.size()));
  // Recorded even when its bounds are empty, unlike triangles, because endMask needs an item to
  // close. The stack lets masks nest.
  openMasks_.push_back(static_cast<std::uint32_t>(items_.size()));
  items_.push_back(item);
}

void DrawList::endMask(BlendMode blend) {
  // An endMask without an open section is ignored.
  if (openMasks_.empty()) return;
  std::uint32_t at = openMasks_.back();
  openMasks_.pop_back();
  DrawItem& item = items_[at];
  item.blend = blend;
  // A mask at index 3 with two items inside gets end 6, so its contents are items 4 and 5.
  item.end = static_cast<std::uint32_t>(items_.size());
  Hasher h;
  h.word(0x6D61736Bull);  // never equal to a triangle item's start
  const std::string& path = item.mask->path();
  h.bytes(path.data(), path.size());
  h.value(item.quad);
  h.word(static_cast<std::uint64_t>(blend));
  hashClip(h, item.clipped ? &item.clip : nullptr);
  // A change to one inner item alters the mask's hash, and the whole mask then counts as changed.
  // Nested masks were closed earlier, so their hashes are already final.
  for (std::uint32_t i = at + 1; i < item.end; ++i) h.word(items_[i].hash);
  item.hash = h.result();
}

std::vector<SDL_Rect> damageBetween(const DrawList& before, const DrawList& now) {
  DamageRegion damage;
  // Bounds cut to different outputs cannot be compared, so the whole new output is damaged.
  if (before.output().w != now.output().w || before.output().h != now.output().h) {
    damage.add(now.output());
    return damage.rects();
  }
  // A view of the top-level items only. It holds references, so both lists must stay alive and
  // unchanged meanwhile.
  struct Items {
    const std::vector<std::uint32_t>& order;
    const std::vector<DrawItem>& items;
    std::size_t size() const { return order.size(); }
    const DrawItem* operator[](std::size_t i) const { return &items[order[i]]; }
  };
  const Items a{before.topLevel(), before.items()}, b{now.topLevel(), now.items()};
  // The same items at both ends pair off in order; the middle pairs items
  // of equal content, the earlier ones first.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head]->hash == b[head]->hash) ++head;
  // Limited to what the head left over, so no item is paired twice. Going from A B C to A X B C
  // gives head 1 and tail 2, and only X remains to be examined.
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail]->hash == b[b.size() - 1 - tail]->hash) {
    ++tail;
  }
  const std::size_t aEnd = a.size() - tail, bEnd = b.size() - tail;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> waiting;
  // Filled from the back, so that back() below hands out the earliest old item with that hash.
  for (std::size_t i = aEnd; i-- > head;) waiting[a[i]->hash].push_back(static_cast<std::uint32_t>(i));
  std::vector<bool> matchedOld(a.size(), false);
  std::vector<std::uint32_t> pairedOld;
  std::vector<std::size_t> pairedNew;
  for (std::size_t j = head; j < bEnd; ++j) {
    auto it = waiting.find(b[j]->hash);
    // Also reached when copies run out: with two equal items before and three now, the third is
    // damage.
    if (it == waiting.end() || it->second.empty()) {
      damage.add(b[j]->bounds);
      continue;
    }
    std::uint32_t i = it->second.back();
    it->second.pop_back();
    matchedOld[i] = true;
    pairedOld.push_back(i);
    pairedNew.push_back(j);
  }
  for (std::size_t i = head; i < aEnd; ++i) {
    // Old items without a partner have gone, and what lay beneath them must show again.
    if (!matchedOld[i]) damage.add(a[i]->bounds);
  }
  // Pairs whose order against the others changed are drawn again too.
  std::vector<bool> kept = onLongestIncreasingRun(pairedOld);
  // pairedOld lists old positions in the new order, so an increasing run kept its order. From A B
  // C to C A B it is 2, 0, 1: A and B stay, and only C is redrawn.
  for (std::size_t k = 0; k < pairedOld.size(); ++k) {
    if (kept[k]) continue;
    damage.add(a[pairedOld[k]]->bounds);
    damage.add(b[pairedNew[k]]->bounds);
  }
  return damage.rects();
}

void DamageRegion::add(const SDL_Rect& r) {
  if (isEmpty(r)) return;
  SDL_Rect grown = r;
  // Each merge grows the piece, which may then meet rectangles it did not:
  // the search starts again until it meets none.
  for (std::size_t i = 0; i < rects_.size();) {
    if (!overlap(rects_[i], grown)) {
      ++i;
      continue;
    }
    grown = unionOf(rects_[i], grown);
    rects_[i] = rects_.back();  // the order of rectangles apart does not matter
    rects_.pop_back();
    i = 0;
  }
  rects_.push_back(grown);
  // Merging down now and then keeps the passes over the set short.
  if (rects_.size() > 2 * kMaxRects) reduce();
}

const std::vector<SDL_Rect>& DamageRegion::rects() {
  if (rects_.size() > kMaxRects) reduce();
  return rects_;
}

void DamageRegion::reduce() {
  // The two whose union wastes least merge, until few enough are left.
  // Each rectangle keeps its best partner, looked for again only when that
  // partner changes, so a merge costs about one pass and not one a
  // rectangle.
  const std::size_t n = rects_.size();
  auto waste = [this](std::size_t i, std::size_t j) {
    // Pixels in the union that neither rectangle has: 10 by 10 squares at x 0 and x 20 have a
    // union of 300 and waste 100.
    return areaOf(unionOf(rects_[i], rects_[j])) - areaOf(rects_[i]) - areaOf(rects_[j]);
  };
  struct Best {
    std::size_t partner = 0;
    long long waste = std::numeric_limits<long long>::max();
  };
  // Merged rectangles are only marked dead until the end, so the indices held in best stay valid.
  std::vector<char> alive(n, 1);
  std::vector<Best> best(n);
  auto findBest = [&](std::size_t i) {
    best[i] = Best{};
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i || !alive[j]) continue;
      const long long w = waste(i, j);
      if (w < best[i].waste) best[i] = {j, w};
    }
  };
  for (std::size_t i = 0; i < n; ++i) findBest(i);
  for (std::size_t count = n; count > kMaxRects;) {
    // n means none chosen yet. More than kMaxRects are alive here, so the one chosen has a living
    // partner.
    std::size_t a = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (alive[i] && (a == n || best[i].waste < best[a].waste)) a = i;
    }
    SDL_Rect u = unionOf(rects_[a], rects_[best[a].partner]);
    alive[best[a].partner] = 0;
    --count;
    // The union can meet others, which then join it: the set stays apart.
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t k = 0; k < n; ++k) {
        // Each rectangle taken in lowers count too, so the set may end up below kMaxRects.
        if (k == a || !alive[k] || !overlap(rects_[k], u)) continue;
        u = unionOf(rects_[k], u);
        alive[k] = 0;
        --count;
        grew = true;
      }
    }
    rects_[a] = u;
    for (std::size_t i = 0; i < n; ++i) {
      if (!alive[i]) continue;
      // Search anew when the rectangle is the union itself, or when its partner has grown or died.
      // Others need only compare their best with the new union.
      if (i == a || best[i].partner == a || !alive[best[i].partner]) {
        findBest(i);
      } else if (const long long w = waste(i, a); w < best[i].waste) {
        best[i] = {a, w};
      }
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // kept never passes i, so no rectangle is overwritten before it has been moved.
    if (alive[i]) rects_[kept++] = rects_[i];
  }
  rects_.resize(kept);
}

long long DamageRegion::area() {
  long long total = 0;
  // The rectangles are apart, so no pixel is counted twice; rects() may merge first, and the sum
  // is that of the merged set.
  for (const SDL_Rect& r : rects()) total += areaOf(r);
  return total;
}

}  // namespace engine
