/*
 * Saves the trait sets of local records into a byte block, restores them, and checks the lookups
 * and slot handling that decide which record gets which set. A block is a 12-byte header, with the
 * entry count at offset 8, followed by 544 bytes per local record. On restore, an entry goes to
 * the local record of its slot, or waits in the restored list until that slot joins. Since the
 * count and size come from outside, they are checked before any entry is applied.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/progression/LocalSlotAllocator.h"
#include "game/player/progression/PlayerInfoList.h"

namespace player_info_save_test {

using zyn::PlayerInfo;
using zyn::PlayerInfoList;

// Copied out with memcpy because a byte buffer promises no alignment for a 32-bit read. The block
// must hold at least 12 bytes.
uint32_t CountWord(const std::vector<uint8_t>& block) {
  uint32_t count = 0;
  std::memcpy(&count, block.data() + 8, sizeof(count));
  return count;
}

TEST(PlayerInfoSaveTest, TwoLocalRecordsSaveInElevenHundredBytesAndRestoreIntoAFreshList) {
  PlayerInfoList infos;
  PlayerInfo* first = nullptr;
  PlayerInfo* second = nullptr;
  infos.AcquireLocal(0, &first);
  infos.AcquireLocal(1, &second);
  PlayerInfo* remote = infos.Pool()[0];
  infos.Pool().EraseAt(0);
  remote->local = false;
  infos.Remote().PushBack(remote);
  first->traits.Gain(42);
  second->traits.Gain(7);
  second->traits.Collectibles().flags[3] = 1;
  second->traits.Collectibles().dataSet = 9;

  // 12 header bytes plus 2 times 544 make 1100; a third entry would make 1644.
  ASSERT_EQ(infos.GetSaveRecordSize(), 1100u) << "the remote record is never written";
  // The fill byte shows which parts the writer leaves untouched.
  std::vector<uint8_t> block(infos.GetSaveRecordSize(), 0xee);
  EXPECT_EQ(infos.WriteSaveRecord(block.data(), static_cast<uint32_t>(block.size()) - 1), 0u) << "too short";
  EXPECT_EQ(infos.WriteSaveRecord(block.data(), static_cast<uint32_t>(block.size())), 2u);
  EXPECT_EQ(CountWord(block), 2u);
  EXPECT_EQ(block[0], 0xee) << "the first two header words are the caller's";
  // Starts at 1 so that the 0 expected below has to come from the block.
  uint32_t owner = 1;
  std::memcpy(&owner, block.data() + 12 + 4, sizeof(owner));
  EXPECT_EQ(owner, 0u) << "no address in a save";

  PlayerInfoList fresh;
  PlayerInfo* local = nullptr;
  // Only slot 1 joins before the restore, so one block exercises both paths: slot 1 is applied at
  // once and slot 0 has to wait.
  fresh.AcquireLocal(1, &local);
  ASSERT_TRUE(fresh.RestoreTraitSets(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_TRUE(local->traits.HasTrait(7)) << "the local record of the slot takes its set";
  EXPECT_EQ(local->traits.Collectibles().dataSet, 9u);
  EXPECT_EQ(local->traits.GetOwner(), local);
  ASSERT_EQ(fresh.Restored().Count(), 1u) << "slot 0 was not met yet: kept as restored";
  EXPECT_EQ(fresh.Restored()[0]->slot, 0);
  EXPECT_TRUE(fresh.Restored()[0]->traits.HasTrait(42));
  PlayerInfo* joined = nullptr;
  // The waiting record is handed to slot 0, and its trait set must name that record as owner,
  // since the saved owner word is 0.
  fresh.AcquireLocal(0, &joined);
  EXPECT_EQ(joined->traits.GetOwner(), joined);
}

// The entry count is read from the file: a block holding fewer entries than it says is
// refused whole, as is one shorter than its header.
TEST(PlayerInfoSaveTest, ABlockShorterThanItsCountIsRefusedWhole) {
  PlayerInfoList infos;
  PlayerInfo* record = nullptr;
  infos.AcquireLocal(0, &record);
  record->traits.Gain(3);
  std::vector<uint8_t> block(infos.GetSaveRecordSize());
  infos.WriteSaveRecord(block.data(), static_cast<uint32_t>(block.size()));
  // Skips the 12-byte header, 4 bytes of the entry and the 4-byte owner word to reach the trait
  // flags.
  block[12 + 4 + 4 + 5] = 1;  // trait 5 in the saved image

  struct Case {
    uint32_t count;
    uint32_t size;
    bool accepted;
  };
  // One entry needs 12 + 544 = 556 bytes, so 555 fails and a count of 2 in 556 fails. The count
  // 0x01e1e1e2 times 544 is 64 more than a multiple of 2^32, so a 32-bit size check would see only
  // 76 bytes and accept it. A count of 0 needs just the header: 12 passes and 11 does not.
  for (const Case c : {Case{1, 1100, true}, Case{2, 556, false}, Case{0xffffffffu, 556, false}, Case{0x01e1e1e2u, 556, false},
                       Case{1, 555, false}, Case{0, 12, true}, Case{0, 11, false}}) {
    std::vector<uint8_t> copy = block;
    // Grows the buffer for the 1100-byte case and never shrinks it; the shorter cases differ only
    // in the size passed in.
    copy.resize(std::max<size_t>(copy.size(), c.size));
    std::memcpy(copy.data() + 8, &c.count, sizeof(c.count));
    // Cleared each time so that trait 5 can only come from this pass's restore.
    record->traits.Clear();
    EXPECT_EQ(infos.RestoreTraitSets(copy.data(), c.size), c.accepted) << c.count << " " << c.size;
    EXPECT_EQ(record->traits.HasTrait(5) != 0, c.accepted && c.count == 1) << c.count << " " << c.size;
  }
  EXPECT_EQ(infos.Restored().Count(), 0u);
}

TEST(PlayerInfoSaveTest, SinglePlayerRecordOnlyWithExactlyOneLocalRecord) {
  PlayerInfoList infos;
  zyn::CollectibleFlags flags{};
  // A marker value: if it is still 77 afterwards, the call wrote nothing.
  int32_t slot = 77;
  infos.ReadSinglePlayerRecord(&flags, &slot);
  EXPECT_EQ(slot, 77) << "no local record";

  PlayerInfo* first = nullptr;
  infos.AcquireLocal(0, &first);
  first->traits.Collectibles().flags[9] = 1;
  infos.ReadSinglePlayerRecord(&flags, &slot);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(flags.flags[9], 1);

  PlayerInfo* second = nullptr;
  infos.AcquireLocal(1, &second);
  second->traits.Collectibles().flags[9] = 0;
  // Both outputs are set back, or the values from the successful read above would hide a write.
  flags = {};
  slot = 77;
  infos.ReadSinglePlayerRecord(&flags, &slot);
  EXPECT_EQ(slot, 77) << "two local records leave both alone";
  EXPECT_EQ(flags.flags[9], 0);

  zyn::CollectibleFlags image{};
  image.flags[200] = 1;
  // The slot argument picks the record, so the first one must stay unchanged.
  infos.RestoreSecondTable(image, 1);
  EXPECT_EQ(second->traits.Collectibles().flags[200], 1);
  EXPECT_EQ(first->traits.Collectibles().flags[200], 0);
}

TEST(PlayerInfoSaveTest, ResettingTraitSetsKeepsOnlyTheDataSetWord) {
  PlayerInfoList infos;
  PlayerInfo* record = nullptr;
  infos.AcquireLocal(0, &record);
  zyn::PlayerTraitSetImage image{};
  image.traits[4] = 1;
  image.collectibles.flags[4] = 1;
  image.collectibles.dataSet = 6;
  image.unlockCounter = 3;
  image.gainedCount = 2;
  image.classCounts[6] = 1;
  record->traits.LoadImage(image);
  infos.ResetAllTraitSets();
  zyn::PlayerTraitSetImage expected{};
  expected.collectibles.dataSet = 6;
  // Comparing the raw bytes covers the whole image, so any loaded value that survives the reset
  // fails, not just the fields set above.
  EXPECT_EQ(std::memcmp(&record->traits.GetImage(), &expected, sizeof(expected)), 0);
}

TEST(PlayerInfoSaveTest, LookupsBySlotAndNetworkId) {
  PlayerInfoList infos;
  PlayerInfo* local = nullptr;
  infos.AcquireLocal(0, &local);
  local->networkId = 12;
  PlayerInfo* remote = infos.Pool()[0];
  infos.Pool().EraseAt(0);
  remote->slot = 1;
  // Both records share id 12 on purpose, so the result shows the search order.
  remote->networkId = 12;
  infos.Remote().PushBack(remote);
  EXPECT_EQ(infos.GetLocalPlayerInfo(), local);
  EXPECT_EQ(infos.FindBySlot(1), nullptr) << "remote records are not searched by slot";
  EXPECT_EQ(infos.FindByNetId(12), local) << "the local list first";
  remote->networkId = 13;
  EXPECT_EQ(infos.FindByNetId(13), remote);
  EXPECT_EQ(infos.FindByNetId(14), nullptr);

  bool inLocal = false;
  bool restored = false;
  EXPECT_EQ(infos.FindOrTakeBySlot(0, &inLocal, &restored), local);
  EXPECT_TRUE(inLocal);
  EXPECT_FALSE(restored);
  std::vector<PlayerInfo*> held;
  // Emptied by hand because this lookup, unlike AcquireLocal, does not refill the pool. The
  // records are kept aside and put back before the list goes away.
  while (infos.Pool().Count() != 0) {
    held.push_back(infos.Pool()[0]);
    infos.Pool().EraseAt(0);
  }
  EXPECT_EQ(infos.FindOrTakeBySlot(5, nullptr, nullptr), nullptr) << "an empty pool gives none";
  for (PlayerInfo* record : held) infos.Pool().PushBack(record);
}

TEST(PlayerInfoSaveTest, TheOneLocalSlotIsHandedOutOnceAndComesBack) {
  zyn::LocalSlotAllocator slots;
  zyn::LocalSlotEntry* entry = slots.TakeLowest();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->slot, 0);
  EXPECT_EQ(entry->state, zyn::LocalSlotAllocator::kTaken);
  EXPECT_EQ(slots.TakeLowest(), nullptr);
  // Has the same slot number as the real entry but a different address, so Return must go by the
  // entry itself and not by its number.
  zyn::LocalSlotEntry other{0, 0};
  slots.Return(&other);
  EXPECT_EQ(slots.Free().Count(), 0u) << "an entry it did not hand out";
  // Slot 1 was never handed out, so releasing it must not add anything to the free list.
  slots.Release(1);
  EXPECT_EQ(slots.Free().Count(), 0u);
  slots.Release(0);
  ASSERT_EQ(slots.Free().Count(), 1u);
  EXPECT_EQ(slots.TakeLowest(), entry);
  slots.Return(entry);
  EXPECT_EQ(slots.Used().Count(), 0u);
}

}  // namespace player_info_save_test
