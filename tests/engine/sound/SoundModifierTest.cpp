// Modifier nodes: envelopes along their curves, reactions gating on variables, assignments
// limiting instances and drawing their parameters; targets, ranges and curves from data
// that would drive past the parameters or divide by zero drive nothing or step.
#include <cmath>

#include "engine/sound/plex/SoundPlexModifiers.h"
#include "tests/engine/sound/SoundPlayFixture.h"

namespace zyn::test {
namespace {

using packer::SoundEnvelopeCurveSource;
using packer::SoundResourceWriter;

// Plays modifier graphs end to end over a 100-second silence, so a sound that is gone after a few
// frames was ended by its modifier. PlayEnvelope and PlayReaction write a resource of one modifier
// over that silence, place it under an id, start it in the fixture's handle and return the node at
// the owner's root. The tests then step frames and read the node's own parameters, its child or
// the handle. A node pointer is only good while its owner lives, so the handle is checked where
// the modifier may have killed the graph.
class SoundModifierTest : public SoundPlayTest {
 protected:
  // An envelope over a long silence with one curve.
  SoundPlexEnvelope* PlayEnvelope(uint32_t id, const SoundEnvelopeCurveSource& curve) {
    SoundResourceWriter sound(id);
    const uint32_t quiet = sound.Silence(100.0f);
    Place(id, sound.Finish(sound.Envelope(quiet, {curve})));
    SoundOwner* owner = Play(id);
    // The contexts combine after the owners: the first frame still sees the owner frozen.
    Frame(0.0f);
    // The cast gives null when the root is some other node, so one null check in the test covers a
    // refused sound and a wrong root alike.
    return owner != nullptr ? dynamic_cast<SoundPlexEnvelope*>(owner->root) : nullptr;
  }
  // No frame is stepped here, unlike in PlayEnvelope: the caller can still set the owner's float
  // variable before the reaction first runs.
  SoundPlexReaction* PlayReaction(uint32_t id, const packer::SoundControllerSource& controller) {
    SoundResourceWriter sound(id);
    const uint32_t quiet = sound.Silence(100.0f);
    Place(id, sound.Finish(sound.Reaction(quiet, 1, {controller})));
    SoundOwner* owner = Play(id);
    return owner != nullptr ? dynamic_cast<SoundPlexReaction*>(owner->root) : nullptr;
  }
};

TEST_F(SoundModifierTest, AVolumeCurveEndingAtZeroKillsItsSubtree) {
  SoundPlexEnvelope* fade = PlayEnvelope(200, {.target = 0, .points = {{0.0f, 1.0f}, {1.0f, 0.0f}}});
  ASSERT_NE(fade, nullptr);
  // Halfway along the segment from 1 to 0: 1 + 0.5 * (0 - 1) = 0.5.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(fade->OwnParams().volume, 0.5f);
  // 1.1 s in all, past the last point at 1 s. The node dies with the subtree, so fade must not be
  // read after this.
  Frame(0.6f);
  EXPECT_EQ(handle.Get(), nullptr) << "the last point is 0: the subtree is killed";

  // The same fade, but ending at 0.5: the end of a curve alone does not kill, only an end at 0
  // does.
  SoundPlexEnvelope* hold = PlayEnvelope(201, {.target = 0, .points = {{0.0f, 1.0f}, {1.0f, 0.5f}}});
  ASSERT_NE(hold, nullptr);
  // 2 s, twice the curve's length, to show that the last value holds.
  for (int i = 0; i < 4; ++i) Frame(0.5f);
  ASSERT_NE(handle.Get(), nullptr);
  EXPECT_FLOAT_EQ(hold->OwnParams().volume, 0.5f);
}

TEST_F(SoundModifierTest, ASustainLoopHoldsUntilStoppedThenReleases) {
  // The third number of a point marks the sustain: 1 at 0.5 s, 2 at the release point at 1 s.
  SoundPlexEnvelope* env = PlayEnvelope(
      202, {.target = 0, .points = {{0.0f, 0.0f}, {0.5f, 1.0f, 1}, {1.0f, 0.8f, 2}, {1.5f, 0.0f}}});
  ASSERT_NE(env, nullptr);
  // 3 s is twice the curve's 1.5 s, so an envelope without the sustain would have reached 0 and
  // killed the sound.
  for (int i = 0; i < 12; ++i) Frame(0.25f);
  ASSERT_NE(handle.Get(), nullptr);
  EXPECT_NEAR(env->OwnParams().volume, 0.8f, 1e-4f) << "sustained at the release point";
  handle.Get()->Stop(kSoundStopNormal);
  Frame(0.25f);
  EXPECT_NE(handle.Get(), nullptr);
  EXPECT_NEAR(env->OwnParams().volume, 0.8f, 1e-4f) << "the ramp is detached at its present value";
  // Halfway through the 0.5 s segment from 0.8 to 0: 0.8 * (1 - 0.25 / 0.5) = 0.4.
  Frame(0.25f);
  EXPECT_NEAR(env->OwnParams().volume, 0.4f, 1e-4f) << "then the segment after the release point";
  Frame(0.25f);
  EXPECT_EQ(handle.Get(), nullptr) << "released to 0 at the end";
}

TEST_F(SoundModifierTest, CurvesThatDriveNothingLeaveTheParameters) {
  struct Case {
    const char* what;
    SoundEnvelopeCurveSource curve;
  };
  // The 9 would show in whichever parameter it reached, and the first curve's final 0 would kill
  // the sound if it were taken for a volume.
  const Case cases[] = {
      {"target 7", {.target = 7, .points = {{0.0f, 9.0f}, {0.5f, 0.0f}}}},
      {"target 4", {.target = 4, .points = {{0.0f, 9.0f}}}},
      {"no points", {.target = 0, .points = {}}},
  };
  uint32_t id = 210;
  for (const Case& c : cases) {
    SoundPlexEnvelope* env = PlayEnvelope(id++, c.curve);
    ASSERT_NE(env, nullptr) << c.what;
    // 1.5 s runs well past the last point at 0.5 s, where a kill would come.
    for (int i = 0; i < 3; ++i) Frame(0.5f);
    ASSERT_NE(handle.Get(), nullptr) << c.what;
    const SoundParams& p = env->OwnParams();
    // The comparison is exact because these are the untouched defaults, not computed values.
    EXPECT_EQ(p.volume, 1.0f) << c.what;
    EXPECT_EQ(p.pitch, 0.0f) << c.what;
    EXPECT_EQ(p.levelTwo, 1.0f) << c.what;
    EXPECT_EQ(p.levelThree, 1.0f) << c.what;
  }
}

TEST_F(SoundModifierTest, ControllerRampsAndCurvesNeverDivideByZero) {
  struct Case {
    float value, low, high, ramp;
  };
  // With equal bounds the ramp is a step: 0.5 at bound 0.5 gives 1, 0.4 gives 0. Otherwise it is
  // linear, (0.75 - 0.5) / (1 - 0.5) = 0.5, and held within 0 and 1 outside the bounds.
  const Case ramps[] = {{0.5f, 0.5f, 0.5f, 1.0f}, {0.4f, 0.5f, 0.5f, 0.0f}, {0.75f, 0.5f, 1.0f, 0.5f},
                        {2.0f, 0.5f, 1.0f, 1.0f}, {-1.0f, 0.0f, 1.0f, 0.0f}};
  for (const Case& c : ramps) EXPECT_EQ(SoundControllerRamp(c.value, c.low, c.high), c.ramp) << c.value;
  EXPECT_EQ(SoundControllerCurve(nullptr, 0, 0.3f), 0.3f) << "no points: the ramp passes";
  // Two points share x = 0.5, a segment of no width. There the test asks only for a number, not
  // for one side of the jump.
  const SoundCurvePoint steep[] = {{0.0f, 0.0f}, {0.5f, 0.2f}, {0.5f, 0.9f}, {1.0f, 1.0f}};
  EXPECT_FALSE(std::isnan(SoundControllerCurve(steep, 4, 0.5f)));
  // Halfway to the point at 0.5: 0.2 * 0.25 / 0.5 = 0.1.
  EXPECT_FLOAT_EQ(SoundControllerCurve(steep, 4, 0.25f), 0.1f);
  EXPECT_FLOAT_EQ(SoundControllerCurve(steep, 4, 2.0f), 1.0f);
}

TEST_F(SoundModifierTest, AReactionKillsItsChildBelowRangeAndRestartsIt) {
  packer::SoundControllerSource volume;
  volume.control = 5;  // owner float variable 5, absolute value, target volume
  volume.stopBits = 1 | (6 << 2);
  volume.inputLow = 0.5f;
  volume.inputHigh = 1.0f;
  SoundPlexReaction* gate = PlayReaction(220, volume);
  ASSERT_NE(gate, nullptr);
  // Kept to show below that the very same owner outlives its child.
  SoundOwner* owner = handle.Get();
  owner->FloatVariable(5) = 0.8f;
  Frame(0.1f);
  EXPECT_NE(gate->Child(), nullptr);
  owner->FloatVariable(5) = 0.2f;
  Frame(0.1f);
  EXPECT_EQ(gate->Child(), nullptr) << "below range with stop-below 6";
  ASSERT_EQ(handle.Get(), owner) << "an owner not set up waits to trigger again";
  owner->FloatVariable(5) = 0.9f;
  Frame(0.1f);
  EXPECT_NE(gate->Child(), nullptr);
}

TEST_F(SoundModifierTest, ReactionTargetsPastTheParametersDriveNothing) {
  packer::SoundControllerSource wild;
  // 5 | (9 << 12) is 0x9005: variable 5 in the low bits, target 9 in the top four.
  wild.control = static_cast<uint16_t>(5 | (9 << 12));
  // Both ends are 7, so a driven parameter would read 7 whatever the input.
  wild.outputLow = 7.0f;
  wild.outputHigh = 7.0f;
  SoundPlexReaction* gate = PlayReaction(221, wild);
  ASSERT_NE(gate, nullptr);
  handle.Get()->FloatVariable(5) = 0.5f;
  Frame(0.1f);
  const SoundParams& p = gate->OwnParams();
  EXPECT_EQ(p.volume, 1.0f);
  EXPECT_EQ(p.pitch, 0.0f);
  EXPECT_EQ(p.levelTwo, 1.0f);
  EXPECT_EQ(p.levelThree, 1.0f);
  EXPECT_NE(gate->Child(), nullptr);
}

TEST_F(SoundModifierTest, InstanceLimitsStopTheOldestOrRefuseTheNewest) {
  // Each mode gets its own id, 231 and 230, because the instance list hangs on the placed
  // resource.
  for (uint8_t mode : {1, 0}) {
    const uint32_t id = 230u + mode;
    SoundResourceWriter sound(id);
    packer::SoundAssignmentSource limit;
    limit.instanceLimit = 2;
    limit.limitBits = mode;
    const uint32_t quiet = sound.Silence(100.0f);
    Place(id, sound.Finish(sound.Assignment(quiet, limit)));
    SoundHandle first, second, third;
    PlaySoundById(&first, id);
    Frame(0.1f);
    PlaySoundById(&second, id);
    Frame(0.1f);
    PlaySoundById(&third, id);
    Frame(0.1f);
    Frame(0.1f);
    if (mode == 1) {
      EXPECT_EQ(first.Get(), nullptr) << "the third stops the first";
      EXPECT_NE(third.Get(), nullptr);
    } else {
      EXPECT_NE(first.Get(), nullptr);
      EXPECT_EQ(third.Get(), nullptr) << "the third is never heard";
    }
    EXPECT_NE(second.Get(), nullptr);
    StopAllSounds();
    Frame(0.1f);
    // The list is read from the placed block itself, which outlives the owners.
    EXPECT_EQ(reinterpret_cast<const SoundAssignmentBlock*>(FindSoundDefinition(id)->root.data.Get())->instances.Get(),
              nullptr)
        << "the last instance frees the list";
  }
}

TEST_F(SoundModifierTest, AssignmentPitchIsClampedOnlyWhenSpread) {
  struct Case {
    float base, spread, pitch;
  };
  // The spreads are small enough that each draw lands outside the limits, 69 to 71 and -82 to -78,
  // so the clamped result is exact despite the randomness. Without a spread 70 passes unchanged.
  const Case cases[] = {{70.0f, 1.0f, 59.996f}, {70.0f, 0.0f, 70.0f}, {-80.0f, 2.0f, -60.0f}};
  uint32_t id = 240;
  for (const Case& c : cases) {
    SoundResourceWriter sound(id);
    packer::SoundAssignmentSource source;
    source.pitch[0] = c.base;
    source.pitch[1] = c.spread;
    const uint32_t quiet = sound.Silence(100.0f);
    Place(id, sound.Finish(sound.Assignment(quiet, source)));
    SoundOwner* owner = Play(id++);
    Frame(0.1f);
    auto* assignment = dynamic_cast<SoundPlexAssignment*>(owner->root);
    ASSERT_NE(assignment, nullptr);
    EXPECT_FLOAT_EQ(assignment->OwnParams().pitch, c.pitch) << c.base << " " << c.spread;
  }
  // A spread of 5 around 1 reaches below 0, and a thousand draws make it all but certain that
  // negative ones occur.
  for (int i = 0; i < 1000; ++i) ASSERT_GE(RandomSpread(1.0f, 5.0f), 0.0f) << "negative draws give no delay";
}

}  // namespace
}  // namespace zyn::test
