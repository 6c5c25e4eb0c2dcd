// The surface flags of a ray hit: no hit is flagged by the least source; an installed source's
// static words meet the static mask only and its dynamic words the dynamic mask only.
#include <gtest/gtest.h>

#include "engine/collision/rays/RayHit.h"
#include "engine/collision/rays/RayHitSurfaces.h"

namespace ray_hit_surfaces_test {

class FixedSurfaces final : public zyn::RayHitSurfaces {
 public:
  uint32_t StaticFlags(const zyn::RayHit&) override { return 0x200; }
  uint32_t DynamicFlags(const zyn::RayHit&) override { return 0x40; }
};

zyn::RayHit HitOfKind(int32_t kind) {
  zyn::RayHit hit = {};
  hit.kind = kind;
  return hit;
}

TEST(RayHitSurfaces, TheLeastSourceFlagsNothing) {
  for (int32_t kind : {zyn::kRayHitNothing, zyn::kRayHitStatic, zyn::kRayHitDynamic}) {
    EXPECT_FALSE(zyn::RayHitHasSurfaceFlag(HitOfKind(kind), 0xFFFFFFFF, 0xFFFFFFFF)) << kind;
  }
}

TEST(RayHitSurfaces, EachKindOfHitMeetsItsOwnMask) {
  FixedSurfaces surfaces;
  zyn::ScopedService<zyn::RayHitSurfaces> use(zyn::RayHitSurfacesSlot(), surfaces);
  struct Case {
    int32_t kind;
    uint32_t staticMask, dynamicMask;
    bool flagged;
  } cases[] = {
      {zyn::kRayHitStatic, 512, 0, true},   {zyn::kRayHitStatic, 64, 0xFFFFFFFF, false},
      {zyn::kRayHitDynamic, 0, 64, true},   {zyn::kRayHitDynamic, 0xFFFFFFFF, 512, false},
      {zyn::kRayHitNothing, 512, 64, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::RayHitHasSurfaceFlag(HitOfKind(c.kind), c.staticMask, c.dynamicMask), c.flagged)
        << c.kind << " " << c.staticMask << " " << c.dynamicMask;
  }
}

}  // namespace ray_hit_surfaces_test
