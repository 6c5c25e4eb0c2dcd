// The player's locomotion world as the game installs it: her ground-contact element is her
// probe record's element while it is enabled, she meets calm water in the volume that holds
// her, and her speed goes to sound variable 13.
#include "game/shell/objectmodel/GamePlayerLocomotionWorld.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/sound/SoundOwner.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/probes/ObjectFamilyInstances.h"
#include "game/shell/probes/ProbeQueries.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace game_player_locomotion_world {

// Every ray meets the ground at this height.
constexpr float kGround = 42.0f;

// Stands in for the physics queries: a ray hits whatever its start and mask, and is counted so a
// test can tell how often the ground was probed. The other queries return empty results.
class GroundQueries final : public ProbeQueries {
 public:
  ProbeHit Ray(const Vector3&, const Vector3& end, uint32_t) override {
    ++rays;
    ProbeHit hit;
    hit.hit = true;
    // Takes x and y from the ray's end but a fixed height, so the expected answer does not depend
    // on where she stands.
    hit.point = {end.x, end.y, kGround, 0.0f};
    hit.resultKind = ProbeHit::kBody;
    return hit;
  }
  ProbeHit SweptSphere(const Vector3&, const Vector3&, float, uint32_t) override { return {}; }
  ProbeHit InstanceCollisionRay(const Vector3&, const Vector3&, uint32_t) override { return {}; }
  NavigationRayResult NavigationRay(int32_t, const Vector3&, const Vector3&) override { return {}; }
  void StepNavigation() override {}
  int rays = 0;
};

// An on-demand downward ray, enabled or not.
ProbeDefinition GroundElement(bool enabled) {
  ProbeDefinition definition;
  // Zeroes every field not set below, so the element carries no leftover values; this is valid
  // only while the definition is plain data.
  std::memset(&definition, 0, sizeof definition);
  definition.enabled = enabled ? 1 : 0;
  definition.kind = ProbeDefinition::kRay;
  definition.refreshMode = ProbeDefinition::kOnDemand;
  return definition;
}

class GamePlayerLocomotionWorldTest : public ::testing::Test {
 protected:
  GamePlayerLocomotionWorldTest() {
    savedClock_ = GetGameFlowState().gameClockMs;
    // A fixed time keeps the probes independent of the clock an earlier test left; the destructor
    // restores the old one.
    GetGameFlowState().gameClockMs = 1000;
    InitWaterVolumeArray();
  }
  ~GamePlayerLocomotionWorldTest() override {
    // The records were set up from the fixture's element array, so they are removed here, before
    // that member is destroyed.
    ObjectFamilyInstancesArray().RemoveAll();
    InitWaterVolumeArray();
    GetSoundVariable(13) = 0.0f;
    GetGameFlowState().gameClockMs = savedClock_;
  }

  // This is the service under test; the world holding the instances is the member below.
  PlayerLocomotionWorld& world = GamePlayerLocomotionWorld();
  ::test::InstanceWorld instances;
  Instance& hero = instances.Add(701);
  Instance& pool = instances.Add(702);
  GroundQueries queries;
  ScopedService<ProbeQueries> useQueries{ProbeQueriesSlot(), queries};
  ProbeDefinition elements[2] = {GroundElement(true), GroundElement(false)};

 private:
  uint32_t savedClock_ = 0;
};

TEST_F(GamePlayerLocomotionWorldTest, HerGroundElementAnswersOnlyWhileEnabled) {
  float height = -1.0f;
  EXPECT_FALSE(world.GroundElementHeight(hero, 0, &height)) << "no probe record";
  ObjectFamilyInstances* record = ObjectFamilyInstancesArray().Add(hero.handle.slotIndex, hero.handle.uniqueId);
  ASSERT_NE(record, nullptr);
  record->Setup(hero, elements, 2, nullptr);
  struct Case {
    int32_t index;
    bool answers;
    const char* why;
  };
  // With two elements, index 2 is the first past the end and -1 lies before the start; both must
  // be refused without touching the output.
  for (const Case& c : {Case{0, true, "enabled"}, Case{1, false, "not enabled"}, Case{2, false, "no such element"},
                        Case{-1, false, "a negative index names none"}}) {
    // Reset on each pass, or the 42 written for index 0 would still be there when a refused index
    // is checked.
    height = -1.0f;
    EXPECT_EQ(world.GroundElementHeight(hero, c.index, &height), c.answers) << c.why;
    EXPECT_EQ(height, c.answers ? kGround : -1.0f) << c.why;
  }
  // The count covers the setup and all four queries, so neither the setup nor a refused index may
  // cast an extra ray.
  EXPECT_EQ(queries.rays, 1) << "only the enabled element is refreshed";
}

TEST_F(GamePlayerLocomotionWorldTest, SheMeetsCalmWaterInTheVolumeThatHoldsHer) {
  WaterVolume* volume = AddWaterVolume(pool, 0.0f);
  ASSERT_NE(volume, nullptr);
  volume->level = 100.0f;
  // Centre 50 and half height 50 make the box span 0 to 100, its top level with the surface.
  // Height 60 is inside, 160 is above.
  volume->boxCentre = {0, 0, 50, 0};
  volume->boxHalfExtents = {200, 200, 50, 0};
  float wave = -1.0f;
  hero.position = {0, 0, 60, 0};
  ASSERT_TRUE(world.WaterWaveOffset(hero, &wave));
  // She is 40 below the surface, so the 0 is the wave's offset and not her depth.
  EXPECT_EQ(wave, 0.0f) << "the volumes keep no waves";
  wave = -1.0f;
  hero.position = {0, 0, 160, 0};
  EXPECT_FALSE(world.WaterWaveOffset(hero, &wave)) << "above the surface";
  EXPECT_EQ(wave, -1.0f);
  // An early ASSERT return skips this, and the destructor's fresh volume array covers that case.
  RemoveWaterVolume(pool);
}

TEST_F(GamePlayerLocomotionWorldTest, HerSpeedIsSoundVariableThirteen) {
  world.SetSpeedSoundVariable(hero, 7.5f);
  EXPECT_EQ(GetSoundVariable(13), 7.5f);
  // Zero must be written too, or the variable would keep her last speed after she stops.
  world.SetSpeedSoundVariable(hero, 0.0f);
  EXPECT_EQ(GetSoundVariable(13), 0.0f);
}

}  // namespace game_player_locomotion_world
}  // namespace zyn::test
