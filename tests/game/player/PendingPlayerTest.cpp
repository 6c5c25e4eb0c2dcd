/*
 * Checks a list of object ids that counts as loaded once each listed id has a resident record in
 * the object table. The tests file records by hand under two fixed ids, move one from loading to
 * resident and ask the list again after each step. The fixture erases those records when it ends.
 */
#include <gtest/gtest.h>

#include "engine/instance/objects/ObjectTable.h"
#include "game/player/respawn/PendingPlayer.h"

namespace pending_player_test {

using zyn::PendingPlayer;

class PendingPlayerTest : public testing::Test {
 protected:
  ~PendingPlayerTest() override {
    for (uint32_t id : {kHero, kBow}) zyn::EraseObjectRecord(id);
  }
  // The record only borrows section_, so the destructor has to erase it while the fixture's
  // members still exist.
  void File(uint32_t id, uint16_t state) {
    zyn::ObjectRecord* record = zyn::CreateObjectRecord(id);
    record->state = state;
    record->data = &section_;
  }
  static constexpr uint32_t kHero = 400;
  static constexpr uint32_t kBow = 401;
  zyn::ObjectSectionData section_{};
};

TEST_F(PendingPlayerTest, LoadedOnlyWhenEveryListedObjectIsResident) {
  PendingPlayer objects;
  EXPECT_TRUE(objects.AreObjectsLoaded()) << "an empty list waits for nothing";
  EXPECT_TRUE(objects.Add(kHero));
  EXPECT_TRUE(objects.Add(kBow));
  EXPECT_TRUE(objects.Add(kBow)) << "listed once";
  EXPECT_TRUE(objects.Add(0)) << "no object: nothing listed";
  EXPECT_EQ(objects.Count(), 2u);
  File(kHero, zyn::kObjectResident);
  EXPECT_FALSE(objects.AreObjectsLoaded());
  File(kBow, zyn::kObjectLoading);
  EXPECT_FALSE(objects.AreObjectsLoaded()) << "loading is not resident";
  objects.RequestObjects();  // nothing to ask: one is resident, the other already loading
  File(kBow, zyn::kObjectResident);
  EXPECT_TRUE(objects.AreObjectsLoaded());
}

// Ids from 1000 up are distinct, so each takes a slot of its own and the refusal of 2000 comes
// from the limit, not from a repeat.
TEST_F(PendingPlayerTest, AFullListRefusesMore) {
  PendingPlayer objects;
  for (uint32_t i = 0; i < PendingPlayer::kMaxObjects; ++i) EXPECT_TRUE(objects.Add(1000 + i));
  EXPECT_FALSE(objects.Add(2000));
  EXPECT_EQ(objects.Count(), PendingPlayer::kMaxObjects);
}

}  // namespace pending_player_test
