/*
 * Checks that a local player's traits come back from their save entry and that an entry with a
 * false count is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/progression/PlayerInfoList.h"
#include "game/shell/level/PlayerInfoSaves.h"
#include "game/shell/save/SaveServices.h"

namespace player_info_saves_test {

class PlayerInfoSavesTest : public testing::Test {
 protected:
  // The list is global, so the record acquired by a test is released here, even when an assertion
  // ends the test early.
  void TearDown() override { zyn::GetPlayerInfoList().ReleaseAll(); }
};

TEST_F(PlayerInfoSavesTest, TheEntryCarriesTheLocalTraitSetsAndABrokenOneChangesNothing) {
  zyn::PlayerInfo* record = nullptr;
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &record), zyn::PlayerInfoList::kAcquired);
  record->traits.Gain(17);
  zyn::SaveEntryOwner& owner = zyn::PlayerInfoSaveOwner();
  const uint32_t bytes = owner.GetEntryBytes(15);
  ASSERT_EQ(bytes, 556u);
  std::vector<uint8_t> entry(bytes);
  owner.WriteEntry(15, entry.data(), bytes);

  record->traits.Clear();
  owner.ApplyEntry(15, entry.data(), bytes);
  EXPECT_TRUE(record->traits.HasTrait(17));

  record->traits.Clear();
  const uint32_t tooMany = 2;
  // The count at offset 8 now claims two trait sets, while the 556 bytes were sized for the one
  // local player.
  std::memcpy(entry.data() + 8, &tooMany, sizeof tooMany);
  owner.ApplyEntry(15, entry.data(), bytes);
  EXPECT_FALSE(record->traits.HasTrait(17)) << "an entry shorter than its count is not applied";
}

}  // namespace player_info_saves_test
