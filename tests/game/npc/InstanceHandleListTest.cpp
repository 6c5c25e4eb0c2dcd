/*
 * Checks how two lists that refer to instances by handle cope with duplicates, null instances and
 * instances whose slot has been freed. The tests add instances to a test world, change the list
 * through its add and remove calls, then read back counts, indices and handles. A freed instance
 * is dropped when a later search or removal meets its stale entry. The player list and the
 * ForcedAwarenessList records are reached through shared accessors, so the tests that use them
 * clear them at both ends.
 */
#include <gtest/gtest.h>

#include "engine/instance/InstanceArray.h"
#include "game/npc/ForcedAwarenessList.h"
#include "game/npc/InstanceHandleList.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace {

TEST(InstanceHandleListTest, TheFirstLocalPlayerJoinsAndLeaves) {
  test::InstanceWorld world;
  zyn::GetPlayerList().Clear();
  InstanceHandleList list;
  AddOrRemoveLocalPlayer(list, true);
  EXPECT_EQ(list.Count(), 0u) << "no player";
  const test_player::PlayerRecordBytes record;
  zyn::Instance& remoteHer = world.Add(7);
  zyn::Instance& her = world.Add(8);
  // The remote player is listed first, so taking the first entry without looking at controlKind
  // would put instance 7 into the list instead of 8.
  test_player::MakeListedPlayer(remoteHer, record)->controlKind = zyn::Player::kControlRemote;
  test_player::MakeListedPlayer(her, record)->controlKind = zyn::Player::kControlLocal;
  AddOrRemoveLocalPlayer(list, true);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.At(0), her.handle);
  AddOrRemoveLocalPlayer(list, false);
  EXPECT_EQ(list.Count(), 0u);
  zyn::GetPlayerList().Clear();
}

TEST(InstanceHandleListTest, SearchesDropStaleEntriesAndAddsOnce) {
  test::InstanceWorld world;
  zyn::Instance& a = world.Add(1);
  zyn::Instance& b = *zyn::AllocateInstance();  // no components: its slot can be freed
  zyn::Instance& c = world.Add(3);
  InstanceHandleList list;
  // Adding returns the entry's index, but removing returns the count that is left, so a 1 has a
  // different meaning in the later checks.
  EXPECT_EQ(list.AddOrRemove(&a, true), 0u);
  EXPECT_EQ(list.AddOrRemove(&b, true), 1u);
  EXPECT_EQ(list.AddOrRemove(&c, true), 2u);
  EXPECT_EQ(list.AddOrRemove(&c, true), 2u) << "already listed: its index, nothing added";
  EXPECT_EQ(list.Count(), 3u);
  // b sits between a and c, so the search for c meets the stale entry before it reaches its
  // target.
  zyn::FreeInstanceSlot(b.handle.slotIndex);
  EXPECT_EQ(list.AddOrRemove(&c, true), 1u) << "the stale entry went and the last moved into its place";
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.AddOrRemove(&a, false), 1u) << "removed: the new count";
  EXPECT_EQ(list.AddOrRemove(&a, false), 1u) << "not listed: the count";
  EXPECT_EQ(list.AddOrRemove(&c, false), 0u) << "the only entry removed leaves the list empty";
  // Null is not refused here: it takes index 0 as an empty entry. The next search drops it, so a
  // lands at 0 and the count stays 1 instead of growing to 2.
  EXPECT_EQ(list.AddOrRemove(nullptr, true), 0u);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.AddOrRemove(&a, true), 0u) << "the empty entry is dropped when searched";
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace

namespace {

TEST(ForcedAwarenessListTest, RemovalDropsTheInstanceAndStaleRecords) {
  test::InstanceWorld world;
  zyn::Instance& a = world.Add(1);
  zyn::Instance& gone = *zyn::AllocateInstance();
  zyn::Instance& c = world.Add(3);
  ForcedAwarenessList::Clear();
  ForcedAwarenessList::Add(&a, 1);
  ForcedAwarenessList::Add(&gone, 2);
  ForcedAwarenessList::Add(&c, 3);
  ForcedAwarenessList::Add(&a, 4);
  ForcedAwarenessList::Add(nullptr, 5);
  // Five calls leave four records: the null instance is not recorded, while a second Add of the
  // same instance makes a record of its own.
  ASSERT_EQ(ForcedAwarenessList::Records().Count(), 4u);
  zyn::FreeInstanceSlot(gone.handle.slotIndex);
  ForcedAwarenessList::Remove(&a);
  ASSERT_EQ(ForcedAwarenessList::Records().Count(), 1u) << "both of a's records and the stale one went";
  EXPECT_EQ(ForcedAwarenessList::Records()[0].handle, c.handle);
  // The level is checked along with the handle because records on both sides of c went away, and
  // its 3 must stay paired with it.
  EXPECT_EQ(ForcedAwarenessList::Records()[0].level, 3);
  ForcedAwarenessList::Clear();
}

}  // namespace
