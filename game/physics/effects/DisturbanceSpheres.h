#pragma once
// The frame's list of spheres that disturb water surfaces (spawned particles, splashes). At
// most 128 a frame; further ones are dropped. Main thread only.
//
//   zyn::AddDisturbanceSphere(at, 12.0f);
//   for (const zyn::DisturbanceSphere& s : zyn::FrameDisturbanceSpheres()) ...
//   zyn::ClearDisturbanceSpheres();                 // each frame's end

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"

namespace zyn {

struct DisturbanceSphere {
  Vector3 centre;
  float radius;
};

inline constexpr uint32_t kMaxDisturbanceSpheres = 128;

/// False when the frame's list is full (the sphere is dropped).
bool AddDisturbanceSphere(const Vector3& centre, float radius);
std::span<const DisturbanceSphere> FrameDisturbanceSpheres();
void ClearDisturbanceSpheres();

}  // namespace zyn
