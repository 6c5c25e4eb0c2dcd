/*
 * Spawns particle emitters that are each owned by an effect and checks that the two end together
 * whichever goes first. The effect points to its emitter and the emitter back to its effect; since
 * such an effect is not in the global list, that link is how it is reached. Refusals, ending by
 * id, releasing emitters and an end posted by an emitter's job are each followed to the effect's
 * release. Some paths free the effect directly and others leave it to the request drain, so the
 * tests watch the request count and the block counts.
 */
#include "engine/fx/spawn/EmitterEffects.h"

#include <gtest/gtest.h>

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/world/emitters/EffectSetRecord.h"
#include "tests/engine/fx/process/EmitterFixture.h"

namespace zyn::test {
namespace {

class EmitterEffectsTest : public EmitterFixture {
 protected:
  EmitterEffectsTest() {
    FXComponentTable().Construct("FXComponentArray");
    LookDownY(0);
    anchor_.handle = {3, 333};
    anchor_.position = {0.0f, 500.0f, 0.0f, 0.0f};
    set_ = static_cast<const EffectSetRecord*>(FindDTPData(kSetId));
  }
  // Queued effects are drained here, before anchor_, which they were spawned on, is destroyed.
  ~EmitterEffectsTest() override { DrainEffectRequests(true); }
  EffectInstance* Spawn(int32_t index, int16_t id = 7) {
    return SpawnParticleEffect(&anchor_, nullptr, set_, index, 0, 0, id, nullptr);
  }

  Instance anchor_;
  const EffectSetRecord* set_ = nullptr;
};

TEST_F(EmitterEffectsTest, MakesAnEmitterOwnedByAnEffectOffTheGlobalList) {
  EffectInstance* effect = Spawn(0);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->Kind(), EffectInstance::kParticleEmitterEffect);
  EXPECT_EQ(effect->id, 7);
  EXPECT_EQ(GetEffectList(), nullptr);
  EmitterInstance* emitter = static_cast<ParticleEmitterEffect*>(effect)->emitter;
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->owningEffect, effect);
  EXPECT_EQ(emitter->owner.uniqueId, 333u);
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 1);
  EndEffectNow(effect, true);
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 0);
}

TEST_F(EmitterEffectsTest, RefusesWithoutInstanceSetOrADefinitionOfTheIndex) {
  // The set defines index 0 alone, so -1 and 1 lie just outside on either side.
  EXPECT_EQ(Spawn(-1), nullptr);
  EXPECT_EQ(Spawn(1), nullptr);
  EXPECT_EQ(SpawnParticleEffect(nullptr, nullptr, set_, 0, 0, 0, 7, nullptr), nullptr);
  EXPECT_EQ(SpawnParticleEffect(&anchor_, nullptr, nullptr, 0, 0, 0, 7, nullptr), nullptr);
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 0);
  // Nothing was queued, so these calls were refused before an effect was made.
  EXPECT_EQ(GetRequestCount(), 0u);
}

TEST_F(EmitterEffectsTest, ARefusedEmitterLeavesItsEffectToTheDrain) {
  // With the system off, the effect already exists when its emitter is refused, so it has to be
  // queued for its end although the caller gets null.
  GetEmitterSystem().enabled = false;
  EXPECT_EQ(Spawn(0), nullptr);
  GetEmitterSystem().enabled = true;
  EXPECT_EQ(GetRequestCount(), 1u);
  EXPECT_EQ(DrainEffectRequests(false), 1u);
}

TEST_F(EmitterEffectsTest, EndingByIdZeroEndsOnlyEmittersWithoutAnOwnerEffect) {
  EffectInstance* owned = Spawn(0, 7);
  ASSERT_NE(owned, nullptr);
  EmitterInstance& loose = Emitter();
  // Without an owning effect the emitter has no id to match, and 0 is the value that selects it.
  loose.owningEffect = nullptr;
  loose.owner = anchor_.handle;
  // Of the two live emitters, id 0 takes the loose one, 8 matches nothing, and 7 takes the owned
  // one.
  EndEmittersById(anchor_, false, 0);
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 1);
  EndEmittersById(anchor_, false, 8);
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 1);
  EndEmittersById(anchor_, false, 7);  // its owner effect goes with it
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 0);
}

TEST_F(EmitterEffectsTest, ReleasingAnEmitterFreesTheEffectOnlyItHolds) {
  // The block counts run on from earlier tests, so they are compared as differences from this
  // copy.
  const EffectBlockCounts before = GetEffectBlockCounts();
  ASSERT_NE(Spawn(0, 7), nullptr);
  ASSERT_NE(Spawn(0, 8), nullptr);
  EXPECT_EQ(GetEffectBlockCounts().made - before.made, 2u);
  ReleaseAllEmitters();  // as the level's end does
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 0);
  EXPECT_EQ(GetEffectBlockCounts().freed - before.freed, 2u) << "no effect is left that nothing reaches";

  // One already queued for its end is left to the drain, which frees it once.
  EffectInstance* queued = Spawn(0, 9);
  ASSERT_NE(queued, nullptr);
  RequestEffect(*queued, EffectInstance::kKillRequested);
  ReleaseAllEmitters();
  // Still 2: the queued effect survives its emitter's release, because freeing it here would leave
  // the request list pointing at a freed block.
  EXPECT_EQ(GetEffectBlockCounts().freed - before.freed, 2u);
  EXPECT_EQ(DrainEffectRequests(false), 1u);
  EXPECT_EQ(GetEffectBlockCounts().freed - before.freed, 3u);
}

TEST_F(EmitterEffectsTest, AnEmitterEndedByItsJobAsksItsEffectToEndAtOnce) {
  EffectInstance* effect = Spawn(0);
  ASSERT_NE(effect, nullptr);
  EmitterInstance* emitter = static_cast<ParticleEmitterEffect*>(effect)->emitter;
  // The command names the emitter by pool index, and FinishEmitterProcess carries it out.
  PostEmitterCommand(kEmitterCommandEnd, static_cast<uint32_t>(emitter->poolIndex));
  FinishEmitterProcess();
  EXPECT_NE(effect->state & EffectInstance::kKillRequested, 0);
  // The copy is taken after the emitter has ended, so the one block freed must come from the
  // drain.
  const EffectBlockCounts before = GetEffectBlockCounts();
  EXPECT_EQ(DrainEffectRequests(false), 1u);
  EXPECT_EQ(GetEffectBlockCounts().freed - before.freed, 1u) << "freed, not left to end gracefully";
}

}  // namespace
}  // namespace zyn::test
