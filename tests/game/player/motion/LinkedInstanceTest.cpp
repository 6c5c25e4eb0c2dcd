// The player's link to another instance: parenting, relinking, release of a dead link,
// suppressed attaching, loops refused, and a hair object that is not loaded.
#include <gtest/gtest.h>

#include "engine/core/math/Matrix.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/player/PlayerFamily.h"
#include "tests/game/player/motion/MotionFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace test_player {
namespace linked_instance_test {

using zyn::HierarchyComponent;
using zyn::Instance;

class LinkedInstanceTest : public testing::Test {
 protected:
  // The rig is a member, so its player already exists when this body runs. The table is
  // constructed before the first Create because records of an earlier test would otherwise still
  // be in it.
  LinkedInstanceTest() {
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    HierarchyComponent::Create(*rig.hero);
    platform = &Linked(40);
  }
  // This body runs before the members are destroyed, so the hierarchy records go while the rig's
  // instances still exist.
  ~LinkedInstanceTest() override { zyn::HierarchyComponentTable().Construct("HierarchyComponentArray"); }

  Instance& Linked(uint32_t uniqueId) {
    Instance& instance = rig.world.Add(uniqueId);
    HierarchyComponent::Create(instance);
    return instance;
  }
  // Dereferences without a null check, relying on the component the constructor gave the player.
  HierarchyComponent& Links() { return *HierarchyComponent::Of(rig.hero); }

