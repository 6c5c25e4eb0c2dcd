#pragma once
// The frame's water surface disturbances: points where the surface is pushed, with a signed
// strength, queued for the surface drawing. A full queue drops later ones.
//
//   zyn::AddSurfaceDisturbance(point, -5.0f * strength);
//   for (const zyn::SurfaceDisturbance& d : zyn::SurfaceDisturbances()) ...
//   zyn::ClearSurfaceDisturbances();

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"

namespace zyn {

struct SurfaceDisturbance {
  float x;
  float y;
  float z;
  float strength;
};

inline constexpr uint32_t kMaxSurfaceDisturbances = 128;

/// Appends {point, strength}; false (nothing queued) when the queue is full.
bool AddSurfaceDisturbance(const Vector3& point, float strength);
std::span<const SurfaceDisturbance> SurfaceDisturbances();
void ClearSurfaceDisturbances();

}  // namespace zyn
