// An NPC entering cover: the synchronisation's travel time within one and thirty frames, the
// waits held on rotation until the body is within the threshold, the cover entry's markup
// variables, and the end of a stay at cover.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "game/npc/body/CoverEntryMarkups.h"
#include "game/npc/body/NpcCoverEntry.h"
#include "game/npc/commands/NpcCommandSteps.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"

namespace test {
namespace {

// Checks how an NPC enters and leaves cover, from the arithmetic of its locomotion up to the
// handlers a state calls. The first tests set a velocity and a body position by hand, start a
// synchronisation and read back the instance variables it writes. The later ones call the begin,
// update and end of the cover entry on the NPC's first state control. The second fixture adds a
// loaded cover point that the NPC has reserved, without which the begin starts nothing.
bool ReadBool(const zyn::Instance& instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(instance, name).GetBool();
}
float ReadFloat(const zyn::Instance& instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(instance, name).GetFloat();
}

zyn::Matrix At(float x, float y) {
  zyn::Matrix m;
  m.SetIdentity();
  m.SetTranslation({x, y, 0.0f, 1.0f});
  return m;
}

// Counts the turns the cover entry starts; the rest answers nothing.
class TurnCounter final : public NpcCommandSteps {
 public:
  void FlyTo(NpcComponent&, const zyn::Vector3&) override {}
  void ResetPush(NpcComponent&) override {}
  void ResumeLocomotion(NpcComponent&, int32_t) override {}
  // Leaves only a count behind and does not turn the body, so a test can call update after update
  // and see which of them asked for a turn.
  void StartTurn(NpcComponent&, const zyn::Vector3&, float) override { ++turns; }
  void StartRotation(NpcComponent&, int32_t, const zyn::Vector3&, float, float, float, float) override {}
  bool IsSquadCover(NpcComponent&, const NpcCoverRef&, bool) override { return false; }
  int turns = 0;
};

// An entry markup standing 20 to the point's left, looking along +y.
class OneEntryMarkup final : public CoverEntryMarkups {
 public:
  bool CoverEntryMarkup(const zyn::CoverPoint* point, const zyn::Instance* npc, zyn::Matrix* frame,
                        uint8_t* standing) override {
    if (point == nullptr || npc == nullptr) return false;
    frame->SetIdentity();
    // The point held by the later fixture is at x 200, so 180 puts the frame 20 short of it, with
    // the point on the positive side of the frame's first axis.
    frame->SetTranslation({180.0f, 0.0f, 0.0f, 1.0f});
    *standing = 1;
    return true;
  }
};

class NpcCoverEntryTest : public NpcWithStates {
 protected:
  NpcCoverEntryTest() { Spawn({}); }
  NpcLocomotion& Locomotion() { return npc->locomotion; }
};

TEST_F(NpcCoverEntryTest, TheTravelTimeIsHeldWithinOneAndThirtyFrames) {
  struct Case {
    const char* what;
    float pointX;
    float speedPerTick;
    float frames;
  };
  // Travel time is distance over speed, then clamped: 0 / 5 gives 0 and is raised to 1, 100 / 10
  // stays 10, and 1000 / 1 is cut to 30. At speed 0 there is no quotient, and the longest time is
  // the answer.
  for (const Case& c : {Case{"already there", 0.0f, 5.0f, 1.0f}, Case{"standing still", 100.0f, 0.0f, 30.0f},
                        Case{"ten frames away", 100.0f, 10.0f, 10.0f}, Case{"far and slow", 1000.0f, 1.0f, 30.0f}}) {
    Locomotion().velocityHistory.average = {c.speedPerTick, 0.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(Locomotion().SyncTravelFrames({c.pointX, 0.0f, 0.0f, 0.0f}), c.frames) << c.what;
  }
}

TEST_F(NpcCoverEntryTest, TheRotationWaitsUntilTheBodyIsWithinTheThreshold) {
  Locomotion().velocityHistory.average = {10.0f, 0.0f, 0.0f, 0.0f};
  // The velocity has to be in place first, since the travel time is worked out here: 200 away at
  // 10 a tick is 20 frames. The 50 is the distance within which the rotation is released.
  Locomotion().BeginSyncAnim(At(200.0f, 0.0f), 50.0f);
  const zyn::Instance& body = *npc->instance;
  EXPECT_NE(Locomotion().stepFlags2 & NpcLocomotion::kSyncAnimActive, 0);
  EXPECT_FLOAT_EQ(ReadFloat(body, "sync_anim_time"), 20.0f);
  EXPECT_FALSE(ReadBool(body, "sync_anim_wait")) << "the whole wait is off";
  EXPECT_FALSE(ReadBool(body, "sync_anim_wait_trans"));
  EXPECT_TRUE(ReadBool(body, "sync_anim_wait_rot")) << "the rotation waits for the body";

  npc->instance->position = {140.0f, 0.0f, 0.0f, 0.0f};
  Locomotion().UpdateSyncAnim();
  EXPECT_TRUE(ReadBool(body, "sync_anim_wait_rot")) << "60 away: outside the threshold";
  // 200 - 170 leaves 30, inside the 50. The release also times the rotation by what is left of the
  // way, 30 / 10 = 3 frames, and not by the 20 of the start.
  npc->instance->position = {170.0f, 0.0f, 0.0f, 0.0f};
  Locomotion().UpdateSyncAnim();
  EXPECT_FALSE(ReadBool(body, "sync_anim_wait_rot")) << "within 30: released";
  EXPECT_FLOAT_EQ(ReadFloat(body, "sync_anim_time_rot"), 3.0f);
}

TEST_F(NpcCoverEntryTest, ALookAtTargetFacesAlongTheDirectionLevelWithUp) {
  // Looking along +x with z up: right +y, the second axis -x, so a quarter turn about z.
  Locomotion().LookAtAnimTarget({10.0f, 20.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.3f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 3.0f);
  const zyn::Instance& body = *npc->instance;
  const zyn::Vector4 q = zyn::VariableRef::MakeInstanceVariable(body, "animtarget_rot").GetQuaternion();
  // A quaternion and its negative are the same rotation, so only magnitudes are compared; a
  // quarter turn has the sine and cosine of 45 degrees, 0.7071. Had the rise of 0.3 tilted the
  // frame, x would be about 0.10 in magnitude.
  EXPECT_NEAR(std::fabs(q.z), 0.70710678f, 1e-5f);
  EXPECT_NEAR(std::fabs(q.w), 0.70710678f, 1e-5f);
  EXPECT_NEAR(q.x, 0.0f, 1e-5f) << "level: the direction's rise is ignored";
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(body, "animtarget_pos").GetVector().y, 20.0f);
  EXPECT_FLOAT_EQ(ReadFloat(body, "animtarget_time"), 3.0f);

  Locomotion().LookAtSyncTarget({0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 12.0f, true,
                                true);
  EXPECT_TRUE(ReadBool(body, "sync_anim_wait"));
  EXPECT_TRUE(ReadBool(body, "sync_anim_wait_trans"));
  EXPECT_TRUE(ReadBool(body, "sync_anim_height_adjusted"));
  EXPECT_FLOAT_EQ(ReadFloat(body, "sync_anim_time_trans"), 12.0f);
}

TEST_F(NpcCoverEntryTest, LeavingCoverStampsTheTimeOnlyWhenInCover) {
  rig.clock.playMs = 5000;
  npc->leftCoverTime = 123;
  zyn::VariableRef::MakeInstanceVariable(*npc->instance, "npc_at_cover").SetBool(1);
  npc->ClearAtCover();
  EXPECT_EQ(npc->leftCoverTime, 123u) << "not in cover: the time is kept";
  EXPECT_FALSE(ReadBool(*npc->instance, "npc_at_cover"));
  // The variable is cleared either way, but the time is stamped only with this flag up, and the
  // call takes the flag down again.
  npc->inCover = true;
  npc->ClearAtCover();
  EXPECT_FALSE(npc->inCover);
  EXPECT_EQ(npc->leftCoverTime, 5000u);
}

TEST_F(NpcCoverEntryTest, WithoutAHeldPointTheEntryDoesNothingAndItsEndClearsTheSynchronisation) {
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  npc_cover_entry::BeginCoverEntry(&control);
  EXPECT_EQ(Locomotion().stepFlags2 & NpcLocomotion::kSyncAnimActive, 0) << "no cover point held";
  // Started by hand, because the entry above began nothing and its end would have nothing to
  // clear.
  Locomotion().BeginSyncAnim(At(10.0f, 0.0f), 50.0f);
  zyn::VariableRef::MakeInstanceVariable(*npc->instance, "npc_using_markup_for_cover_enter").SetBool(1);
  npc_cover_entry::EndCoverEntry(&control);
  EXPECT_EQ(Locomotion().stepFlags2 & NpcLocomotion::kSyncAnimActive, 0);
  EXPECT_FALSE(ReadBool(*npc->instance, "npc_using_markup_for_cover_enter"));
  zyn::VariableRef::MakeInstanceVariable(*npc->instance, "sync_anim_wait").SetBool(1);
  npc_cover_entry::ClearSyncWait(&control);
  EXPECT_FALSE(ReadBool(*npc->instance, "sync_anim_wait"));
}

class HeldCoverEntryTest : public NpcCoverEntryTest {
 protected:
  // Loaded AI data is cleared before the yard goes in. The reservation flag and the reference to
  // point 0 of unit 12 make that point the NPC's current one, 200 away from the body at the
  // origin.
  HeldCoverEntryTest() {
    zyn::ClearLoadedAiData();
    yard.Load(4);
    npc->instance->position = {};
    npc->commands.coverReserved = true;
    npc->coverRefs[NpcComponent::kReservedCover] = {kYard, 0};
  }
  // Runs before the members are destroyed, so the loaded data is cleared while the yard still
  // exists.
  ~HeldCoverEntryTest() override { zyn::ClearLoadedAiData(); }
  static constexpr int16_t kYard = 12;
  AiUnit yard{kYard, "cover 200 0 0 1\n"};
  TurnCounter turns;
  zyn::ScopedService<NpcCommandSteps> useTurns{NpcCommandStepsSlot(), turns};
};

TEST_F(HeldCoverEntryTest, WithoutAMarkupTheNpcTurnsTowardThePointUntilWithinTheThreshold) {
  ASSERT_NE(npc->GetCurrentCoverPoint(), nullptr);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  npc_cover_entry::BeginCoverEntry(&control);
  EXPECT_FALSE(ReadBool(*npc->instance, "npc_using_markup_for_cover_enter"));
  EXPECT_NE(Locomotion().stepFlags2 & NpcLocomotion::kSyncAnimActive, 0);
  EXPECT_FLOAT_EQ(Locomotion().syncMatrix.GetTranslation().x, 200.0f);
  EXPECT_FLOAT_EQ(Locomotion().syncThreshold, 50.0f) << "a point without its own reach";
  npc_cover_entry::UpdateCoverEntry(&control);
  EXPECT_EQ(turns.turns, 1) << "200 away: it turns toward the point";
  // 200 - 170 = 30, under the threshold of 50: the count stays at 1 and the rotation wait is
  // released.
  npc->instance->position = {170.0f, 0.0f, 0.0f, 0.0f};
  npc_cover_entry::UpdateCoverEntry(&control);
  EXPECT_EQ(turns.turns, 1) << "within the threshold it turns no more";
  EXPECT_FALSE(ReadBool(*npc->instance, "sync_anim_wait_rot"));
}

TEST_F(HeldCoverEntryTest, AMarkupGivesTheEntryFrameAndStanceAndNeverATurn) {
  OneEntryMarkup markup;
  zyn::ScopedService<CoverEntryMarkups> useMarkup{CoverEntryMarkupsSlot(), markup};
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  npc_cover_entry::BeginCoverEntry(&control);
  const zyn::Instance& body = *npc->instance;
  EXPECT_TRUE(ReadBool(body, "npc_using_markup_for_cover_enter"));
  EXPECT_TRUE(ReadBool(body, "cover_standing"));
  EXPECT_FALSE(ReadBool(body, "cover_crouch"));
  EXPECT_FALSE(ReadBool(body, "npc_using_markup_right_side")) << "the point lies along the markup's right axis";
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(body, "npc_enter_cover_markup_pos").GetVector().x, 180.0f);
  npc_cover_entry::UpdateCoverEntry(&control);
  // The body is still at the origin, as far off as when the test above counted a turn, so it is
  // the markup and not the distance that prevents one.
  EXPECT_EQ(turns.turns, 0);
}

}  // namespace
}  // namespace test
