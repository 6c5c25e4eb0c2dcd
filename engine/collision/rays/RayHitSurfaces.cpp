/*
 * Answers questions about the surface of a ray hit by passing it to the RayHitSurfaces service in
 * the slot, by static or dynamic kind. A hit of neither kind never reaches the service and gives
 * false or 0.
 */
#include "engine/collision/rays/RayHitSurfaces.h"

#include "engine/collision/rays/RayHit.h"

namespace zyn {

namespace {

// The slot's starting service: with no flags for any hit, every mask test fails and the surface
// class is 0.
class LeastRayHitSurfaces final : public RayHitSurfaces {
 public:
  uint32_t StaticFlags(const RayHit&) override { return 0; }
  uint32_t DynamicFlags(const RayHit&) override { return 0; }
};

}  // namespace

ServiceSlot<RayHitSurfaces>& RayHitSurfacesSlot() {
  // Declared before the slot, so it is built first and destroyed after it.
  static LeastRayHitSurfaces least;
  static ServiceSlot<RayHitSurfaces> slot(least);
  return slot;
}

bool RayHitHasSurfaceFlag(const RayHit& hit, uint32_t staticMask, uint32_t dynamicMask) {
  RayHitSurfaces& surfaces = RayHitSurfacesSlot().Get();
  if (hit.kind == kRayHitStatic) return (surfaces.StaticFlags(hit) & staticMask) != 0;
  if (hit.kind == kRayHitDynamic) return (surfaces.DynamicFlags(hit) & dynamicMask) != 0;
  return false;
}

uint32_t RayHitMaterialBits(const RayHit& hit) {
  RayHitSurfaces& surfaces = RayHitSurfacesSlot().Get();
  if (hit.kind == kRayHitStatic) return surfaces.StaticFlags(hit);
  if (hit.kind == kRayHitDynamic) return surfaces.DynamicFlags(hit);
  return 0;
}

uint32_t GetHitSurfaceClass(const RayHit& hit) {
  // The first class is the world's bit 0x40 or a body's 0x800, the second 0x4 or 0x200.
  constexpr uint32_t kFirstClassBits = 0x840;
  constexpr uint32_t kSecondClassBits = 0x204;
  const uint32_t bits = RayHitMaterialBits(hit);
  // The first class wins when both match: 0x44 gives 1, 0x200 alone gives 2. The masks are applied
  // without regard to the hit's kind.
  if ((bits & kFirstClassBits) != 0) return 1;
  if ((bits & kSecondClassBits) != 0) return 2;
  return 0;
}

}  // namespace zyn
