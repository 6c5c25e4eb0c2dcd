/*
 * Steps an emitter's timers by hand and reads back what they leave in the instance: life, fade,
 * cue rows, emission state and distances to the views. The instance `e` and the fixture's
 * definition `d` are the shared state; the tests write their fields directly and then call one
 * step function. Most tests call it several times, so age, timers and flags carry over from one
 * call to the next and the blocks inside a test depend on their order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/fx/EmitterTimers.h"
#include "tests/engine/fx/DefinitionFixture.h"

namespace zyn {
namespace {

struct EmitterTimersTest : DefinitionFixture {
  // Must stay declared before `e`: members are initialised in declaration order, and the reference
  // binds to the object made here.
  std::unique_ptr<EmitterInstance> owned = std::make_unique<EmitterInstance>();
  EmitterInstance& e = *owned;
};

TEST_F(EmitterTimersTest, LifeEndsOrLoopsAndPausedEmittersDoNotAge) {
  // An owner is needed for the life to run at all; the last block shows that a null one ends it.
  e.owningEffect = kStandInEffect;
  e.life = 1.0f;
  e.age = 0.75f;
  // 0.75 + 0.5 passes the life of 1.0, so the age is held at 1.0 while `lastStep` still records
  // the whole 0.5.
  StepEmitterLife(e, d, 0.5f);
  EXPECT_NE(e.flags & EmitterInstance::kFlagLifeEnded, 0u);
  EXPECT_FLOAT_EQ(e.age, 1.0f);
  EXPECT_FLOAT_EQ(e.lastStep, 0.5f);

  // A plain assignment, so the life-ended flag from the first block goes too. Emission mode 1 is
  // what makes the new cycle clear the has-emitted flag.
  e.flags = EmitterInstance::kFlagHasEmitted | (1u << EmitterInstance::kEmissionModeShift);
  e.age = 0.75f;
  // With option 10 set the life loops: 0.75 + 0.5 - 1.0 leaves an age of 0.25, and parameter 0
  // supplies the next life of 4.0.
  d.options[10] = 1;
  d.params[0] = 4.0f;
  StepEmitterLife(e, d, 0.5f);
  EXPECT_EQ(e.flags & EmitterInstance::kFlagLifeEnded, 0u);
  EXPECT_FLOAT_EQ(e.age, 0.25f) << "the next cycle starts with what was left";
  EXPECT_FLOAT_EQ(e.life, 4.0f);
  EXPECT_EQ(e.flags & EmitterInstance::kFlagHasEmitted, 0u) << "emission over the life starts again";

  // A running spawn timer holds the age at 0.25, but the total time counts on: three steps of 0.5
  // make 1.5.
  e.spawnTimer = 1.0f;
  StepEmitterLife(e, d, 0.5f);
  EXPECT_FLOAT_EQ(e.age, 0.25f);
  EXPECT_FLOAT_EQ(e.totalTime, 1.5f);

  e.owningEffect = nullptr;
  StepEmitterLife(e, d, 0.5f);
  EXPECT_NE(e.flags & EmitterInstance::kFlagLifeEnded, 0u) << "an emitter without its effect ends";
  EXPECT_FLOAT_EQ(e.age, e.life);
}

TEST_F(EmitterTimersTest, FadesScaleTheIntensityAndFinish) {
  d.options[10] = 1;
  d.params[6] = 1.0f;
  d.params[7] = 2.0f;
  // The 16 keys rise evenly from 0 to 15 * 17 = 255. Halfway lies between key 7 (0.467) and key 8
  // (0.533), so the tolerance of 0.01 below rejects a result that merely picks one of them.
  for (int k = 0; k < 16; ++k) d.tracks[0].keys[k] = static_cast<uint8_t>(k * 17);
  d.tracks[0].constant = 0;
  float scales[3] = {1.0f, 1.0f, 1.0f};
  e.fadeTime = 1.0f;
  StepEmitterFade(e, d, 0.5f, scales);
  EXPECT_FLOAT_EQ(e.fadeTime, 0.5f);
  EXPECT_NEAR(scales[1], 0.5f, 0.01f) << "halfway along the fade-in track";
  // 0.5 - 0.75 would go below zero, where a time means fading out, so the fade-in has to stop at
  // exactly 0.
  StepEmitterFade(e, d, 0.75f, scales);
  EXPECT_FLOAT_EQ(e.fadeTime, 0.0f);

  // A negative time is a fade-out counting up to 0: -2 becomes -1 after the first step, and the
  // 1.5 after it overshoots and is held at 0, which finishes the emitter.
  e.fadeTime = -2.0f;
  scales[1] = 1.0f;
  // 51 / 255 gives the scale of 0.2 expected below.
  SetTrack(d.tracks[1], 51);
  StepEmitterFade(e, d, 1.0f, scales);
  EXPECT_FLOAT_EQ(scales[1], 0.2f);
  EXPECT_EQ(e.stateFlags & EmitterInstance::kStateFinished, 0u);
  StepEmitterFade(e, d, 1.5f, scales);
  EXPECT_NE(e.stateFlags & EmitterInstance::kStateFinished, 0u);
  EXPECT_FLOAT_EQ(e.fadeTime, 0.0f);

  d.options[10] = 0;
  e.stateFlags = 0;
  e.flags = EmitterInstance::kFlagLifeEnded;
  StepEmitterFade(e, d, 0.1f, scales);
  EXPECT_NE(e.stateFlags & EmitterInstance::kStateFinished, 0u) << "without loops a finished life finishes";
}

TEST_F(EmitterTimersTest, CueRowWaitsDistanceOverSpeedThenFadesIn) {
  d.flags |= 1u << 22;
  d.params[24] = 1.0f;
  d.params[25] = 0.5f;
  FXView view;
  // The delay is distance over speed, 340 / 680 = 0.5 s, or four steps of 0.125.
  view.cue = {1, 680.0f, 77};
  e.viewDistances[0] = 340.0f;
  constexpr float kStep = 0.125f;  // exact in binary, so the counts below are exact
  StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 4) << "delayed";
  EXPECT_FLOAT_EQ(e.cueRows[0].timer, 0.5f);
  // Four steps use up the delay, yet the row changes state only on the call after that. The call
  // that started the delay took nothing off it.
  for (int i = 0; i < 4; ++i) StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 4) << "0.5 s have not yet passed";
  StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 2) << "fading in";
  EXPECT_EQ(e.cueRows[0].id, 77u);
  // Eight steps of 0.125 fill the one second of parameter 24. As with the delay, the full blend is
  // reached one call before the state moves on.
  for (int i = 0; i < 8; ++i) StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 2);
  EXPECT_FLOAT_EQ(e.cueRows[0].blend, 1.0f);
  StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 1) << "on after parameter 24 seconds";

  view.cue.active = 0;
  StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 3);
  // Parameter 25 gives 0.5 s to fade out. The row is reset on the fifth call after the cue goes
  // inactive: one enters state 3, three stay there, and the next clears state and id.
  for (int i = 0; i < 3; ++i) StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 3);
  StepEmitterCueRows(e, d, kStep, &view, 1);
  EXPECT_EQ(e.cueRows[0].state, 0) << "faded out and reset";
  EXPECT_EQ(e.cueRows[0].id, EmitterCueRow::kNoId);
}

TEST_F(EmitterTimersTest, AResetRowResetsTheRowsAfterIt) {
  d.flags |= 1u << 22;
  FXView views[2];
  views[0].cue = {0, 0.0f, 5};
  views[1].cue = {1, 0.0f, 6};
  // Row 0 is waiting for a cue that is no longer active, so it resets and takes row 1 with it,
  // although row 1's own cue is active.
  e.cueRows[0].state = 4;
  e.cueRows[1].state = 1;
  e.cueRows[1].blend = 1.0f;
  StepEmitterCueRows(e, d, 0.1f, views, 2);
  EXPECT_EQ(e.cueRows[0].state, 0);
  EXPECT_EQ(e.cueRows[1].state, 0);
  EXPECT_FLOAT_EQ(e.cueRows[1].blend, 0.0f);
  // Row 0 is already at 0 and has nothing left to reset, so row 1 can start again. Speed 0 means
  // no delay rather than a division by zero.
  StepEmitterCueRows(e, d, 0.1f, views, 2);
  EXPECT_EQ(e.cueRows[1].state, 2) << "speed 0 takes the cue up at once";
  EXPECT_EQ(e.cueRows[1].id, 6u);
}

TEST_F(EmitterTimersTest, EmissionStateKeepsLastOrParksByKind) {
  struct Case {
    uint8_t kind;
    bool spawnRecord;
    int32_t a, b;
    bool keep, parked;
  };
  // Kind 0 keeps its last particles unless a spawn record comes with a nonzero `a`; kinds 2 and 4
  // park the emitter, and kind 3 does neither.
  const Case cases[] = {
      {0, false, 0, 0, true, false}, {0, true, 1, 0, false, false}, {0, true, 0, 0, true, false},
      {2, true, 0, 0, false, true},  {3, true, 0, 0, false, false}, {4, true, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    d.options[2] = c.kind;
    // The flags and timers are dirtied again for every case, so the clearing checked below is the
    // work of this reset and not of an earlier one.
    e.flags = EmitterInstance::kFlagAllocated | EmitterInstance::kFlagHasEmitted;
    e.stateFlags = EmitterInstance::kStateWaiting;
    e.fadeTime = 3.0f;
    e.rememberedParticles[2] = 4;
    ResetEmissionState(e, d, c.spawnRecord, c.a, c.b);
    EXPECT_EQ((e.flags & EmitterInstance::kFlagKeepLast) != 0, c.keep) << int(c.kind) << c.spawnRecord << c.a;
    EXPECT_EQ((e.flags & EmitterInstance::kFlagParked) != 0, c.parked) << int(c.kind) << c.spawnRecord << c.a;
    EXPECT_EQ(e.flags & EmitterInstance::kFlagHasEmitted, 0u);
    EXPECT_EQ(e.stateFlags & EmitterInstance::kStateWaiting, 0u);
    EXPECT_NE(e.stateFlags & EmitterInstance::kStateOption3Not2, 0u);
    EXPECT_FLOAT_EQ(e.fadeTime, 0.0f);
    EXPECT_EQ(e.rememberedParticles[2], -1);
  }
  d.options[2] = 0;
  d.flags |= EmitterDefinition::kFlagTrack2Constant;
  d.integers[1] = 3;
  ResetEmissionState(e, d, false, 0, 0);
  EXPECT_TRUE(e.IsParked()) << "kept last with a constant track 2";
  EXPECT_EQ((e.stateFlags >> EmitterInstance::kStateEventListsShift) & 3u, 1u);
}

TEST_F(EmitterTimersTest, ViewDistancesFromTheEmitter) {
  FXView views[2];
  // The emitter is left at its default position, the origin, so the distances are the lengths of
  // the eye vectors: 3, 4, 0 gives 5.
  views[0].eye = {3.0f, 4.0f, 0.0f, 0.0f};
  views[1].eye = {0.0f, 0.0f, 10.0f, 0.0f};
  MeasureViewDistances(e, views, 2);
  EXPECT_FLOAT_EQ(e.viewDistances[0], 5.0f);
  EXPECT_FLOAT_EQ(e.viewDistances[1], 10.0f);
}

}  // namespace
}  // namespace zyn
