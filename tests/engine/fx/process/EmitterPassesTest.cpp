/*
 * Drives whole frames of the emitter process and checks how emitters are batched into jobs, what
 * the counters report and when posted commands take effect. A frame sets its views, starts pass 0,
 * then pass 1, and finishes, which drains the command queue. Between starting and finishing, jobs
 * may be reading the emitters, so a release is posted and carried out by the drain. The second
 * group of tests makes emitters through the creation call and checks when it refuses and what
 * happens to the definition's use count.
 */
#include "engine/fx/process/EmitterPasses.h"

#include <gtest/gtest.h>

#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/process/EmitterStart.h"
#include "tests/engine/fx/process/EmitterFixture.h"

namespace zyn {
namespace {

class EmitterPassesTest : public test::EmitterFixture {
 protected:
  /// One frame of both passes; the jobs of each pass.
  struct Frame {
    uint32_t jobs0;
    uint32_t jobs1;
    int32_t commands;
  };
  // Leaving out the second view gives pass 1 nothing to draw for, which is how a test gets a pass
  // without jobs.
  Frame RunFrame(bool secondView = true) {
    LookDownY(0);
    if (secondView) LookDownY(1);
    StartEmitterPass0(0, 1.0f, nullptr, 0);
    const uint32_t jobs0 = GetEmitterPassCounters().jobs;
    StartEmitterPass1();
    // The job counter runs on through both passes, so the share of pass 1 is the difference from
    // the value read after pass 0.
    const uint32_t jobs1 = GetEmitterPassCounters().jobs - jobs0;
    const int32_t commands = FinishEmitterProcess();
    // Cleared every frame, or a later frame without a second view would still find the old one.
    ClearEffectsViews();
    return {jobs0, jobs1, commands};
  }
  /// Emitters whose pools hold `slots` records.
  void Emitters(int count, int32_t slots) {
    // The pool holds one record more than the base particle count, so 4 slots come from a base of
    // 3. It has to be set before the emitters are made, as their pools are sized then.
    definition->integers[0] = slots - 1;
    for (int i = 0; i < count; ++i) Emitter();
  }
};

TEST_F(EmitterPassesTest, BatchesCloseAtSixteenEmittersOrAParticleWeightAboveSixtyFour) {
  const struct {
    int emitters;
    int32_t slots;
    uint32_t jobs;
  } cases[] = {
      {17, 2, 2},   // 16 looked at, then 1
      {16, 4, 1},   // weight 64 exactly: one batch
      {17, 4, 2},   // the 17th would pass 64
      {3, 100, 3},  // a heavy emitter is taken alone
  };
  // Sixteen emitters of 4 slots weigh 64 and still fit; a 17th would make 68 and opens a second
  // batch. Seventeen of 2 slots weigh just 34, so there the emitter limit closes the batch. One of
  // 100 slots is over the limit by itself but still gets its job.
  for (const auto& c : cases) {
    Clean();
    Emitters(c.emitters, c.slots);
    EXPECT_EQ(RunFrame().jobs1, c.jobs) << c.emitters << " emitters of " << c.slots;
    EXPECT_EQ(GetEmitterPassCounters().emitters, static_cast<uint32_t>(c.emitters));
  }
}

TEST_F(EmitterPassesTest, APassWithoutAViewBuildsNoJobsButTheParkedPassAlwaysRuns) {
  EmitterInstance& parked = Emitter();
  Emitter();
  GetEmitterSystem().lists.Remove(kEmitterListActive, parked);
  parked.flags |= EmitterInstance::kFlagParked;
  // The list is chosen from the emitter's flags, so it leaves the active list first, then gets the
  // parked flag, and is pushed last.
  GetEmitterSystem().lists.PushByState(parked);
  const Frame frame = RunFrame(false);
  EXPECT_EQ(frame.jobs0, 1u);
  EXPECT_EQ(frame.jobs1, 0u);
  EXPECT_FALSE(GetEmitterSystem().IsRunning());
}

TEST_F(EmitterPassesTest, AFrameAdvancesEveryActiveEmitterAndCountsItsParticlesAndQuads) {
  Emitters(5, 9);
  for (int frame = 0; frame < 10; ++frame) RunFrame();
  CountEmitterFrame();
  EXPECT_GT(GetEmitterPassCounters().particles, 5u);
  EXPECT_EQ(GetEmitterPassCounters().quads, GetEmitterPassCounters().particles)
      << "every particle of these emitters faces the camera";
}

TEST_F(EmitterPassesTest, AnEmitterWhoseSetWasUnloadedIsDestroyedByTheDrain) {
  EmitterInstance& e = Emitter();
  Unload(kSetId);
  const Frame frame = RunFrame();
  // The emitter gets no job; the one command counted below is its destroy.
  EXPECT_EQ(frame.jobs1, 0u);
  EXPECT_FALSE(e.IsAllocated());
  EXPECT_EQ(frame.commands, 1);
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 0);
}

TEST_F(EmitterPassesTest, ReleasingWhileThePassesRunPostsADestroyThatTheSameFrameRuns) {
  EmitterInstance& e = Emitter();
  LookDownY(0);
  StartEmitterPass0(0, 1.0f, nullptr, 0);
  StartEmitterPass1();
  // The release reports 1 although it has only been posted; the record stays allocated until the
  // drain.
  EXPECT_EQ(ReleaseEmitter(&e, true), 1);
  EXPECT_TRUE(e.IsAllocated()) << "not while the jobs may read it";
  FinishEmitterProcess();
  EXPECT_FALSE(e.IsAllocated());
}

TEST_F(EmitterPassesTest, ADeferredEmissionPostedDuringTheFrameRunsInItsDrainWithItsCount) {
  EmitterInstance& e = Emitter();
  LookDownY(0);
  StartEmitterPass0(0, 1.0f, nullptr, 0);
  StartEmitterPass1();
  const int32_t before = e.particles.LiveCount();
  PostEmitterCommand(kEmitterCommandEmit, static_cast<uint32_t>(e.poolIndex), 5);
  // A starting value other than 7, so the final check can only pass if the command wrote the unit.
  e.streamUnit = 3;
  PostEmitterCommand(kEmitterCommandSetUnit, static_cast<uint32_t>(e.poolIndex), 7);
  FinishEmitterProcess();
  EXPECT_EQ(e.particles.LiveCount(), before + 5) << "the field is a count, not a particle";
  EXPECT_EQ(e.streamUnit, 7u);
}

class EmitterCreationTest : public test::EmitterFixture {
 protected:
  // Creation measures range against a view, so one is set although these tests run no frames.
  EmitterCreationTest() { LookDownY(0); }
  EmitterInstance* Create(const Vector3& at) {
    anchor.position = at;
    EmitterCreation c;
    c.effect = &effect;
    c.anchor = &anchor;
    c.record = definition->record;
    c.setId = kSetId;
    // An arbitrary index that the first test expects back in the key bits of the emitter's flags.
    c.definitionIndex = 5;
    return CreateEmitterInstance(c);
  }
  Instance anchor;
};

TEST_F(EmitterCreationTest, AOneShotEmitterOutOfRangeIsRefusedAndALoopingOneIsMade) {
  definition->params[2] = 1000.0f;
  // The fixture already holds a use of its own, so later counts are compared with this value and
  // not with zero.
  const uint32_t uses = definition->UseCount();
  definition->options[10] = 0;
  EXPECT_EQ(Create({0.0f, 5000.0f, 0.0f, 0.0f}), nullptr);
  EXPECT_EQ(definition->UseCount(), uses) << "the use it took is given back";
  EmitterInstance* near = Create({0.0f, 500.0f, 0.0f, 0.0f});
  ASSERT_NE(near, nullptr);
  // The same distance that refused the one-shot emitter is accepted for a looping one, which goes
  // on the active list like the near one.
  definition->options[10] = 1;
  EmitterInstance* far = Create({0.0f, 5000.0f, 0.0f, 0.0f});
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(definition->UseCount(), uses + 2);
  EXPECT_NE(far->stateFlags & EmitterInstance::kStateReady, 0u);
  EXPECT_EQ((far->flags >> EmitterInstance::kKeyShift) & 0xFF, 5u);
  EXPECT_EQ(far->owningEffect, &effect);
  EXPECT_GT(far->particles.Capacity(), 0);
  EXPECT_EQ(GetEmitterSystem().lists.Count(kEmitterListActive), 2);
}

TEST_F(EmitterCreationTest, NothingIsMadeWithoutAnAnchorADefinitionOrWhileSwitchedOff) {
  // The anchor is left unset; record and set are valid, so the missing anchor is what refuses the
  // creation.
  EmitterCreation c;
  c.record = definition->record;
  c.setId = kSetId;
  EXPECT_EQ(CreateEmitterInstance(c), nullptr);
  GetEmitterSystem().enabled = false;
  EXPECT_EQ(Create({0.0f, 10.0f, 0.0f, 0.0f}), nullptr);
  // The switch is global. It goes back on here so that the next refusal comes from the disabled
  // definition, and so that later tests can create emitters.
  GetEmitterSystem().enabled = true;
  definition->options[0] = 0;
  EXPECT_EQ(Create({0.0f, 10.0f, 0.0f, 0.0f}), nullptr);
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 0);
}

}  // namespace
}  // namespace zyn
