#pragma once
// The degree-to-radian factor the family routines share (their data gives angles in degrees).

namespace zyn {

inline constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace zyn
