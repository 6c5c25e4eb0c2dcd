// The ground probe of entry 253 (its length by her health link, what counts as a movable body)
// and the wall probe of entry 338 (its ray, the water volume it looks through, the byte
// condition 174 reads), with their bindings.

#include <gtest/gtest.h>

#include "engine/collision/rays/RayHit.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/activities/GroundWallProbes.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/conditions/StatusConditionRig.h"

namespace ground_wall_probes_test {

using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::PlayerRayHit;
using zyn::Vector3;
namespace field = zyn::PlayerRecordField;

constexpr uint32_t kGroundMask = 3414215, kWallMask = 3543175;
constexpr int16_t kEntryVerticalDirection = 566, kEntryWallProbeLength = 623;
constexpr int32_t kUp = 423;

TEST(GroundWallProbes, EntriesAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 253, Role::kEnter), &zyn::GroundProbe_Update);
  EXPECT_EQ(BoundHandler(0, 253, Role::kUpdate), &zyn::GroundProbe_Update);
  EXPECT_EQ(BoundHandler(0, 253, Role::kExit), &zyn::GroundProbe_Exit);
  EXPECT_EQ(BoundHandler(0, 338, Role::kUpdate), &zyn::WallProbe_Update);
  EXPECT_EQ(BoundHandler(0, 338, Role::kExit), &zyn::WallProbe_Exit);
}

// Only a body hit on a movable record clears the byte; the ray runs four probe lengths along
// her ground normal, the injured length while her health link is injured; leaving sets it.
TEST(GroundWallProbes, GroundProbeClearsTheByteOnlyOverAMovableBody) {
  struct Case {
    const char* what;
    bool injured;
    bool hit;
    int32_t kind;
    int32_t recordType;
    float reach;
    uint8_t blocked;
  };
  const Case cases[] = {
      {"movable body", false, true, zyn::kRayHitDynamic, 3, 40.0f, 0},
      {"injured link", true, true, zyn::kRayHitDynamic, 3, 100.0f, 0},
      {"fixed body", false, true, zyn::kRayHitDynamic, 1, 40.0f, 1},
      {"static hit", false, true, zyn::kRayHitStatic, 3, 40.0f, 1},
      {"nothing", false, false, 0, 0, 40.0f, 1},
  };
  for (const Case& c : cases) {
    test_conditions::StatusConditionRig rig(
        {{field::kGroundProbeLength, 10.0f}, {field::kInjuredGroundProbeLength, 25.0f}});
    rig.reads.injured = c.injured;
    rig.hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
    rig.player->groundNormal = {0.0f, 0.0f, 2.0f, 0.0f};  // normalised before use
    if (c.hit) rig.world.hits.push_back(PlayerRayHit{{}, c.kind, nullptr, c.recordType});
    zyn::GroundProbe_Update(rig.sc);
    EXPECT_EQ(rig.player->groundBlocked, c.blocked) << c.what;
    ASSERT_EQ(rig.world.rays.size(), 1u) << c.what;
    EXPECT_TRUE(Near(rig.world.rays[0].second, Vector3{1.0f, 2.0f, 3.0f + c.reach, 0.0f})) << c.what;
    EXPECT_EQ(rig.world.masks[0], kGroundMask) << c.what;
    zyn::GroundProbe_Exit(rig.sc);
    EXPECT_EQ(rig.player->groundBlocked, 1) << c.what;
  }
}

// The wall ray runs from her probe bone (her position without a skeleton) along entry 566's
// direction for entry 623's length; a hit on a water volume above its surface is cast on from
// one unit past it, one below the surface stands.
TEST(GroundWallProbes, WallProbeLooksThroughAWaterVolumeAboveItsSurface) {
  zyn::InitWaterVolumeArray();
  struct Case {
    const char* what;
    bool hitsWater;
    float hitZ;
    bool secondHit;
    size_t rays;
    uint8_t result;
  };
  const Case cases[] = {
      {"a wall", false, 30.0f, false, 1, 1},
      {"water above its surface, a wall beyond", true, 30.0f, true, 2, 1},
      {"water above its surface, nothing beyond", true, 30.0f, false, 2, 0},
      {"water below its surface", true, 15.0f, false, 1, 1},
  };
  for (const Case& c : cases) {
    test_conditions::StatusConditionRig rig({{field::kWallProbeBone, test_activities::Bits(7)}});
    zyn::Instance& pool = rig.p.rig.world.Add(900);
    zyn::WaterVolume* water = zyn::AddWaterVolume(pool, 0.0f);
    ASSERT_NE(water, nullptr);
    water->level = 20.0f;
    rig.hero->position = {0.0f, 0.0f, 10.0f, 0.0f};
    rig.SetInt(kEntryVerticalDirection, kUp);
    rig.SetFloat(kEntryWallProbeLength, 50.0f);
    zyn::Instance* hitInstance = c.hitsWater ? &pool : nullptr;
    rig.world.hits.push_back(PlayerRayHit{{0.0f, 0.0f, c.hitZ, 0.0f}, zyn::kRayHitDynamic, hitInstance, 0});
    if (c.secondHit) rig.world.hits.push_back(PlayerRayHit{{0.0f, 0.0f, 45.0f, 0.0f}, zyn::kRayHitStatic, nullptr, 0});
    zyn::WallProbe_Update(rig.sc);
    EXPECT_EQ(rig.sc->work.status.entry338Byte, c.result) << c.what;
    ASSERT_EQ(rig.world.rays.size(), c.rays) << c.what;
    EXPECT_TRUE(Near(rig.world.rays[0].first, Vector3{0.0f, 0.0f, 10.0f, 0.0f})) << c.what;
    EXPECT_TRUE(Near(rig.world.rays[0].second, Vector3{0.0f, 0.0f, 60.0f, 0.0f})) << c.what;
    if (c.rays == 2) {
      EXPECT_TRUE(Near(rig.world.rays[1].first, Vector3{0.0f, 0.0f, c.hitZ + 1.0f, 0.0f})) << c.what;
    }
    EXPECT_EQ(rig.world.masks[0], kWallMask) << c.what;
    zyn::WallProbe_Exit(rig.sc);
    EXPECT_EQ(rig.sc->work.status.entry338Byte, 0) << c.what;
    zyn::RemoveWaterVolume(pool);
  }
  zyn::InitWaterVolumeArray();
}

}  // namespace ground_wall_probes_test
