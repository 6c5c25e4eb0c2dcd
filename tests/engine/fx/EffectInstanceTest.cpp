/*
 * Checks how effects join and leave two shared lists, the list of live effects and the list of
 * pending requests, and when an effect counts as orphaned. NewEffect gives each test a zeroed
 * effect that is already linked. Both lists outlive a test, so each test frees what it links; a
 * leftover would upset later checks for an empty list or a count of 0.
 */
#include "engine/fx/EffectInstance.h"

#include <gtest/gtest.h>

#include "engine/fx/FXComponent.h"
#include "engine/instance/Instance.h"

namespace zyn {
namespace {

EffectInstance* NewEffect() {
  // Zeroing comes before linking, because linking stores list pointers in the effect that a later
  // fill would wipe.
  auto* effect = new EffectInstance;
  FillEffectBytes(effect, 0);
  LinkEffectInstance(*effect);
  return effect;
}

TEST(EffectInstanceTest, TheListIsNewestFirstAndFreeingUnlinksFromBothLists) {
  EffectInstance* older = NewEffect();
  EffectInstance* newer = NewEffect();
  EXPECT_EQ(GetEffectList(), newer);
  EXPECT_EQ(newer->next, older);
  RequestEffect(*older, EffectInstance::kKillRequested);
  EXPECT_EQ(GetRequestCount(), 1u);
  FreeEffectInstance(older);
  EXPECT_EQ(GetRequestCount(), 0u);
  EXPECT_EQ(GetRequestList(), nullptr);
  EXPECT_EQ(newer->next, nullptr);
  FreeEffectInstance(newer);
  EXPECT_EQ(GetEffectList(), nullptr);
}

TEST(EffectInstanceTest, RequestsQueueOnceAndAKillShutsOutLaterRequests) {
  EffectInstance* effect = NewEffect();
  RequestEffect(*effect, EffectInstance::kStopRequested);
  RequestEffect(*effect, EffectInstance::kStopRequested);
  EXPECT_EQ(GetRequestCount(), 1u);
  EXPECT_EQ(effect->queued, 1);
  UnqueueEffect(*effect);
  EXPECT_EQ(GetRequestCount(), 0u);
  EXPECT_EQ(effect->queued, 0);

  EffectInstance* killed = NewEffect();
  // The kill bit is written straight into the state, so nothing is queued yet and the count stays
  // 0 unless the stop request gets through.
  killed->state = EffectInstance::kKillRequested | EffectInstance::kFXInstanceEffect;
  RequestEffect(*killed, EffectInstance::kStopRequested);
  EXPECT_EQ(killed->state, EffectInstance::kKillRequested | EffectInstance::kFXInstanceEffect);
  EXPECT_EQ(GetRequestCount(), 0u);
  FreeEffectInstance(killed);
  FreeEffectInstance(effect);
}

TEST(EffectInstanceTest, AnEffectWhoseOwnersSlotWasReusedIsOrphaned) {
  FXComponentTable().Construct("FXComponentArray");
  Instance torch;
  torch.handle = {5, 77};
  torch.birthSerial = 12;
  FXComponent* fx = CreateFXComponent(torch, nullptr, nullptr);
  EffectInstance* effect = NewEffect();
  // Attaching records the owner's birth serial, 12 here. Once the slot's serial reads 13 the two
  // differ and the effect is orphaned, although its owner pointer has not changed.
  AttachEffectInstance(*effect, &torch);
  EXPECT_EQ(effect->ownerSerial, 12u);
  EXPECT_NE(fx->flags & FXComponent::kHasEffects, 0u);
  EXPECT_FALSE(effect->IsOrphaned());
  torch.birthSerial = 13;  // removed, the slot born again
  EXPECT_TRUE(effect->IsOrphaned());
  AttachEffectInstance(*effect, nullptr);
  EXPECT_FALSE(effect->IsOrphaned());
  FreeEffectInstance(effect);
  DestroyFXComponent(torch);
}

}  // namespace
}  // namespace zyn
