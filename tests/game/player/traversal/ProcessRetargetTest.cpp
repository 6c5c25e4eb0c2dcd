// In-air retargeting (entry 85): the targeting-range gate, the lateness and window limits,
// applying the re-aimed parabola, and a finished re-aim handing her a fresh in-air target that
// her layer's program, started again, applies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/program/AnimLayerProgram.h"
#include "engine/core/statics/Service.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/PlayerFamily.h"
#include "game/player/traversal/air/InAirAnimTarget.h"
#include "game/player/traversal/air/InAirFlightRoutines.h"
#include "game/player/traversal/search/ProcessRetarget.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/traversal/LayeredIdleHero.h"

namespace process_retarget_test {

using test_activities::ActivityRig;
using test_activities::Near;

// Implements the flight routines around a scripted re-aim: the test sets whether it solves, what
// velocity it gives and the targeting range. The other overrides do nothing, or return zero, false
// or their input.
class ScriptedReaim final : public zyn::InAirFlightRoutines {
 public:
  float ChooseTakeoff(zyn::AnimLayer&, const zyn::AnimChoiceEntry&, float, zyn::AnimSequenceEntry*) override { return 0; }
  void SolveFlight(zyn::Instance&, const zyn::Vector3&, zyn::InAirFlight&, bool) override {}
  void PlayTimed(zyn::AnimLayer&, const zyn::AnimChoiceEntry&, const zyn::InAirFlight&) override {}
  uint32_t LedgeSettingsFlags(zyn::Player&, const zyn::Markup&) override { return 0; }
  zyn::Vector3 TakeoffRootTranslation(const zyn::AnimLayer&, int32_t, float, int32_t) override { return {}; }
  int32_t TraversalKind(const zyn::AnimLayer&, int32_t) override { return 0; }
  zyn::Vector3 AttachPointOnMarkup(zyn::Player&, const zyn::Markup&, float, const zyn::Vector3& p,
                                   const zyn::Vector3&) override {
    return p;
  }
  bool ReaimParabola(zyn::Player&, const zyn::MarkupKindTuning&, zyn::Vector3& v, const zyn::Vector3&, float,
                     const zyn::Markup*) override {
    // Recorded before v is overwritten, so asked holds the velocity passed in. A failed re-aim
    // leaves v as it came.
    asked.push_back(v);
    if (solves) v = adjusted;
    return solves;
  }
  bool IsInjured(zyn::Player&) override { return false; }
  float TargetingRange(zyn::Player&) override { return range; }

  bool solves = true;
  zyn::Vector3 adjusted = {0.0f, -8.0f, 3.0f, 0.0f};
  float range = 1.0f;
  std::vector<zyn::Vector3> asked;
};

// Launch speed 20 (the longest flight 22.4 frames), a re-aim until half the flight, a window
// of 2 frames after the first.
struct RetargetRig {
  // The body velocity is set before Retarget_Begin, so the flight begins at (0, -6, 4). The player
  // keeps a pointer to jump, a member of this rig.
  explicit RetargetRig(uint16_t flags) : rig({{604, 20.0f}}), use(zyn::InAirFlightRoutinesSlot(), reaim) {
    jump.retargetTimeFraction = 0.5f;
    jump.retargetWindow = 2.0f;
    jump.reaimFlags = flags;
    rig.player->candidateTarget.jumpRecord = &jump;
    rig.player->candidateTarget.flightTime = 20.0f;
    rig.SetBodyVelocity({0.0f, -6.0f, 4.0f, 0.0f});
    zyn::Retarget_Begin(rig.sc);
  }
  zyn::Vector3 Body() const { return rig.player->forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFramePlayer); }
  ActivityRig rig;
  ScriptedReaim reaim;
  zyn::ScopedService<zyn::InAirFlightRoutines> use;
  zyn::MarkupKindTuning jump{};
};

// Bits of reaimFlags, which choose what follows a solved re-aim: kApply puts the adjusted velocity
// on her body, kFinish hands her a new in-air target if her layer runs a program.
constexpr uint16_t kFinish = 0x1, kApply = 0x2;

