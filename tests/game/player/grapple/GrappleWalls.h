#pragma once
// Walls beside and below a grapple rope: the grapple rig on a ray world (a static floor at
// z = 0), with box walls the test places and a surface-flag source that flags the walls it is
// told to. She stands with her bone-1 point (and her reach bone) at her position.
//
//   test_grapple::GrappleWalls w;
//   w.Place({0, 0, 100, 0}, 0.0f);
//   zyn::CollisionGeomEntry* wall = w.WallFacingMinusX(60.0f);  // its face at x = 60
//   w.flags.flagged.insert(wall);
//   w.rays.Settle();

#include <cstdint>
#include <set>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/collision/rays/RayHitSurfaces.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "tests/game/player/grapple/GrappleRig.h"
#include "tests/support/RayWorld.h"

namespace test_grapple {

/// Flags the dynamic hits on the entries it names (both masks' bits set).
class FlagWalls final : public zyn::RayHitSurfaces {
 public:
  uint32_t StaticFlags(const zyn::RayHit&) override { return 0; }
  uint32_t DynamicFlags(const zyn::RayHit& hit) override { return flagged.count(hit.entry) != 0 ? 0xFFFFu : 0u; }
  std::set<const zyn::CollisionGeomEntry*> flagged;
};

class GrappleWalls {
 public:
  explicit GrappleWalls(const test_activities::Tuning& tuning = {})
      : g(tuning), use_(zyn::RayHitSurfacesSlot(), flags) {}

  /// Her position and heading (her rotation's other angles 0).
  void Place(const zyn::Vector3& at, float heading) {
    g.rig.hero->position = at;
    g.rig.hero->rotation = {0.0f, 0.0f, heading, 0};
  }
  /// A wall 200 wide and 400 high whose face toward -x lies at x (its normal (-1, 0, 0)).
  zyn::CollisionGeomEntry* WallFacingMinusX(float x, float y = 0.0f) {
    return rays.AddBox({x + 10.0f, y, 200.0f, 0.0f}, {10.0f, 100.0f, 200.0f, 0.0f}, nullptr);
  }
  /// The same facing +x with its face at x.
  zyn::CollisionGeomEntry* WallFacingPlusX(float x, float y = 0.0f) {
    return rays.AddBox({x - 10.0f, y, 200.0f, 0.0f}, {10.0f, 100.0f, 200.0f, 0.0f}, nullptr);
  }
  /// A wall facing -y with its face at y.
  zyn::CollisionGeomEntry* WallFacingMinusY(float y, float x = 0.0f) {
    return rays.AddBox({x, y + 10.0f, 200.0f, 0.0f}, {100.0f, 10.0f, 200.0f, 0.0f}, nullptr);
  }

  GrappleRig g;
  test::RayWorld rays{1000.0f};
  FlagWalls flags;

 private:
  zyn::ScopedService<zyn::RayHitSurfaces> use_;
};

}  // namespace test_grapple
