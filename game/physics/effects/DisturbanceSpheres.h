#pragma once
// The frame's list of spheres that disturb water surfaces: spawned particles and splashes give
// a radius, a water volume's own current a signed strength. At most 128 a frame; further ones
// are dropped. Main thread only; the water frame empties it before its volumes add theirs.
//
//   zyn::AddDisturbanceSphere(at, 12.0f);
//   for (const zyn::DisturbanceSphere& s : zyn::FrameDisturbanceSpheres()) ...
//   zyn::ClearDisturbanceSpheres();

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"

namespace zyn {

struct DisturbanceSphere {
  Vector3 centre;
  float radius;  ///< or a volume's signed push strength
};

inline constexpr uint32_t kMaxDisturbanceSpheres = 128;

/// False when the frame's list is full (the sphere is dropped).
bool AddDisturbanceSphere(const Vector3& centre, float radius);
std::span<const DisturbanceSphere> FrameDisturbanceSpheres();
void ClearDisturbanceSpheres();

}  // namespace zyn
