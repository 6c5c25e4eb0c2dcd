/*
 * Exercises the end of an emitter pass, when commands posted during the pass are carried out. The
 * tests mark a pass as running or just post, then call FinishEmitterProcess, which clears the
 * running flags and drains the queue, and look at what became of the emitters. Pool, lists, queue
 * and counters are global, so the fixture empties the first three around each test and the tests
 * compare counters with an earlier reading.
 */
#include <gtest/gtest.h>

#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/EmitterSystem.h"
#include "tests/engine/fx/EffectSetFixture.h"

namespace zyn {
namespace {

class EmitterProcessTest : public test::EffectSetTest {
 protected:
  EmitterProcessTest() {
    Clean();
    EmitterDataRecord* record = PlaceEmitter(751, EnabledEmitter());
    definition = AcquireEmitterDefinition(record, 751);
    definition->options[0] = 1;
  }
  // The emitters go first because they still point at the definition and the effect. The effect is
  // a member, so it must leave the effect queue before its storage ends.
  ~EmitterProcessTest() override {
    Clean();
    ReleaseEmitterDefinition(definition);
    UnqueueEffect(effect);
  }
  static void Clean() {
    // While a flag is set, a release is only posted, so the flags must fall before the emitters
    // are released.
    GetEmitterSystem().running[0] = GetEmitterSystem().running[1] = false;
    ReleaseAllEmitters();
    GetEmitterCommandQueue().Reset();
  }
  EmitterInstance& Usable() {
    EmitterInstance& e = *GetEmitterSystem().pool.Allocate();
    ResetEmitterRecord(e);
    e.particles.Allocate(4, 0);
    // Takes one use of the shared definition per emitter, since releasing an emitter gives one
    // back. The owning effect is needed too: an emitter without one cannot be parked.
    e.definition = AcquireEmitterDefinition(definition->record, 751);
    e.owningEffect = &effect;
    GetEmitterSystem().lists.PushByState(e);
    return e;
  }
  static uint32_t Index(const EmitterInstance& e) { return static_cast<uint32_t>(e.poolIndex); }
  EmitterDefinition* definition = nullptr;
  EffectInstance effect = {};
};

TEST_F(EmitterProcessTest, TheDrainParksSleepsAndReordersThePostedEmitters) {
  EmitterInstance& parked = Usable();
  EmitterInstance& sleeper = Usable();
  EmitterInstance& reordered = Usable();
  Particle* older = reordered.particles.Take();
  reordered.particles.Take();
  GetEmitterSystem().running[0] = true;
  PostEmitterCommand(kEmitterCommandPark, Index(parked));
  ParkEmitter(sleeper);
  EXPECT_FALSE(sleeper.IsParked()) << "not while the passes run";
  PostEmitterCommand(kEmitterCommandSleep, Index(sleeper));
  PostEmitterCommand(kEmitterCommandMoveToHead, Index(reordered), older->Index());
  PostEmitterCommand(kEmitterCommandRunProbes, Index(reordered));
  // Read after the direct ParkEmitter call, so the increase of one checked below comes from the
  // drain alone.
  const uint32_t deferredBefore = GetEmitterProcessCounters().deferred;
  EXPECT_EQ(FinishEmitterProcess(), 4);
  EXPECT_FALSE(GetEmitterSystem().IsRunning());
  EXPECT_TRUE(parked.IsParked());
  EXPECT_TRUE(sleeper.IsAsleep());
  EXPECT_EQ(reordered.particles.Newest(), older);
  EXPECT_EQ(GetEmitterProcessCounters().deferred, deferredBefore + 1);
}

TEST_F(EmitterProcessTest, DestroyAndEndReleaseTheEmitterAndEndItsEffectAtOnce) {
  EmitterInstance& destroyed = Usable();
  destroyed.particles.Take();
  EmitterInstance& ended = Usable();
  GetEmitterSystem().running[1] = true;
  // The result is 1 although the release is only posted; the record stays allocated until the
  // drain.
  EXPECT_EQ(ReleaseEmitter(&destroyed, true), 1);
  PostEmitterCommand(kEmitterCommandEnd, Index(ended));
  EXPECT_TRUE(destroyed.IsAllocated());
  FinishEmitterProcess();
  EXPECT_FALSE(destroyed.IsAllocated()) << "the destroy frees its particles and releases it";
  EXPECT_FALSE(ended.IsAllocated());
  // A kill, as every other end of an emitter asks, so the drain frees the effect rather
  // than letting it end gracefully and stay.
  EXPECT_NE(effect.state & EffectInstance::kKillRequested, 0);
  EXPECT_EQ(effect.queued, 1);
}

TEST_F(EmitterProcessTest, FreeingTheLastParticleOfAnOrphanEndsIt) {
  EmitterInstance& kept = Usable();
  EmitterInstance& orphan = Usable();
  orphan.owningEffect = nullptr;
  Particle* last = orphan.particles.Take();
  Particle* one = kept.particles.Take();
  kept.particles.Take();
  // The kept emitter has an owner and a second particle, so losing one does not end it.
  PostEmitterCommand(kEmitterCommandFreeParticle, Index(kept), one->Index());
  PostEmitterCommand(kEmitterCommandFreeParticle, Index(orphan), last->Index());
  FinishEmitterProcess();
  EXPECT_EQ(kept.particles.LiveCount(), 1);
  EXPECT_TRUE(kept.IsAllocated());
  EXPECT_FALSE(orphan.IsAllocated());
}

TEST_F(EmitterProcessTest, UnusableDefinitionsAreDestroyedAndReleasedEmittersIgnored) {
  EmitterInstance& unusable = Usable();
  // Both emitters share this definition, so the flag turns it unusable for the second one as well.
  // The destroyed count still rises by one only, because the second record is already free when
  // its command is drained.
  unusable.definition->options[0] = 0;
  EmitterInstance& gone = Usable();
  ReleaseEmitter(&gone, true);
  const uint32_t destroyedBefore = GetEmitterProcessCounters().destroyed;
  PostEmitterCommand(kEmitterCommandPark, Index(unusable));
  PostEmitterCommand(kEmitterCommandPark, Index(gone));
  FinishEmitterProcess();
  EXPECT_FALSE(unusable.IsAllocated());
  EXPECT_EQ(GetEmitterProcessCounters().destroyed, destroyedBefore + 1);
  definition->options[0] = 1;
}

TEST_F(EmitterProcessTest, ShutdownFinishesThePassesAndReleasesEverything) {
  Usable();
  Usable();
  // With a pass marked as running, plain releases would just be posted, so shutdown has to finish
  // the pass first.
  GetEmitterSystem().running[0] = true;
  ShutdownEmitters();
  EXPECT_EQ(GetEmitterSystem().pool.LiveCount(), 0);
  EXPECT_FALSE(GetEmitterSystem().IsRunning());
}

}  // namespace
}  // namespace zyn
