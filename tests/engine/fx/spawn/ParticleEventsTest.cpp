/*
 * Follows a particle event from the particle to the effect it starts. The fixture builds a small
 * effect resource by hand, names it in the emitter definition and adds an instance to own the
 * emitters. StartParticleEvent is called directly in the first two tests; the last one posts a
 * command and lets the end of the emitter process start the effect. Started effects land in the
 * global effect list, which the destructor empties for the next test.
 */
#include "engine/fx/spawn/ParticleEvents.h"

#include <gtest/gtest.h>

#include "engine/core/Ptr32.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/EffectsSystem.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/resource/DTPDataSection.h"
#include "tests/engine/fx/process/EmitterFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

constexpr uint32_t kEventEffectId = 7310;

class ParticleEventsTest : public EmitterFixture {
 protected:
  ParticleEventsTest() {
    FXComponentTable().Construct("FXComponentArray");
    // An effect resource played by the event: its owner data is the fixture's set and its
    // command list is empty.
    packer::ByteLayout layout;
    // The head is two words: the first points to the effect set that owns the resource, the second
    // to its command list.
    const uint32_t head = layout.Append(8);
    layout.Put<uint32_t>(head, Ptr32<const EffectSetRecord>(static_cast<const EffectSetRecord*>(FindDTPData(kSetId))).Word());
    const uint32_t list = layout.Append(4);
    // A list that holds just the end mark is valid and plays nothing.
    layout.Put<uint16_t>(list, FragmentCommandHead::kEnd);
    layout.Point(head + 4, list);
    Place(kEventEffectId, layout);
    owner_ = &world_.Add(55);
    // Event list 0 reads its effect id from this integer. Lists 1 and 2 are left without one,
    // which the refusal test relies on.
    definition->integers[1] = static_cast<int32_t>(kEventEffectId);
  }
  ~ParticleEventsTest() override {
    // The head is read anew on each turn because freeing an effect takes it out of the list.
    for (EffectInstance* e = GetEffectList(); e != nullptr; e = GetEffectList()) FreeEffectInstance(e);
    while (GetRequestList() != nullptr) UnqueueEffect(*GetRequestList());
  }
  EmitterInstance& Owned() {
    EmitterInstance& e = Emitter();
    e.owner = owner_->handle;
    return e;
  }

  ::test::InstanceWorld world_;
  Instance* owner_ = nullptr;
};

TEST_F(ParticleEventsTest, AnEventStartsItsEffectAtTheParticleWithItsValue) {
  EmitterInstance& e = Owned();
  Particle* p = e.particles.Take();
  p->position = {1.0f, 2.0f, 3.0f, 0.0f};
  // The particle's event value travels with the effect as its first scale.
  p->eventValues[0] = 0.75f;
  FXInstance* fx = StartParticleEvent(e, p, 0, nullptr, nullptr);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->owner, owner_);
  EXPECT_EQ(fx->effectId, static_cast<int32_t>(kEventEffectId));
  const EffectSpawnParams& params = fx->params;
  EXPECT_TRUE(params.Has(EffectSpawnParams::kPosition));
  EXPECT_TRUE(params.Has(EffectSpawnParams::kOrientation));
  EXPECT_TRUE(params.Has(EffectSpawnParams::kScaleA));
  EXPECT_FLOAT_EQ(params.position.y, 2.0f);
  EXPECT_FLOAT_EQ(params.scaleA, 0.75f);
  EXPECT_FALSE(params.Has(EffectSpawnParams::kSourceEmitter)) << "the definition's data bit is clear";

  // A given point and rotation replace the particle's, and the value is not carried.
  const Vector3 at = {9.0f, 9.0f, 9.0f, 0.0f};
  const Vector4 turned = {0.0f, 0.0f, 1.0f, 0.0f};
  // The same particle still holds 0.75, so a missing scale shows that the explicit placement
  // dropped it.
  FXInstance* placed = StartParticleEvent(e, p, 0, &at, &turned);
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->params.position.x, 9.0f);
  EXPECT_FALSE(placed->params.Has(EffectSpawnParams::kScaleA));
}

TEST_F(ParticleEventsTest, NothingStartsWithoutOwnerEffectOwnerParticleOrTarget) {
  EmitterInstance& e = Owned();
  Particle* p = e.particles.Take();
  // Each call below lacks one thing the event needs, while the rest is in order.
  EXPECT_EQ(StartParticleEvent(e, nullptr, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(StartParticleEvent(e, p, 1, nullptr, nullptr), nullptr) << "list 1 names no effect";
  EXPECT_EQ(StartParticleEvent(e, p, 2, nullptr, nullptr), nullptr);
  // Cleared only after the list checks, as the same emitter serves them and would be refused for
  // this reason instead.
  e.owningEffect = nullptr;
  EXPECT_EQ(StartParticleEvent(e, p, 0, nullptr, nullptr), nullptr);
  EmitterInstance& orphan = Emitter();
  // This handle names no instance in the world, so the emitter has no living owner.
  orphan.owner = {9, 999};
  EXPECT_EQ(StartParticleEvent(orphan, orphan.particles.Take(), 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetEffectList(), nullptr);
}

TEST_F(ParticleEventsTest, ThePostedEventIsStartedByTheCommandDrain) {
  // The clocks are global, so a copy is kept and put back for the tests that follow.
  const EffectClocks savedClocks = GetEffectClocks();
  EffectsSystem system;
  InitEffectsSystem(system);  // installs the event command
  EmitterInstance& e = Owned();
  Particle* p = e.particles.Take();
  // The command names emitter and particle by index and not by pointer, since it is carried out
  // later.
  PostEmitterCommand(kEmitterCommandParticleEvent, static_cast<uint32_t>(e.poolIndex), p->Index(), 0);
  // Nothing is started by posting alone; the queued command runs here.
  FinishEmitterProcess();
  ASSERT_NE(GetEffectList(), nullptr);
  EXPECT_EQ(static_cast<FXInstance*>(GetEffectList())->effectId, static_cast<int32_t>(kEventEffectId));
  // The action was installed globally, so it is removed before the test and its local system end.
  SetEmitterCommandAction(kEmitterCommandParticleEvent, nullptr);
  GetEffectClocks() = savedClocks;
}

}  // namespace
}  // namespace zyn::test
