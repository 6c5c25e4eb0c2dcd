#pragma once
// What the area cutter's operations and the obstacle driver answer.
//
//   if (cutter.CutObstacle(shape) == bfx::kCutRefused) ... retry from a nudged position ...

#include <cstdint>

namespace bfx {

inline constexpr int32_t kCutDone = 0;
/// The geometry refused the operation; a nudged retry may succeed.
inline constexpr int32_t kCutRefused = 1;
inline constexpr int32_t kCutFailed = 2;

}  // namespace bfx
