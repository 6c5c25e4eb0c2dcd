#include "engine/collision/rays/RayHitSurfaces.h"

#include "engine/collision/rays/RayHit.h"

namespace zyn {

namespace {

class LeastRayHitSurfaces final : public RayHitSurfaces {
 public:
  uint32_t StaticFlags(const RayHit&) override { return 0; }
  uint32_t DynamicFlags(const RayHit&) override { return 0; }
};

}  // namespace

ServiceSlot<RayHitSurfaces>& RayHitSurfacesSlot() {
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

}  // namespace zyn
