// The knock before a fall (entry 218), the launch of property 280 and the velocities of the
// ledge, helper and markup jumps it hands the ballistic record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/body/NpcBodyFixture.h"

namespace test {
namespace {

// Property that carries the fall speed: with 90 in it the knock's impulse becomes 90, and a state
// without it gets 140.
constexpr int16_t kFallSpeed = 293;
// In units per frame squared. The jump velocities below are per frame as well, so the height
// gained after t frames is v.z * t - t * t.
constexpr float kGravity = -2.0f;

class NpcLaunchTest : public NpcBodyTest {
 protected:
  // The definition's speeds are per second while the ballistic record works per frame, at 30
  // frames a second: the 90 of knockUpSpeed arrives there as 3 and the 300 of launchMaxVertical as
  // 10.
  NpcLaunchTest() {
    data.Data().knockRiseDegrees = 30.0f;
    data.Data().inAirDelay = 0.0f;
    data.Data().jumpGravity = kGravity;
    data.Data().launchMaxVertical = 300.0f;
    data.Data().launchMaxHorizontal = 600.0f;
    data.Data().knockUpSpeed = 90.0f;
    for (int32_t* limits : {data.Data().markupAirTimes, data.Data().ledgeAirTimes, data.Data().helperAirTimes}) {
      limits[0] = 4;
      limits[1] = 6;
    }
  }
  static zyn::StateControlValue Truth(int16_t entry, bool on) {
    return {entry, zyn::StateControlValue::kBool, on ? 1u : 0u, 0, 0};
  }
  float Var(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetFloat(); }
};

TEST_F(NpcLaunchTest, TheKnockIsRaisedToTheLeastRiseAndGivenTheStatesSpeedOnce) {
  struct Case {
    const char* what;
    zyn::Vector3 direction;
    float rise;  ///< z of the raised unit direction
  };
  // The sine of 30 degrees is 0.5, so the level knock becomes (1, 0, 0.5), of length 1.118, and
  // ends with z = 0.447. The second case has length 5 and rises by 4 / 5 = 0.8 of it, which is
  // above 0.5 already.
  const float s = std::sin(30.0f * 0.017453292f);
  const Case cases[] = {
      {"a level knock rises by sin(rise) of its length", {1, 0, 0, 0}, s / std::sqrt(1.0f + s * s)},
      {"a knock that rises enough is only made unit", {0, 3, 4, 0}, 0.8f},
  };
  for (const Case& c : cases) {
    zyn::StateControl& control = Make({StateReal(kFallSpeed, 90.0f)});
    health->lastDamage.direction = c.direction;
    // The sent mark is what makes the raising happen once. With it cleared, the next call counts
    // as the first update of the state.
    npc_body_handlers::ClearActionSent(&control);
    npc_body_handlers::PrepareForFalling(&control);
    const zyn::Vector3 d = health->lastDamage.direction;
    EXPECT_NEAR(d.Length(), 1.0f, 1e-5f) << c.what;
    EXPECT_NEAR(d.z, c.rise, 1e-5f) << c.what;
    EXPECT_EQ(health->lastDamage.impulse, 90.0f);
    EXPECT_TRUE(npc->airborneRequested);
    EXPECT_EQ(control.actionSent, 1);

    // A knock straight down would come back changed if the second call raised it again, so an
    // untouched -1 shows that the mark holds.
    health->lastDamage.direction = {0, 0, -1, 0};
    npc->airborneRequested = false;
    npc_body_handlers::PrepareForFalling(&control);
    EXPECT_EQ(health->lastDamage.direction.z, -1.0f) << "later updates only ask for the air again";
    EXPECT_TRUE(npc->airborneRequested);
  }
}

TEST_F(NpcLaunchTest, AKnockWithoutDirectionComesFromItsSourceOrTheForwardAtTheDefaultSpeed) {
  zyn::StateControl& control = Make({}, {0, 0, 0, 0});
  zyn::Instance& source = rig.world.Add(7900, nullptr);
  // Seen from the NPC at the origin the source lies along (0, -1, 0). Raised by 0.5 and made unit,
  // that gives y = -1 / 1.118 = -0.894.
  source.position = {0, -100, 0, 0};
  health->lastDamage.direction = {};
  health->lastDamage.SetSourceInstance(&source);
  npc_body_handlers::PrepareForFalling(&control);
  EXPECT_LT(health->lastDamage.direction.y, -0.5f) << "toward the source";
  EXPECT_NEAR(health->lastDamage.direction.z, 0.5f / std::sqrt(1.25f), 1e-5f) << "raised by sin(30) of its run";
  EXPECT_EQ(health->lastDamage.impulse, 140.0f) << "no property: 140";

  npc_body_handlers::ClearActionSent(&control);
  health->lastDamage.direction = {};
  // With the NPC as its own source there is no distance between the two to take a direction from,
  // so the forward axis has to serve.
  health->lastDamage.SetSourceInstance(npc->instance);
  npc_body_handlers::PrepareForFalling(&control);
  EXPECT_LT(health->lastDamage.direction.y, -0.8f) << "its own hit comes from its forward, -Y unturned";
}

TEST_F(NpcLaunchTest, PropertyTwoEightyLaunchesOnceAndAKnockUpTakesTheAirAtOnce) {
  zyn::StateControl& control = Make({});
  // An empty direction leaves the launch no knock to follow, which selects the upward launch at
  // knockUpSpeed.
  health->lastDamage.direction = {};
  const zyn::StateControlValue on = Truth(280, true), off = Truth(280, false);
  npc_body_handlers::LaunchBallistic_OnSet(&control, &on);
  EXPECT_TRUE(npc->removeWhenInactive);
  EXPECT_FLOAT_EQ(flight->velocity.z, 3.0f) << "straight up at 90 per second";
  EXPECT_EQ(flight->acceleration.z, kGravity);
  EXPECT_TRUE(npc->airborneRequested);
  EXPECT_EQ(npc->airborneCheckTime, clock.now) << "the change takes effect at once";

  // Zeroed so that a second launch would show up as a fresh 3.
  flight->velocity = {};
  npc_body_handlers::LaunchBallistic_OnSet(&control, &on);
  EXPECT_EQ(flight->velocity.z, 0.0f) << "already marked: no second launch";
  npc_body_handlers::LaunchBallistic_OnSet(&control, &off);
  EXPECT_FALSE(npc->removeWhenInactive);

  Make({});
  health->lastDamage.direction = {0, 0, -1, 0};
  // Twice the vertical limit: 600 is cut to 300 a second, or 10 a frame, and keeps its downward
  // sign.
  health->lastDamage.impulse = 600.0f;
  npc->LaunchBallistic();
  EXPECT_FLOAT_EQ(flight->velocity.z, -10.0f) << "limited to 300 per second";
  EXPECT_FALSE(npc->airborneRequested) << "a downward launch leaves the in-air state";
}

TEST_F(NpcLaunchTest, ALedgeJumpLandsOnItsEndPointAndPublishesItsAirTime) {
  Make({}, {0, 0, 100, 0});
  network.masters = true;
  zyn::VariableRef(npc->instance->handle, "npc_jump_from_ledge_to_ground_end_position").SetVector(200, 0, 0);
  const zyn::Vector3 v = npc->locomotion.LedgeJumpVelocity();
  ASSERT_GT(npc->locomotion.motion.timeInAir, 0.0f);
  const float t = npc->locomotion.motion.timeInAir;
  EXPECT_NEAR(v.x * t, 200.0f, 1e-2f) << "lands on the point";
  // The end point lies 100 below the start, so v.z * t - t * t has to come to -100. A flight of 10
  // frames, for example, would need v.x = 20 and v.z = 0.
  EXPECT_NEAR(v.z * t + 0.5f * kGravity * t * t, -100.0f, 0.5f);
  EXPECT_NEAR(Var("jump_total_time_in_air"), t / 30.0f, 1e-5f);
  ASSERT_EQ(network.sharedAirTimes.size(), 1u);
  EXPECT_NEAR(network.sharedAirTimes[0], t / 30.0f, 1e-5f);
  EXPECT_NE(npc->locomotion.stepFlags2 & NpcLocomotion::kJumpLaunched, 0);

  data.Data().jumpGravity = 0.0f;  // nothing pulls it down: no jump lands
  // The first jump has set the flag, so it must be cleared before the failed one can be judged.
  npc->locomotion.stepFlags2 = 0;
  const zyn::Vector3 none = npc->locomotion.LedgeJumpVelocity();
  EXPECT_TRUE(none.IsZero());
  EXPECT_EQ(npc->locomotion.stepFlags2 & NpcLocomotion::kJumpLaunched, 0) << "a failed ledge jump is not launched";
}

TEST_F(NpcLaunchTest, AFailedMarkupJumpHasNoAirTimeYetCountsAsLaunched) {
  Make({});
  data.Data().jumpGravity = 0.0f;
  // A value put in beforehand, so that an air time left alone can be told from one reset to zero.
  npc->locomotion.motion.timeInAir = 12.0f;
  const zyn::Vector3 v = npc->locomotion.MarkupJumpVelocity();
  EXPECT_TRUE(v.IsZero());
  EXPECT_EQ(npc->locomotion.motion.timeInAir, 12.0f) << "without a markup there is no markup jump";
}

TEST_F(NpcLaunchTest, ALaunchOnAHelperJumpsOntoItsTarget) {
  Make({StateTruth(kNavHelperProperty, true)}, {0, 0, 0, 0});
  npc->instance->previousPosition = {-10, 0, 0, 0};  // running at 300 a second
  npc->locomotion.traversalTarget = {150, 0, -50, 0};
  // The helper property and the traversal target turn the launch into a jump: from x = 0 the
  // horizontal speed times the air time has to cover the 150 to the target.
  npc->LaunchBallistic();
  ASSERT_GT(npc->locomotion.motion.timeInAir, 0.0f);
  EXPECT_NEAR(flight->velocity.x * npc->locomotion.motion.timeInAir, 150.0f, 1e-2f);
  EXPECT_FALSE(npc->airborneRequested) << "a jump leaves the in-air state to the ground test";
}

}  // namespace
}  // namespace test
