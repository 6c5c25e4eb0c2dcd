#pragma once
// The direct answer a broad phase must agree with: two boxes overlap when they overlap, or
// touch, on every axis.

#include "bfx/runtime/geometry/Box.h"

namespace test {

inline bool BoxesOverlap(const bfx::Box& a, const bfx::Box& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

}  // namespace test
