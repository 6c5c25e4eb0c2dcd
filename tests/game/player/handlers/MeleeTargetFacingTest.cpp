// Entry 163's melee-target facing: layer 0's motion target turns her toward her melee target
// by the animation's end and the "animtarget_*" inputs follow; nothing without a live target
// or for one within 10 degrees of straight above her.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/handlers/MeleeTargetFacing.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace melee_target_facing_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Instance;
using zyn::Player;

// Her senses' current targets as the test sets them; nothing else is asked.
class ScriptedSenses final : public zyn::CombatSenses {
 public:
  int32_t TargetingOption() override { return 0; }
  void Refresh(Player&, uint32_t) override {}
  // Callers index from 0, and the bound check keeps any sense past the two slots from reading
  // outside the array; such a sense simply has no target.
  Instance* CurrentTarget(Player&, uint32_t sense) override { return sense < 2 ? targets[sense] : nullptr; }
  bool CurrentTargetValid(Player&, uint32_t) override { return true; }
  bool CurrentTargetResting(Player&, uint32_t) override { return false; }
  void DropTarget(Player&, uint32_t) override {}
  void UseDefinition(Player&, uint32_t, int32_t) override {}
  bool IsLocked(Player&, uint32_t) override { return false; }
  void Unlock(Player&, uint32_t) override {}
  void LockBest(Player&, uint32_t) override {}
  void LockOn(Player&, uint32_t, Instance&) override {}
  Instance* Candidate(Player&, uint32_t) override { return nullptr; }
  bool PassesCandidateTest(Player&, uint32_t, Instance&) override { return false; }
  void SetTargetEnabled(Player&, Instance&, bool) override {}
  void AddInstance(Player&, Instance&) override {}
  // Slot 1 is the one the rig fills with the melee target. Both start null, so a test that skips
  // Place runs with no target at all.
  Instance* targets[2] = {nullptr, nullptr};
};

// Pi / 180, turning degrees into the radians that std::tan takes: 70 degrees become about 1.2217.
constexpr float kDegrees = 0.017453292f;

// Her melee target at `offset` from her (at 10, 20, 0); layer 0 at frame 100 of 300.
class FacingRig {
 public:
  // useSenses_ puts the scripted senses into the service slot for the rig's lifetime. It is
  // declared after senses, so it is built once senses exists and destroyed before it.
  FacingRig() : rig({}, true), useSenses_(zyn::CombatSensesSlot(), senses) {
    rig.hero->position = {10.0f, 20.0f, 0.0f, 0.0f};
    Layer().length = 300.0f;
    Layer().frame = 100.0f;
    target = &rig.p.rig.world.Add(7300);
    // The inputs her animation graph declares.
    Input("animtarget_pos").GetVector();
    Input("animtarget_rot").GetQuaternion();
    // True and 99 are the opposite of what a successful facing leaves (false and 2), so a test can
    // tell an untouched input from a written one.
    Input("animtarget_isusertransform").SetBool(true);
    Input("animtarget_time").SetFloat(99.0f);
  }
  // Adds the offset to her position: {30, 0, 0} puts the target at (40, 20, 0). Her height is 0,
  // so z is taken as it is. The target becomes visible to the handler here, through sense slot 1.
  void Place(const zyn::Vector3& offset) {
    target->position = {10.0f + offset.x, 20.0f + offset.y, offset.z, 0.0f};
    senses.targets[1] = target;
  }
  test::RecordingLayer& Layer() { return rig.p.rig.ownerSide.layers[0]; }
  zyn::VariableRef Input(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name); }

  ActivityRig rig;
  ScriptedSenses senses;
  Instance* target = nullptr;

 private:
  zyn::ScopedService<zyn::CombatSenses> useSenses_;
};

