#pragma once
// How far an extrapolated dataset's fields may drift from what the receivers extrapolate
// before a sample goes out: a polynomial in the receiver's distance, capped at a maximum.
// The game gives it as three values a, b, c and a maximum m; the polynomial is the square
// (a + b·d + c·d²)², the cap m². Only a polynomial of degree 2 or more depends on the
// distance, and then every receiving station keeps a model of its own.
//
//   ExtrapolationTolerance tolerance;
//   tolerance.SetConstant(15.0f);                   // c0 = 225, degree 0
//   tolerance.Set(1.0f, 0.5f, 0.0f, 4.0f);          // degree 2, at most 16
//   float allowed = tolerance.Evaluate(distance);   // -1: the default distance

#include <algorithm>
#include <array>
#include <cstdint>

namespace Corvane {

class ExtrapolationTolerance {
 public:
  static constexpr uint32_t kCoefficients = 5;
  /// The distance that stands for "none given": the default distance replaces it.
  static constexpr float kNoDistance = -1.0f;
  /// The maximum that stands for "no cap".
  static constexpr float kNoMaximum = -1.0f;

  /// The coefficients of (a + b·d + c·d²)², the degree of the highest one not 0, and m²
  /// as the cap (none for -1).
  void Set(float a, float b, float c, float maximum);
  /// A tolerance that does not depend on the distance: (a, 0, 0, no cap).
  void SetConstant(float a) { Set(a, 0.0f, 0.0f, kNoMaximum); }

  /// The polynomial at `distance` (-1: the default distance), capped at the maximum. Every
  /// station an update pass judges asks it: it is inline.
  float Evaluate(float distance) const { return distance == kNoDistance ? atDefault_ : EvaluateAt(distance); }
  /// True from degree 2: the receivers are judged one by one, each against its own model.
  bool DependsOnDistance() const { return degree_ >= kDistanceDegree; }

  float GetCoefficient(uint32_t index) const { return index < kCoefficients ? coefficients_[index] : 0.0f; }
  int32_t GetDegree() const { return degree_; }
  float GetMaximum() const { return maximum_; }
  float GetDefaultDistance() const { return defaultDistance_; }

 private:
  static constexpr int32_t kDistanceDegree = 2;

  float EvaluateAt(float d) const {
    // Horner's rule from the degree down.
    float value = 0.0f;
    for (int32_t index = degree_; index >= 0; --index) value = value * d + coefficients_[index];
    return maximum_ == kNoMaximum ? value : std::min(value, maximum_);
  }

  std::array<float, kCoefficients> coefficients_{};
  float defaultDistance_ = 0.0f;
  int32_t degree_ = 0;
  float maximum_ = kNoMaximum;
  // The value at the default distance, kept by Set: every global decision asks it.
  float atDefault_ = 0.0f;
};

/// How often an extrapolated dataset may and must go out, in session-time milliseconds:
/// never sooner than the shortest interval after the last sample (0 or less: any time), and
/// a keep-alive once the longest has passed (0 or less: never).
struct ExtrapolationSendPolicy {
  int64_t longestMs = 2000;
  int64_t shortestMs = 150;
};

}  // namespace Corvane