TEST(ProcessRetarget, EntryEightyFiveIsBound) {
  using test_activities::BoundHandler;
  using test_activities::Role;
  EXPECT_EQ(BoundHandler(0, 85, Role::kEnter), &zyn::Retarget_Begin);
  EXPECT_EQ(BoundHandler(0, 85, Role::kUpdate), &zyn::Retarget_Update);
}

TEST(ProcessRetarget, ASolvedReaimAppliesTheParabolaWhenTheJumpAsks) {
  for (uint16_t flags : {uint16_t{0}, kApply}) {
    RetargetRig r(flags);
    // Changes z from 4 to 1 after the begin step, so the 1 in the asked velocity shows that z is
    // read at the update.
    r.rig.SetBodyVelocity({0.0f, -6.0f, 1.0f, 0.0f});
    zyn::Retarget_Update(r.rig.sc);
    ASSERT_EQ(r.reaim.asked.size(), 1u);
    EXPECT_TRUE(Near(r.reaim.asked[0], {0, -6, 1, 0})) << "start x, y with the current z";
    // Without kApply the solved velocity (0, -8, 3) is not put on her body, which keeps its own.
    const zyn::Vector3 expected = flags == kApply ? r.reaim.adjusted : zyn::Vector3{0, -6, 1, 0};
    EXPECT_TRUE(Near(r.Body(), expected)) << flags;
    EXPECT_FLOAT_EQ(zyn::GetRetargetRecord(r.rig.sc)->stamp, 1.0f);
  }
}

TEST(ProcessRetarget, TheRangeGateLateFlightsAndTheWindowStopIt) {
  {
    RetargetRig r(kApply);
    // A range this small closes the gate before the re-aim is asked for; int 220 set to 101 then
    // opens it with the range unchanged.
    r.reaim.range = 0.005f;
    zyn::Retarget_Update(r.rig.sc);
    EXPECT_TRUE(r.reaim.asked.empty()) << "no targeting range";
    r.rig.SetInt(220, 101);
    zyn::Retarget_Update(r.rig.sc);
    EXPECT_EQ(r.reaim.asked.size(), 1u) << "mode 101 re-aims anyway";
  }
  {
    RetargetRig r(kApply);
    // Starts at -1 so that the 20 expected below must have been written by the update.
    r.rig.player->candidateTarget.remainingFlightTime = -1.0f;
    // 10 of 20 frames is exactly the fraction 0.5, so the limit itself already counts as late.
    r.rig.clock.step = 10.0f;  // half the flight gone
    zyn::Retarget_Update(r.rig.sc);
    EXPECT_TRUE(r.reaim.asked.empty()) << "late";
    EXPECT_FLOAT_EQ(r.rig.player->candidateTarget.remainingFlightTime, 20.0f);
  }
  {
    RetargetRig r(kApply);
    zyn::Retarget_Update(r.rig.sc);  // first re-aim at frame 1
    // 1 + 2.5 = 3.5 is 2.5 after the first re-aim, past the window, yet well short of the
    // half-flight limit at 10, so the window alone stops it.
    r.rig.clock.step = 2.5f;
    zyn::Retarget_Update(r.rig.sc);  // frame 3.5: past the window of 2
    EXPECT_EQ(r.reaim.asked.size(), 1u);
  }
  {
    RetargetRig r(kApply);
    r.rig.player->candidateTarget.jumpRecord = nullptr;
    zyn::Retarget_Update(r.rig.sc);
    EXPECT_TRUE(r.reaim.asked.empty()) << "no jump record";
  }
}

TEST(ProcessRetarget, AFailedReaimWithTheTargetGoneAppliesTheAdjustedVelocity) {
  RetargetRig r(0);
  r.reaim.solves = false;
  // A zero velocity here would show as a stopped body if it were applied.
  r.reaim.adjusted = {};
  zyn::Retarget_Update(r.rig.sc);
  EXPECT_TRUE(Near(r.Body(), {0, -6, 4, 0})) << "the velocity as it was adjusted (unchanged by the failed re-aim)";
  EXPECT_FLOAT_EQ(zyn::GetRetargetRecord(r.rig.sc)->stamp, zyn::RetargetRecord::kNoStamp);
  EXPECT_EQ(zyn::Player::Of(r.rig.sc->owner)->CurrentAnimTarget(), nullptr);
}