  MotionRig rig;
  // Bound to the rig's player, so it has to be declared after the rig.
  zyn::Player& player = *rig.player;
  Instance* platform = nullptr;
};

TEST_F(LinkedInstanceTest, LinkingParentsThePlayerAndRelinkingKeepsTheBone) {
  player.LinkTo(platform, 3, 1);
  EXPECT_EQ(Links().parent, platform);
  EXPECT_EQ(player.GetLinkedInstance(), platform);
  EXPECT_EQ(player.link.bone, 3);
  // The third argument of LinkTo drives both bits of the mask: 1 sets them here, 0 clears them in
  // the relink below.
  EXPECT_EQ(Links().attachFlags & 0x6, 0x6);
  EXPECT_EQ(Links().linkedPlacementId, 40u);

  // Relinking to the same instance updates the offset choice but ignores the new bone 7. Only a
  // different instance, 41 below, brings its bone along.
  player.LinkTo(platform, 7, 0);
  EXPECT_EQ(player.link.bone, 3) << "the same instance keeps its bone";
  EXPECT_EQ(player.link.keepsOffset, 0);
  EXPECT_EQ(Links().attachFlags & 0x6, 0);

  Instance& other = Linked(41);
  player.LinkTo(&other, 7, 0);
  EXPECT_EQ(player.link.bone, 7);
  EXPECT_EQ(Links().parent, &other);
}

TEST_F(LinkedInstanceTest, AnInstanceBelowThePlayerIsRefused) {
  Instance& carried = Linked(42);
  Instance& below = Linked(43);
  // Builds the chain player, carried, below. Linking the player under either of them, or under
  // herself, would close a loop in the hierarchy.
  HierarchyComponent::Of(&carried)->AttachTo(rig.hero, zyn::kSegmentBone, 0, zyn::kSegmentBone, zyn::kNoSegment);
  HierarchyComponent::Of(&below)->AttachTo(&carried, zyn::kSegmentBone, 0, zyn::kSegmentBone, zyn::kNoSegment);
  for (Instance* refused : {&carried, &below, rig.hero}) {
    player.LinkTo(refused, 1, 1);
    EXPECT_EQ(player.GetLinkedInstance(), nullptr);
    EXPECT_EQ(Links().parent, nullptr);
  }
  player.LinkTo(nullptr, 1, 1);
  EXPECT_FALSE(player.link.flag);
}

TEST_F(LinkedInstanceTest, ReleasingEndsALiveLinkAndLeavesADeadOneAsItWas) {
  player.LinkTo(platform, 3, 1);
  player.ReleaseLinkedInstance();
  EXPECT_EQ(Links().parent, nullptr);
  EXPECT_EQ(Links().linkedPlacementId, 0u);
  EXPECT_FALSE(player.link.handle.IsSet());
  EXPECT_EQ(player.link.bone, 0);

  Instance& doomed = Linked(44);
  player.LinkTo(&doomed, 5, 1);
  // Copied before the slot is freed, so the check below does not read the handle out of a freed
  // instance.
  const zyn::InstanceHandle handle = doomed.handle;
  // The player is unparented first, so freeing the slot leaves only the link's handle pointing at
  // the dead instance.
  Links().Detach();
  zyn::FreeInstanceSlot(doomed.handle.slotIndex);
  player.ReleaseLinkedInstance();
  EXPECT_EQ(player.link.handle, handle);
  EXPECT_EQ(player.link.bone, 5);
  EXPECT_EQ(player.link.keepsOffset, 1);
  EXPECT_EQ(player.GetLinkedInstance(), nullptr) << "a stale link reads as none";
}

TEST_F(LinkedInstanceTest, SuspendingKeepsTheLinkAndSuppressedAttachingOnlyRecordsIt) {
  player.LinkTo(platform, 2, 1);
  player.DetachFromLinkedInstance();
  EXPECT_EQ(Links().parent, nullptr);
  EXPECT_EQ(player.GetLinkedInstance(), platform);
  player.ReattachToLinkedInstance();
  EXPECT_EQ(Links().parent, platform);
  // Clears the link, so the LinkTo below starts from none instead of meeting the same instance
  // again.
  player.ReleaseLinkedInstance();

  player.link.attachSuppressed = 1;
  player.LinkTo(platform, 2, 1);
  EXPECT_EQ(player.GetLinkedInstance(), platform);
  EXPECT_EQ(Links().parent, nullptr);
  // The flags follow the offset choice even though no parent was set.
  EXPECT_EQ(Links().attachFlags & 0x6, 0x6);
  player.ReattachToLinkedInstance();
  EXPECT_EQ(Links().parent, nullptr);
}

TEST_F(LinkedInstanceTest, TheOffsetKeepsThePlayersWorldOrientationUnderTheLinkAndItsVelocityAdds) {
  platform->rotation = {0.0f, 0.0f, 0.5f, 0};
  rig.hero->rotation = {0.0f, 0.0f, 1.25f, 0};
  // The two headings differ by 0.75 about z, and the offset has to make up that difference for the
  // matrices below to agree.
  player.LinkTo(platform, -1, 1);
  zyn::Matrix world;
  Links().GetParentSegmentMatrix(&world);  // the parent segment carried through the offset
  zyn::Matrix own;
  rig.hero->GetWorldMatrix(own);
  // Compares the three axis rows only. The translation in row 3 is left out, as the offset is
  // checked for orientation.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(world.m[r][c], own.m[r][c], 1e-5f) << r << c;

  const zyn::Vector3 walk = player.GetWorldVelocity();
  // With a platform at rest the link adds nothing, so the z part is the default gravity alone.
  EXPECT_NEAR(walk.z, zyn::kDefaultGravity, 1e-6f) << "the linked instance does not move";
}

// Mode 0 needs no link. Mode 1 needs both a live link and the follow byte, so each condition is
// tried without the other.
TEST_F(LinkedInstanceTest, LimbsOfModeOneLockOnlyWhileFollowingALiveLink) {
  EXPECT_TRUE(player.LimbLockAllowed(0));
  EXPECT_FALSE(player.LimbLockAllowed(1));
  player.LinkTo(platform, 0, 0);
  EXPECT_FALSE(player.LimbLockAllowed(1)) << "linked without the follow byte";
  player.link.follow = 1;
  EXPECT_TRUE(player.LimbLockAllowed(1));
  player.ReleaseLinkedInstance();
  EXPECT_FALSE(player.LimbLockAllowed(1));
}

TEST_F(LinkedInstanceTest, AHairObjectThatIsNotLoadedChangesNothing) {
  Instance& hair = Linked(45);
  // Set directly on the field, so the player has a hair to lose without any object being loaded
  // for it.
  player.hairObject = &hair;
  const uint16_t notLoaded = 4321;
  player.SetHairObject(&notLoaded);
  player.SetHairObject(nullptr);
  EXPECT_EQ(player.hairObject, &hair);
  // A clear removal bit shows that the old hair was not killed before the new object turned out to
  // be unavailable.
  EXPECT_EQ(hair.flags & Instance::kQueuedForRemoval, 0);
}

TEST_F(LinkedInstanceTest, TheHairObjectIsBornInThePlayersUnitAndReplacedOnRequest) {
  ::test::ResidentObject hairData(::test::ObjectOf(77));
  // Matches the number of the resident object above, which stays in scope for both requests.
  const uint16_t hairId = 77;
  player.SetHairObject(&hairId);
  Instance* first = player.hairObject;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(zyn::HierarchyParentOf(first), rig.hero) << "attached by the record's attach names";

  // Asking for the same id again still makes a new instance. The old one is only queued for
  // removal, so its flags can be read below.
  player.SetHairObject(&hairId);
  ASSERT_NE(player.hairObject, nullptr);
  EXPECT_NE(player.hairObject, first);
  EXPECT_NE(first->flags & Instance::kQueuedForRemoval, 0) << "the old hair is killed";
  EXPECT_EQ(zyn::HierarchyParentOf(first), nullptr);
}

}  // namespace linked_instance_test
}  // namespace test_player
