#pragma once
// The surface-flag words of a ray hit: a static hit's material flags and a dynamic hit's body
// collision-material flags. The collision models carry no material words yet, so the least
// source answers 0 for both (no hit is flagged); a subsystem that knows the materials installs
// its source, and tests flag the hits they choose.
//
//   if (zyn::RayHitHasSurfaceFlag(hit, 512, 64)) ...   // rejected as a surface-flagged hit
//   FlagWalls fake;  zyn::ScopedService<zyn::RayHitSurfaces> use(zyn::RayHitSurfacesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct RayHit;

class RayHitSurfaces {
 public:
  virtual ~RayHitSurfaces() = default;
  /// The material flag word of a static hit.
  virtual uint32_t StaticFlags(const RayHit& hit) = 0;
  /// The collision-material flag word of a dynamic hit's body.
  virtual uint32_t DynamicFlags(const RayHit& hit) = 0;
};

ServiceSlot<RayHitSurfaces>& RayHitSurfacesSlot();

/// A static hit's flags AND `staticMask`, a dynamic hit's AND `dynamicMask`, is not zero; a
/// hit of neither kind is never flagged (alias RayHit::HasSurfaceFlag).
bool RayHitHasSurfaceFlag(const RayHit& hit, uint32_t staticMask, uint32_t dynamicMask);

/// The hit's material bits: a static hit's material flags, a dynamic hit's body flags; 0 for
/// a hit of neither kind.
uint32_t RayHitMaterialBits(const RayHit& hit);
/// The surface class of a hit: 1 when its material bits have any of 0x840, else 2 when any
/// of 0x204, else 0.
uint32_t GetHitSurfaceClass(const RayHit& hit);

}  // namespace zyn
