#pragma once
// The frame's list of displacement pairs the renderer bends foliage and surfaces around: two
// spheres joined into a capsule, each {centre, radius}. Characters add theirs during their
// update; the display frame empties the list as it begins. At most kMaxDisplacementPairs a
// frame; later ones are dropped. Main thread only.
//
//   zyn::AddDisplacementPair(hip, 12.0f, knee, 9.0f);
//   for (const zyn::DisplacementPair& pair : zyn::FrameDisplacementPairs()) ...
//   zyn::ClearDisplacementPairs();

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"

namespace zyn {

struct DisplacementPair {
  Vector3 first;
  float firstRadius;
  Vector3 second;
  float secondRadius;
};

inline constexpr uint32_t kMaxDisplacementPairs = 150;

/// False when the frame's list is full (the pair is dropped).
bool AddDisplacementPair(const Vector3& first, float firstRadius, const Vector3& second, float secondRadius);
std::span<const DisplacementPair> FrameDisplacementPairs();
void ClearDisplacementPairs();

}  // namespace zyn
