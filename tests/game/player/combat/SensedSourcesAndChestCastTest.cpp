#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/game/player/combat/CombatRig.h"
#include "tests/game/player/melee/SeizeFloor.h"

namespace sensed_sources_test {

using test_combat::CombatRig;

constexpr float kSenseRange = 500.0f;

class SensedSourcesTest : public ::testing::Test {
 protected:
  SensedSourcesTest() { rig.record.Set<float>(zyn::PlayerRecordField::kSenseRange, kSenseRange); }
  CombatRig rig;
};

// A source within her sense range is both the last and the nearby one; one beyond it, or
// none at all, replaces only the last one and leaves the nearby one and its time alone.
TEST_F(SensedSourcesTest, NearbySourceIsKeptUntilAnotherNearbyOneComes) {
  zyn::Instance& near = rig.world.Add(31);
  near.position = {300.0f, 400.0f, 0.0f, 0.0f};  // exactly at the range
  zyn::Instance& far = rig.world.Add(32);
  far.position = {0.0f, 0.0f, kSenseRange + 1.0f, 0.0f};

  rig.clock.now = 2000;
  rig.player->RememberSensedSource(&near);
  const zyn::SensedSources& sensed = rig.Combat().sensed;
  EXPECT_EQ(sensed.last, near.handle);
  EXPECT_EQ(sensed.lastMs, 2000u);
  EXPECT_EQ(sensed.nearby, near.handle);
  EXPECT_EQ(sensed.nearbyMs, 2000u);

  struct Case {
    zyn::Instance* source;
    uint32_t now;
  };
  for (const Case& c : {Case{&far, 2500}, Case{nullptr, 3000}}) {
    rig.clock.now = c.now;
    rig.player->RememberSensedSource(c.source);
    const zyn::InstanceHandle expected = c.source != nullptr ? c.source->handle : zyn::InstanceHandle{0, 0};
    EXPECT_EQ(sensed.last, expected);
    EXPECT_EQ(sensed.lastMs, c.now);
    EXPECT_EQ(sensed.nearby, near.handle);
    EXPECT_EQ(sensed.nearbyMs, 2000u);
  }
}

// Casts from her chest (70% of her height above her feet) against a floor at z = 0 and a
// step at z = 20 beyond x = 200: the hit point, else the cast's end.
TEST(ChestCastTest, StopsAtTheGroundOrReachesTheEnd) {
  CombatRig rig;
  rig.record.Set<float>(zyn::PlayerRecordField::kHeight, 100.0f);
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  test::SeizeFloor floor;
  const float chest = 70.0f;
  struct Case {
    zyn::Vector3 offset;
    zyn::Vector3 expected;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, -200.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},                   // down onto the floor
      {{400.0f, 0.0f, -80.0f, 0.0f}, {250.0f, 0.0f, 20.0f, 0.0f}},               // onto the step
      {{0.0f, 50.0f, 100.0f, 0.0f}, {0.0f, 50.0f, chest + 100.0f, 0.0f}},        // up: nothing
      {{0.0f, 0.0f, -chest / 2.0f, 0.0f}, {0.0f, 0.0f, chest / 2.0f, 0.0f}},     // short of the floor
  };
  for (const Case& c : cases) {
    const zyn::Vector3 point = rig.Combat().CastFromChest(c.offset);
    EXPECT_NEAR(point.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(point.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(point.z, c.expected.z, 1e-3f);
  }
}

// Facing a direction takes its heading and pitch; nearly straight down there is no heading
// to take, so she keeps her own yaw.
TEST(PlayerFacingTest, StraightDownKeepsHerYaw) {
  CombatRig rig;
  rig.hero->rotation.z = 1.25f;
  const zyn::Euler ahead = rig.player->EulerFacing({1.0f, 0.0f, 0.0f, 0.0f});
  const zyn::Euler down = rig.player->EulerFacing({0.01f, 0.0f, -1.0f, 0.0f});
  const zyn::Euler steep = rig.player->EulerFacing({0.3f, 0.0f, -1.0f, 0.0f});  // dot 0.958: not straight down
  EXPECT_NE(ahead.z, 1.25f);
  EXPECT_EQ(down.z, 1.25f);
  EXPECT_NE(steep.z, 1.25f);
  EXPECT_EQ(steep.z, ahead.z);  // the same heading, only pitched down
  EXPECT_NE(down.x, 0.0f);      // the pitch is still the direction's
}

}  // namespace sensed_sources_test
