// Despawning a family object: its children and itself detached, its effects stopped, and a
// kill only for an instance not already on its way out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/families/FamilyDespawn.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace family_despawn_test {

// Stands in for the renderer and records only the effect stops, with instance and id, so a test
// can check whose effects were stopped and how often.
class EffectLog final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay*) override {}
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance& instance, int32_t effectId) override { stopped.push_back({&instance, effectId}); }
  bool FindEffectFade(Instance&, float&) override { return false; }
  void SetEffectFade(Instance&, float) override {}
  struct Stop {
    Instance* instance;
    int32_t effectId;
    // Lets the tests compare whole vectors of stops with EXPECT_EQ, by instance address and id.
    bool operator==(const Stop&) const = default;
  };
  std::vector<Stop> stopped;
};

// Gives every test three instances with hierarchy components but no links yet; a test attaches
// what it needs.
class FamilyDespawnTest : public testing::Test {
 protected:
  void SetUp() override {
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    holder_ = &AddLinked(1);
    arrow_ = &AddLinked(2);
    tip_ = &AddLinked(3);
  }
  // Runs while scene_ and its instances still exist, so removals queued by a test are forgotten
  // before the instances they refer to are destroyed.
  void TearDown() override {
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    ForgetRemovals();
  }
  Instance& AddLinked(uint32_t uniqueId) {
    Instance& instance = scene_.world.Add(uniqueId);
    HierarchyComponent::Create(instance);
    return instance;
  }
  void ForgetRemovals() {
    for (Instance* instance : {holder_, arrow_, tip_}) ForgetInstanceRemoval(*instance);
  }

  ::test::FamilyScene scene_;
  EffectLog effects_;
  // Declared after effects_, so it is built after the log and destroyed before it, and the slot
  // does not refer to a dead object.
  ScopedService<RenderNeighbour> useEffects_{RenderNeighbourSlot(), effects_};
  Instance* holder_ = nullptr;
  Instance* arrow_ = nullptr;
  Instance* tip_ = nullptr;
};

// Links a chain with arrow_ in the middle, tip_ below it and holder_ above, so one call has to
// undo a link in both directions.
TEST_F(FamilyDespawnTest, LetsGoOfChildrenAndParentStopsEffectsAndKills) {
  HierarchyComponent::Of(arrow_)->AttachTo(holder_, kSegmentBone, 0, kSegmentBone, kNoSegment);
  HierarchyComponent::Of(tip_)->AttachTo(arrow_, kSegmentBone, 0, kSegmentBone, kNoSegment);
  Despawn(*arrow_);
  EXPECT_EQ(HierarchyComponent::Of(arrow_)->parent, nullptr);
  EXPECT_EQ(HierarchyComponent::Of(arrow_)->firstChild, nullptr);
  EXPECT_EQ(HierarchyComponent::Of(tip_)->parent, nullptr);
  // The parent's side of the link is checked too, since a detach that cleared only arrow_'s own
  // pointer would leave holder_ with a stale first child.
  EXPECT_EQ(HierarchyComponent::Of(holder_)->firstChild, nullptr);
  EXPECT_EQ(effects_.stopped, (std::vector<EffectLog::Stop>{{arrow_, -1}}));
  EXPECT_NE(arrow_->flags & Instance::kQueuedForRemoval, 0u) << "killed";
  EXPECT_EQ(tip_->flags & Instance::kQueuedForRemoval, 0u) << "the child was let go, not killed";
}

// arrow_ has no parent or child here, so the call also covers an unlinked instance.
TEST_F(FamilyDespawnTest, AnInstanceAlreadyQueuedIsNotKilledAgain) {
  QueueInstanceRemoval(*arrow_);
  const uint32_t pending = GetPendingRemovalCount();
  // Taken after queueing and compared later, so the test assumes nothing about what queueing
  // itself does to the dead bit.
  const uint32_t deadBefore = GetObjectComponent(arrow_)->stateFlags & ObjectComponent::kDead;
  Despawn(*arrow_);
  EXPECT_EQ(GetPendingRemovalCount(), pending);
  EXPECT_EQ(GetObjectComponent(arrow_)->stateFlags & ObjectComponent::kDead, deadBefore) << "no second kill";
  EXPECT_EQ(effects_.stopped.size(), 1u) << "its effects still stop";
}

}  // namespace family_despawn_test
}  // namespace zyn
