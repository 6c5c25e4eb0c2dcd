/*
 * Covers the service through which instances reach their effects: scaling the emitters they own,
 * playing a stretch of an effect's command list, reading the frame step and clearing effects. The
 * emitter tests build emitters directly and tie them to an owner by handle. The sequence tests
 * place a packed effect resource and watch which markers the fixture's parts are asked to spawn.
 * Clearing only marks effects for a kill, so their state can be checked afterwards.
 */
#include "engine/fx/spawn/InstanceEffects.h"

#include <gtest/gtest.h>

#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/fx/spawn/EmitterEffects.h"
#include "tests/engine/fx/process/EmitterFixture.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kSequenceSetId = 7420;
constexpr uint32_t kSequenceId = 7421;

TEST(InstanceEffectsSlotTest, TheEffectsSystemsOwnIsTheDefault) {
  EXPECT_NE(dynamic_cast<SpawnedInstanceEffects*>(&GetInstanceEffects()), nullptr);
  EXPECT_FALSE(InstanceEffectsSlot().OnLeastDefault());
}

class InstanceEmittersTest : public EmitterFixture {
 protected:
  InstanceEmittersTest() {
    // The two handles must differ, since an emitter is matched to its instance by handle.
    owner_.handle = {3, 333};
    other_.handle = {4, 444};
  }
  EmitterInstance& OwnedBy(const Instance& instance) {
    EmitterInstance& e = Emitter();
    e.owner = instance.handle;
    return e;
  }

  Instance owner_;
  Instance other_;
  SpawnedInstanceEffects effects_;
};

TEST_F(InstanceEmittersTest, IntensityAndFireScaleReachOnlyTheInstancesEmitters) {
  EmitterInstance& first = OwnedBy(owner_);
  // The foreign emitter is made between the two owned ones, so a walk that failed to skip it would
  // count it as a fire point.
  EmitterInstance& foreign = OwnedBy(other_);
  EmitterInstance& second = OwnedBy(owner_);
  effects_.SetIntensity(owner_, 0.25f);
  EXPECT_EQ(first.scaleBlock.scales[SpawnedInstanceEffects::kIntensityScale], 0.25f);
  EXPECT_EQ(second.scaleBlock.scales[SpawnedInstanceEffects::kIntensityScale], 0.25f);
  // A scale of 1 is the untouched value.
  EXPECT_EQ(foreign.scaleBlock.scales[SpawnedInstanceEffects::kIntensityScale], 1.0f);
  // The instance's emitters in list order (newest first): index 1 is the first made.
  effects_.SetFireEmitterScale(owner_, 1, 0.5f);
  EXPECT_EQ(first.scaleBlock.scales[SpawnedInstanceEffects::kFireSizeScale], 0.5f);
  EXPECT_EQ(first.scaleBlock.scales[SpawnedInstanceEffects::kFireCountScale], 0.5f);
  EXPECT_EQ(second.scaleBlock.scales[SpawnedInstanceEffects::kFireSizeScale], 1.0f);
  effects_.SetFireEmitterScale(owner_, 5, 0.1f);  // a point it does not have: nothing
  EXPECT_EQ(second.scaleBlock.scales[SpawnedInstanceEffects::kFireSizeScale], 1.0f);
}

class InstanceSequenceTest : public SpawnTest {
 protected:
  InstanceSequenceTest() {
    // Frames 0 and 3 put the two commands into different windows, and the markers 1 and 2 tell
    // which one was played.
    PlaceEffect(kSequenceId, {{.frame = 0, .marker = 1}, {.frame = 3, .marker = 2}}, PlaceSet(kSequenceSetId));
  }
  SpawnedInstanceEffects effects_;
};

TEST_F(InstanceSequenceTest, ASequenceIsTheResourcesCommandListPlayedWindowByWindow) {
  Instance& instance = Born(1);
  EXPECT_TRUE(effects_.FindEffectSequence(kSequenceId + 1).Empty());
  const EffectSequence sequence = effects_.FindEffectSequence(kSequenceId);
  ASSERT_FALSE(sequence.Empty());
  // The window from 0 to 2 reaches only the command at frame 0. One is still to come at frame 3,
  // so the result is false.
  EXPECT_FALSE(effects_.PlayEffectSequence(instance, sequence, 0, 2, 0, 0, nullptr));
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{1}));
  EXPECT_FALSE(parts.placed);
  EffectOverrides overrides;
  // With the first vector flagged, the parts see a placed spawn; without overrides they did not.
  overrides.flags = EffectOverrides::kFirstVector;
  EXPECT_TRUE(effects_.PlayEffectSequence(instance, sequence, 2, 4, 0, 0, &overrides));  // the last one played
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(parts.placed);
  // An empty sequence has nothing left to play and so reports itself finished at once.
  EXPECT_TRUE(effects_.PlayEffectSequence(instance, EffectSequence{}, 0, 9, 0, 0, nullptr));
}

TEST_F(InstanceSequenceTest, TheStepIsTheClocksWholeFramesAndClearingKillsTheInstancesEffects) {
  // The clock counts ticks, and the step is given in whole frames: three frames' worth of ticks
  // reads as 3.
  GetEffectClocks().Advance(3 * kEffectTicksPerFrame);
  EXPECT_EQ(effects_.EffectFrameStep(), 3);
  Instance& instance = Born(1);
  Instance& other = Born(2);
  auto* mine = NewEffect<EffectInstance>();
  auto* theirs = NewEffect<EffectInstance>();
  AttachEffectInstance(*mine, &instance);
  AttachEffectInstance(*theirs, &other);
  LinkEffectInstance(*mine);
  LinkEffectInstance(*theirs);
  // Both effects are in the same list, so only the owner tells them apart.
  effects_.ClearEffects(instance);
  EXPECT_NE(mine->state & EffectInstance::kKillRequested, 0);
  EXPECT_EQ(theirs->state & EffectInstance::kKillRequested, 0);
}

}  // namespace
}  // namespace zyn::test
