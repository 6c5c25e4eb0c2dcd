/*
 * Builds a camp registry from a four-record table and checks its lookups, its saved block and how
 * it reads that block back. Build makes the entries, which point back into the table; Save writes
 * a 20-byte head followed by one 8-byte pair of camp id and state for each entry; Load sets the
 * states of camps that are already built. Build therefore has to come before Load, and the table
 * has to outlive the registry. Most tests change the states or the base camps after saving, so
 * that a value read back can only have come from the block.
 */
#include "game/ui/map/BaseCampRegistryImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/ui/map/BaseCampSaveBlock.h"

namespace zyn {
namespace {

// Camps 3, 20 and 37 share bucket 3 (ids modulo 17); camp 5 has its own.
constexpr uint32_t kHarbour = 3;
constexpr uint32_t kRidge = 20;
constexpr uint32_t kCrypt = 37;
constexpr uint32_t kMarsh = 5;

// Rebuilds the table and the registry for each test. Several tests rely on the order of the
// records, as it decides both the entry index and the place in a bucket's chain.
class BaseCampRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const uint32_t ids[] = {kHarbour, kRidge, kCrypt, kMarsh};
    std::memset(table_, 0, sizeof(table_));
    for (uint32_t i = 0; i < 4; ++i) {
      table_[i].campId = ids[i];
      table_[i].campsiteNumber = static_cast<int32_t>(100 + i);
      // The camps start in states 0, 1, 2 and 0 in table order, while their numbers run from 100
      // to 103.
      table_[i].initialState = static_cast<int32_t>(i % 3);
    }
    table_[2].crypt = 1;
    camps_.Build({table_, 4});
  }

  std::vector<uint8_t> Saved() {
    // The 0xEE fill makes bytes that Save leaves alone recognisable afterwards.
    std::vector<uint8_t> block(camps_.GetSavedSize(), 0xEE);
    camps_.Save(block.data(), static_cast<uint32_t>(block.size()));
    return block;
  }

  static BaseCampSaveHead HeadOf(const std::vector<uint8_t>& block) {
    BaseCampSaveHead head;
    // Copied out because a byte buffer need not be aligned for the struct.
    std::memcpy(&head, block.data(), sizeof(head));
    return head;
  }

  static BaseCampSavePair PairOf(const std::vector<uint8_t>& block, uint32_t i) {
    BaseCampSavePair pair;
    // Pairs follow the head without a gap: pair 1 starts at byte 20 + 8 = 28.
    std::memcpy(&pair, block.data() + sizeof(BaseCampSaveHead) + sizeof(pair) * i, sizeof(pair));
    return pair;
  }

  CampRecord table_[4];
  // The entries keep pointers into table_, so the table is declared first and destroyed last.
  BaseCampRegistryImpl camps_;
};

TEST_F(BaseCampRegistryTest, BuildMakesOneEntryPerRecordWithItsInitialState) {
  ASSERT_EQ(camps_.EntryCount(), 4u);
  for (int32_t i = 0; i < 4; ++i) {
    const BaseCampEntry* entry = camps_.FindEntry(table_[i].campId);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->campRecord, &table_[i]);
    EXPECT_EQ(entry->state, i % 3);
    EXPECT_EQ(entry->index, i);
  }
  EXPECT_EQ(camps_.FindEntry(4), nullptr);
  EXPECT_EQ(camps_.FindCampRecordByNumber(102), &table_[2]);
  EXPECT_EQ(camps_.FindCampRecordByNumber(99), nullptr);

  BaseCampRegistryImpl empty;
  // A null table counts as empty whatever its count says.
  empty.Build({nullptr, 3});
  EXPECT_EQ(empty.EntryCount(), 0u);
  EXPECT_EQ(empty.FindCampRecordByNumber(100), nullptr);
}

TEST_F(BaseCampRegistryTest, ACampListedTwiceKeepsItsFirstRecord) {
  table_[3].campId = kRidge;
  // A second Build replaces the entries of SetUp; otherwise more than three would remain. The
  // first Ridge record, at index 1, wins over the one at index 3.
  camps_.Build({table_, 4});
  EXPECT_EQ(camps_.EntryCount(), 3u);
  EXPECT_EQ(camps_.FindEntry(kRidge)->campRecord, &table_[1]);
}

TEST_F(BaseCampRegistryTest, SaveWritesPairsInBucketOrderThenTheBaseCamps) {
  camps_.SetCurrentBaseCamp(kRidge);
  camps_.SetForwardBaseCamp(kMarsh);
  const std::vector<uint8_t> block = Saved();
  // 20 bytes of head and four pairs of 8 make 52.
  ASSERT_EQ(block.size(), 20u + 8u * 4u);
  const BaseCampSaveHead head = HeadOf(block);
  EXPECT_EQ(head.poolHead[0], 0xEEEEEEEEu) << "the pool's head is the pool's to write";
  EXPECT_EQ(head.currentBaseCamp, kRidge);
  EXPECT_EQ(head.forwardBaseCamp, kMarsh);
  ASSERT_EQ(head.count, 4u);
  // Bucket 3 chains from its head (the latest inserted), then bucket 5.
  const uint32_t order[] = {kCrypt, kRidge, kHarbour, kMarsh};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(PairOf(block, i).campId, order[i]) << i;
    // Each pair has to carry its own camp's state, so the order of ids and the order of states are
    // checked together.
    EXPECT_EQ(PairOf(block, i).state, camps_.FindEntry(order[i])->state);
  }
}

