#pragma once
// The follow cameras' sweep that may stand beyond thin obstacles: a sphere sweep from the
// pivot towards the wanted camera point that, on a hit, looks for where the obstacle ends
// (through the mesh's or the primitive's segment intersections) and continues from there;
// the camera stands beyond the obstacle when the way out lies within reach.
//
//   zyn::Vector3 camera = wanted;
//   bool hit = zyn::SweepSpherePassThrough(&camera, pivot, wanted, radius, &sphere, player);

#include "engine/core/math/Vector.h"

namespace zyn {

class GeomSphere;
class Instance;

/// The cast flags of the first sweep and of the passes through.
inline constexpr uint32_t kPassThroughFirstFlags = 0xF52459A1;
inline constexpr uint32_t kPassThroughLoopFlags = 0xF5245991;
/// Passes through obstacles at most.
inline constexpr int32_t kPassThroughPasses = 10;

/// *out is pre-loaded with the wanted point. Answers true with *out where the camera may
/// stand when a cast hit; false (out untouched) when nothing was hit or the direction is 1
/// or shorter or cannot be normalised.
bool SweepSpherePassThrough(Vector3* out, const Vector3& from, const Vector3& to, float radius,
                            const GeomSphere* sphere, Instance* ignore);

}  // namespace zyn
