/*
 * Stores the keys of a timeline and gives the interpolated values at a time. addKey grows the four
 * arrays in step, setCurve then changes how an existing key leads to the next, and evaluate picks
 * the segment and calls bezierValue where the curve is a Bezier.
 */
#include "engine/skeleton/curve.h"

#include <algorithm>

namespace engine {

void KeyedValues::addKey(double time, const double* values) {
  times_.push_back(time);
  values_.insert(values_.end(), values, values + stride_);
  kinds_.push_back(CurveKind::Linear);
  // Room for control points is set aside whatever the curve kind, so a key's block is found by its
  // index alone: with stride 2, key 3 starts at 24.
  bezier_.resize(bezier_.size() + 4 * static_cast<std::size_t>(stride_), 0.0);
}

void KeyedValues::setCurve(int key, CurveKind kind, const double* bezier) {
  if (key < 0 || key >= size()) return;
  if (kind == CurveKind::Bezier && !bezier) kind = CurveKind::Linear;
  kinds_[static_cast<std::size_t>(key)] = kind;
  if (kind == CurveKind::Bezier) {
    std::copy(bezier, bezier + 4 * stride_, bezier_.begin() + static_cast<std::ptrdiff_t>(4 * index(key)));
  }
}

bool KeyedValues::evaluate(double t, double* out) const {
  if (times_.empty() || t < times_.front()) return false;
  // The last key whose time is not after t.
  int key = static_cast<int>(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin()) - 1;
  int last = size() - 1;
  // The last key has no next one to lead to, so its values hold from there on.
  if (key >= last || kinds_[static_cast<std::size_t>(key)] == CurveKind::Stepped) {
    for (int i = 0; i < stride_; ++i) out[i] = value(key, i);
    return true;
  }
  double t0 = time(key), t1 = time(key + 1);
  double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
  for (int i = 0; i < stride_; ++i) {
    double v0 = value(key, i), v1 = value(key + 1, i);
    out[i] = kinds_[static_cast<std::size_t>(key)] == CurveKind::Bezier ? bezierValue(key, i, t) : v0 + (v1 - v0) * f;
  }
  return true;
}

// Solves the curve's x(s) = t for s by bisection (x is monotonic once the
// control times are kept inside the segment), then gives y(s).
double KeyedValues::bezierValue(int key, int i, double t) const {
  const double* c = &bezier_[4 * (index(key) + static_cast<std::size_t>(i))];
  double x0 = time(key), x3 = time(key + 1);
  double y0 = value(key, i), y3 = value(key + 1, i);
  double x1 = std::clamp(c[0], x0, x3), y1 = c[1];
  double x2 = std::clamp(c[2], x0, x3), y2 = c[3];
  auto cubic = [](double p0, double p1, double p2, double p3, double s) {
    double u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
  };
  double lo = 0, hi = 1;
  // Thirty halvings narrow s to about one part in a billion.
  for (int step = 0; step < 30; ++step) {
    double mid = (lo + hi) / 2;
    if (cubic(x0, x1, x2, x3, mid) < t) lo = mid;
    else hi = mid;
  }
  return cubic(y0, y1, y2, y3, (lo + hi) / 2);
}

}  // namespace engine
