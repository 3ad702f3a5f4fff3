#pragma once
// Keyed values of an animation timeline: a time per key, `stride` values
// per key, and the curve that leads from each key to the next (linear,
// stepped, or a cubic Bezier per value with its control points in absolute
// time and value units).
#include <vector>

namespace engine {

enum class CurveKind { Linear, Stepped, Bezier };

class KeyedValues {
 public:
  explicit KeyedValues(int stride = 1) : stride_(stride) {}

  int stride() const { return stride_; }
  int size() const { return static_cast<int>(times_.size()); }
  bool empty() const { return times_.empty(); }
  double time(int key) const { return times_[static_cast<std::size_t>(key)]; }
  double value(int key, int i) const { return values_[index(key) + static_cast<std::size_t>(i)]; }
  double lastTime() const { return times_.empty() ? 0 : times_.back(); }

  // Keys must come in time order; `values` holds `stride` numbers.
  void addKey(double time, const double* values);
  // The curve from `key` to the next; `bezier` holds cx1, cy1, cx2, cy2 for
  // each value.
  void setCurve(int key, CurveKind kind, const double* bezier = nullptr);
  CurveKind curve(int key) const { return kinds_[static_cast<std::size_t>(key)]; }

  // The values at time t into out[stride]; false before the first key.
  bool evaluate(double t, double* out) const;

 private:
  std::size_t index(int key) const { return static_cast<std::size_t>(key) * static_cast<std::size_t>(stride_); }
  double bezierValue(int key, int i, double t) const;

  int stride_;
  std::vector<double> times_;
  std::vector<double> values_;
  std::vector<CurveKind> kinds_;
  std::vector<double> bezier_;  // 4 per value per key
};

}  // namespace engine