TEST_F(BaseCampRegistryTest, SavingNoCampsWritesTheTwentyByteHead) {
  BaseCampRegistryImpl empty;
  empty.SetCurrentBaseCamp(7);
  empty.SetForwardBaseCamp(8);
  std::vector<uint8_t> block(empty.GetSavedSize());
  // With no entries the size is the head alone, and the base camps still have to survive in it.
  ASSERT_EQ(block.size(), 20u);
  empty.Save(block.data(), 20);
  EXPECT_EQ(HeadOf(block).count, 0u);
  EXPECT_EQ(HeadOf(block).currentBaseCamp, 7u);
  EXPECT_EQ(HeadOf(block).forwardBaseCamp, 8u);
}

TEST_F(BaseCampRegistryTest, LoadRestoresEveryKnownCampAndSkipsAnUnknownOne) {
  // A state that differs from both the initial ones and the reset one wherever the check below
  // needs it: all camps are saved as charted.
  for (uint32_t id : {kHarbour, kRidge, kCrypt, kMarsh}) camps_.FindEntry(id)->state = kCampCharted;
  camps_.SetCurrentBaseCamp(kHarbour);
  std::vector<uint8_t> block = Saved();
  // The second pair names a camp this game-flow data lacks.
  BaseCampSavePair stranger{999, kCampDiscovered};
  // Overwrites pair 1, which is Ridge in the saved order of Crypt, Ridge, Harbour and Marsh.
  std::memcpy(block.data() + sizeof(BaseCampSaveHead) + sizeof(stranger), &stranger, sizeof(stranger));

  // Without this reset the camps would still be charted from before, and the checks would pass
  // even if Load did nothing.
  camps_.ResetStates();
  camps_.SetCurrentBaseCamp(0);
  ASSERT_TRUE(camps_.Load(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_EQ(camps_.FindEntry(kRidge)->state, kCampUndiscovered) << "its pair was overwritten";
  for (uint32_t id : {kHarbour, kCrypt, kMarsh}) EXPECT_EQ(camps_.FindEntry(id)->state, kCampCharted) << id;
  EXPECT_EQ(camps_.FindEntry(999), nullptr);
  EXPECT_EQ(camps_.CurrentBaseCamp(), kHarbour);
}

TEST_F(BaseCampRegistryTest, LoadRefusesABlockItsCountOverrunsAndChangesNothing) {
  camps_.SetCurrentBaseCamp(kMarsh);
  std::vector<uint8_t> block = Saved();
  // 51 bytes are left, but the head's count of 4 needs 52.
  block.pop_back();
  std::vector<uint8_t> none;
  struct Case {
    const uint8_t* block;
    uint32_t bytes;
  };
  const Case cases[] = {
      {block.data(), static_cast<uint32_t>(block.size())},  // the last pair cut short
      {block.data(), 19},                                    // shorter than the head
      {nullptr, 64},
  };
  camps_.ResetStates();
  // The block names Marsh, so finding Ridge after a refused load shows that not even the head was
  // applied.
  camps_.SetCurrentBaseCamp(kRidge);
  for (const Case& c : cases) {
    EXPECT_FALSE(camps_.Load(c.block, c.bytes)) << c.bytes;
    EXPECT_EQ(camps_.CurrentBaseCamp(), kRidge);
    EXPECT_EQ(camps_.FindEntry(kHarbour)->state, kCampUndiscovered);
    EXPECT_EQ(camps_.FindEntry(kCrypt)->state, kCampUndiscovered);
  }
}

TEST_F(BaseCampRegistryTest, AShortBlockKeepsThePairsThatFitAndReadsBack) {
  // Room for 36 bytes: after the head 16 remain, which is two pairs. Save writes a count of 2
  // instead of 4, so the block agrees with itself and Load accepts it.
  std::vector<uint8_t> block(20 + 8 * 2);
  camps_.Save(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(HeadOf(block).count, 2u);
  EXPECT_TRUE(camps_.Load(block.data(), static_cast<uint32_t>(block.size())));
}

TEST_F(BaseCampRegistryTest, ResetStatesKeepsTheBaseCampsAndClearForgetsEverything) {
  camps_.SetCurrentBaseCamp(kHarbour);
  camps_.SetForwardBaseCamp(kCrypt);
  camps_.ResetStates();
  // Reset means 0 and not the record's initial state: Ridge began at 1 and Crypt at 2.
  for (uint32_t id : {kHarbour, kRidge, kCrypt, kMarsh}) EXPECT_EQ(camps_.FindEntry(id)->state, 0);
  EXPECT_EQ(camps_.CurrentBaseCamp(), kHarbour);
  EXPECT_EQ(camps_.ForwardBaseCamp(), kCrypt);

  camps_.Clear();
  EXPECT_EQ(camps_.EntryCount(), 0u);
  EXPECT_EQ(camps_.FindEntry(kHarbour), nullptr);
  // Clear also drops the lookup by camp number, not just the entries.
  EXPECT_EQ(camps_.FindCampRecordByNumber(100), nullptr);
  EXPECT_EQ(camps_.GetSavedSize(), 20u);
  // The table itself is untouched by Clear, so the same records can be built again.
  camps_.Build({table_, 4});
  EXPECT_EQ(camps_.EntryCount(), 4u);
}

}  // namespace
}  // namespace zyn
