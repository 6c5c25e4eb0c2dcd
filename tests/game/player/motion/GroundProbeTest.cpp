// Her ground probe down a frame's z axis: the distance to what it meets, and the normal of a
// classed surface kept as her ground normal with whether she faces down its slope; and the
// surface class of a ray hit by its material bits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHitSurfaces.h"
#include "tests/game/player/motion/MotionFixtures.h"
#include "tests/support/StaticItemFixture.h"

namespace test_player {
namespace ground_probe_test {

// Every static hit carries the same material bits, every dynamic hit its own.
class FixedSurfaces final : public zyn::RayHitSurfaces {
 public:
  uint32_t StaticFlags(const zyn::RayHit&) override { return staticBits; }
  uint32_t DynamicFlags(const zyn::RayHit&) override { return dynamicBits; }
  uint32_t staticBits = 0;
  uint32_t dynamicBits = 0;
};

TEST(HitSurfaceClassTest, TheMaterialBitsGiveTheClass) {
  FixedSurfaces surfaces;
  zyn::ScopedService<zyn::RayHitSurfaces> use(zyn::RayHitSurfacesSlot(), surfaces);
  struct Case {
    int32_t kind;
    uint32_t bits;
    uint32_t surfaceClass;
  };
  const Case cases[] = {
      {zyn::kRayHitStatic, 0x40, 1},  {zyn::kRayHitStatic, 0x800, 1},   {zyn::kRayHitStatic, 0x4, 2},
      {zyn::kRayHitStatic, 0x200, 2}, {zyn::kRayHitStatic, 0x844, 1},   {zyn::kRayHitStatic, 0x20, 0},
      {zyn::kRayHitStatic, 0, 0},     {zyn::kRayHitDynamic, 0x800, 1},  {zyn::kRayHitDynamic, 0x204, 2},
      {zyn::kRayHitNothing, 0x840, 0},
  };
  for (const Case& c : cases) {
    zyn::RayHit hit{};
    hit.kind = c.kind;
    surfaces.staticBits = c.kind == zyn::kRayHitStatic ? c.bits : 0;
    surfaces.dynamicBits = c.kind == zyn::kRayHitDynamic ? c.bits : 0;
    EXPECT_EQ(zyn::GetHitSurfaceClass(hit), c.surfaceClass) << c.kind << " " << c.bits;
  }
}

// A slope rising toward +y (z = y / 5) across x from -500 to 500, in force while it lives.
class RisingSlope {
 public:
  RisingSlope() : world_({64, 8, 16}) {
    packer::StaticMeshSource mesh;
    for (const auto& v : {std::array<float, 3>{-500, -500, -100}, {500, -500, -100}, {500, 500, 100}, {-500, 500, 100}})
      mesh.vertices.push_back(v);
    mesh.triangles.push_back({{0, 1, 2}, 0, 0xff});
    mesh.triangles.push_back({{0, 2, 3}, 0, 0xff});
    ground_ = std::make_unique<::test::StaticItemFixture>(mesh);
    EXPECT_TRUE(world_.AddStaticItem(ground_->item));
    zyn::UseGameCollisionWorld(&world_);
  }
  ~RisingSlope() { zyn::UseGameCollisionWorld(nullptr); }
  RisingSlope(const RisingSlope&) = delete;
  RisingSlope& operator=(const RisingSlope&) = delete;

 private:
  zyn::CollisionWorld world_;
  std::unique_ptr<::test::StaticItemFixture> ground_;
};

class GroundProbeTest : public ::testing::Test {
 protected:
  // A frame standing at (0, 0, 50), its z axis up.
  static zyn::Matrix FrameAt(float x, float y, float z) { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}}; }

  MotionRig rig;
  zyn::Player& player = *rig.player;
  FixedSurfaces surfaces;
  zyn::ScopedService<zyn::RayHitSurfaces> useSurfaces{zyn::RayHitSurfacesSlot(), surfaces};
};

TEST_F(GroundProbeTest, NothingBelowGivesTheLowEndUnchanged) {
  RisingSlope slope;
  const zyn::Vector3 before = player.groundNormal;
  EXPECT_EQ(player.ProbeGround(FrameAt(2000, 0, 50), -80, 20), -80.0f) << "beyond the slope";
  EXPECT_EQ(player.ProbeGround(FrameAt(0, 0, 500), -80, 20), -80.0f) << "the ray stops short of it";
  EXPECT_EQ(player.groundNormal.z, before.z);
}

TEST_F(GroundProbeTest, AnUnclassedSurfaceGivesItsDistanceAndLeavesHerGroundNormal) {
  RisingSlope slope;
  player.groundNormal = {0, 0, 1, 0};
  player.facingDownhill = 0;
  EXPECT_NEAR(player.ProbeGround(FrameAt(0, 0, 50), -100, 100), 50.0f, 1e-3f);
  EXPECT_EQ(player.groundNormal.y, 0.0f);
  EXPECT_EQ(player.facingDownhill, 0);
}

TEST_F(GroundProbeTest, AClassedSurfaceBecomesBothGroundNormalsAndTellsWhetherSheFacesDownIt) {
  RisingSlope slope;
  const float rise = -1.0f / std::sqrt(26.0f);  // the slope's normal along y
  struct Case {
    uint32_t bits;
    float heading;  // her rotation about z
    uint8_t downhill;
  };
  // At heading 0 she faces -y, where the normal leans: forward . normal > 0 leaves the flag
  // clear; turned to +y the product is negative and sets it.
  const Case cases[] = {{0x40, 0.0f, 0}, {0x4, 3.14159265f, 1}, {0x800, 3.14159265f, 1}};
  for (const Case& c : cases) {
    surfaces.staticBits = c.bits;
    rig.hero->rotation = {0, 0, c.heading, 0};
    player.groundNormal = {0, 0, 1, 0};
    player.lastGroundNormal = {0, 0, 1, 0};
    player.facingDownhill = 7;
    EXPECT_NEAR(player.ProbeGround(FrameAt(0, 0, 50), -100, 100), 50.0f, 1e-3f) << c.bits;
    EXPECT_NEAR(player.groundNormal.y, rise, 1e-4f) << c.bits;
    EXPECT_NEAR(player.lastGroundNormal.y, rise, 1e-4f) << c.bits;
    EXPECT_EQ(player.facingDownhill, c.downhill) << c.bits << " " << c.heading;
  }
}

}  // namespace ground_probe_test
}  // namespace test_player