TEST(MeleeTargetFacing, TurnsHerTowardTheTargetByTheAnimationsEnd) {
  struct Case {
    const char* what;
    zyn::Vector3 offset;
    zyn::Vector3 facing;  // her forward turned by the target rotation
  };
  // tan(70) is about 2.747, so the case below rises about 13.7 over 5 level units, which is 70
  // degrees above level and outside the 10-degree cone.
  const float up = std::tan(70.0f * kDegrees);  // 20 degrees from straight above
  const Case cases[] = {
      {"level, to her side", {30, 0, 0, 0}, {1, 0, 0, 0}},
      {"below and behind her", {0, 40, -30, 0}, {0, 1, 0, 0}},
      {"high above, 20 degrees off the vertical", {0, -5, 5 * up, 0}, {0, -1, 0, 0}},
  };
  // A fresh rig per case, so the recorded motion targets start empty and the count of one belongs
  // to this case alone.
  for (const Case& c : cases) {
    FacingRig f;
    f.Place(c.offset);
    zyn::Combat_FaceMeleeTarget_Update(f.rig.sc);
    ASSERT_EQ(f.Layer().motionTargets.size(), 1u) << c.what;
    const test::RecordingLayer::MotionTarget& m = f.Layer().motionTargets[0];
    EXPECT_TRUE(m.withRotation) << c.what;
    // The motion target keeps her own place: she is turned, not moved.
    EXPECT_TRUE(Near(m.position, f.rig.hero->position)) << c.what;
    // Length 300 less frame 100 leaves 200 frames.
    EXPECT_EQ(m.time, 200.0f) << c.what << ": the frames left";
    // Her unturned forward is -y. A target 40 along +y and 30 below gives a level {0, 1, 0}, so
    // the height difference must not tilt her.
    EXPECT_TRUE(Near(zyn::QuaternionRotate(m.rotation, {0, -1, 0, 0}), c.facing, 1e-4f)) << c.what;
    const zyn::Vector4 pos = f.Input("animtarget_pos").GetVector();
    EXPECT_EQ(pos.x, 10.0f) << c.what;
    EXPECT_EQ(pos.y, 20.0f) << c.what;
    const zyn::Vector4 rot = f.Input("animtarget_rot").GetQuaternion();
    // A turn about the vertical axis has its whole content in z and w, so these two are enough to
    // match the input with the recorded rotation.
    EXPECT_NEAR(rot.z, m.rotation.z, 1e-6f) << c.what;
    EXPECT_NEAR(rot.w, m.rotation.w, 1e-6f) << c.what;
    EXPECT_FLOAT_EQ(f.Input("animtarget_time").GetFloat(), 2.0f) << c.what;
    EXPECT_FALSE(f.Input("animtarget_isusertransform").GetBool()) << c.what;
  }
}

TEST(MeleeTargetFacing, NothingWithoutALiveTargetOrStraightAboveHer) {
  // tan(85) is about 11.43, so an offset of 5 across rises about 57, inside the 10-degree cone.
  const float up = std::tan(85.0f * kDegrees);  // 5 degrees from straight above
  struct Case {
    const char* what;
    bool present;
    bool removed;
    zyn::Vector3 offset;
  };
  const Case cases[] = {
      {"no melee target", false, false, {30, 0, 0, 0}},
      {"a target being removed", true, true, {30, 0, 0, 0}},
      {"straight above", true, false, {0, 0, 40, 0}},
      {"5 degrees off the vertical", true, false, {5, 0, 5 * up, 0}},
      {"at her place", true, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    FacingRig f;
    if (c.present) f.Place(c.offset);
    // The senses still return this target, so the handler itself has to notice the removal flag.
    if (c.removed) f.target->flags |= Instance::kQueuedForRemoval;
    zyn::Combat_FaceMeleeTarget(f.rig.sc);
    EXPECT_TRUE(f.Layer().motionTargets.empty()) << c.what;
    // The values set by the rig must survive: an early exit may not leave the inputs half written.
    EXPECT_EQ(f.Input("animtarget_time").GetFloat(), 99.0f) << c.what;
    EXPECT_TRUE(f.Input("animtarget_isusertransform").GetBool()) << c.what;
    // Clears just this bit, whether or not the case set it. The complement is an int, hence the
    // cast back to 16 bits.
    f.target->flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  }
}

}  // namespace melee_target_facing_test