// A native program that records its starts: the argument and the target its layer holds.
class RecordedProgram final : public zyn::AnimNativeProgram {
 public:
  void Start(zyn::AnimLayer& layer) override {
    arguments.push_back(layer.programArgument);
    // The held target is read only when the script's target field says one is held; otherwise a
    // null is recorded, keeping held in step with arguments.
    held.push_back(layer.scriptParameters.target == zyn::AnimScriptParameters::kHeldTarget
                       ? layer.scriptParameters.heldTarget
                       : nullptr);
  }
  void Tick(zyn::AnimLayer&) override {}
  void Stop(zyn::AnimLayer&) override {}
  std::vector<uint8_t> arguments;
  std::vector<zyn::AnimTarget*> held;
};

constexpr uint32_t kProgramSlot = 7;

// Her layered player, its layer 0 running the recorded program (mirrored when asked).
struct ProgramRig {
  explicit ProgramRig(bool mirrored) : r(kFinish), layered(*r.rig.hero), layer(layered.layer) {
    // The program must be in its slot before StartProgram refers to that slot by number.
    zyn::SetAnimNativeProgram(kProgramSlot, &program);
    // Leaves a missing layer for the test's ASSERT_NE to report.
    if (layer == nullptr) return;
    zyn::StartProgram(*layer, zyn::kAnimNativeProgramFirst + kProgramSlot, 0, nullptr);
    if (mirrored) layer->flags |= zyn::kLayerMirrorRequested;
    // Forgets the start made here, so that the test's count of 1 is the restart alone.
    program.arguments.clear();
    program.held.clear();
  }
  // Stops the layer's program and takes the target from her before the slot is emptied and the
  // members, program among them, are destroyed.
  ~ProgramRig() {
    if (layer != nullptr) zyn::StopProgram(*layer);
    r.rig.player->SetAnimTarget(nullptr);
    zyn::SetAnimNativeProgram(kProgramSlot, nullptr);
  }
  RetargetRig r;
  test_traversal::LayeredIdleHero layered;
  zyn::AnimLayer* layer;
  RecordedProgram program;
};

TEST(ProcessRetarget, AFinishedReaimGivesHerAFreshInAirTargetAndRestartsTheLayersProgram) {
  for (const bool mirrored : {false, true}) {
    ProgramRig p(mirrored);
    ASSERT_NE(p.layer, nullptr);
    p.r.rig.player->candidateTarget.heading = 0.0f;
    zyn::Retarget_Update(p.r.rig.sc);
    // The cast gives null for a target of another type, so the assertion checks the kind as well
    // as its presence.
    auto* target = dynamic_cast<zyn::InAirAnimTarget*>(p.r.rig.player->CurrentAnimTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(Near(target->flight.velocity, {0, 6, 4, 0})) << "the kept velocity, y negated, at heading 0";
    EXPECT_FLOAT_EQ(target->flight.time, 20.0f);
    EXPECT_FLOAT_EQ(p.r.rig.player->candidateTarget.remainingFlightTime, 20.0f);
    ASSERT_EQ(p.program.arguments.size(), 1u) << "the program started again";
    EXPECT_EQ(p.program.arguments[0], mirrored ? 1 : 0) << "with the layer's mirror bit";
    EXPECT_EQ(p.program.held[0], target) << "her layer 0's script holds the new target";
  }
}

// The remaining flight time is still set to 20, but with no layered player set up she is given no
// target.
TEST(ProcessRetarget, AFinishedReaimWithoutALayerProgramGivesNoTarget) {
  RetargetRig r(kFinish);
  zyn::Retarget_Update(r.rig.sc);
  EXPECT_FLOAT_EQ(r.rig.player->candidateTarget.remainingFlightTime, 20.0f);
  EXPECT_EQ(r.rig.player->CurrentAnimTarget(), nullptr) << "no layer state to apply it";
}

}  // namespace process_retarget_test
