// A player's collectible flags: found and seen bits, numbers out of range, and the order of a
// group.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/statics/Service.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/CollectibleTable.h"

namespace collectible_flags_test {

// Collectibles 5, 6 and 7 form the ordered group 0, in that order; 10 and 11 the unordered
// group 2; the rest belong to no group.
class GroupTable final : public zyn::CollectibleTable {
 public:
  // Numbers share three entries, since only the group in the last field matters to the flags.
  // Outside the table the answer is null.
  const zyn::CollectibleEntry* Find(int32_t index) override {
    if (index < 0 || index >= kCount) return nullptr;
    if (index >= 5 && index <= 7) return &grouped_;
    return index == 10 || index == 11 ? &unordered_ : &loose_;
  }
  const zyn::CollectibleGroup* FindGroup(int32_t group) override {
    return group == 0 ? &group_ : group == 2 ? &unorderedGroup_ : nullptr;
  }
  int32_t FindGroupByName(const char* name) override {
    // A std::string cannot be built from a null pointer, so a null group name has to be turned
    // away before it gets here.
    const std::string wanted = name;
    return wanted == "Ordered" ? 0 : wanted == "Loose" ? 2 : zyn::CollectibleEntry::kNoGroup;
  }
  // List A holds 5, 6, 9; list B holds 10; there is no list C.
  const zyn::CollectibleGroup* FindList(uint32_t list) override {
    return list == 0 ? &listA_ : list == 1 ? &listB_ : nullptr;
  }

 private:
  zyn::CollectibleEntry grouped_ = {0, 1, 0, 0};
  zyn::CollectibleEntry unordered_ = {0, 1, 0, 2};
  zyn::CollectibleEntry loose_ = {2, 0, 0, zyn::CollectibleEntry::kNoGroup};
  // The first field marks the group as ordered, the third is the member count, and the numbers
  // stand in the order they are to be found.
  zyn::CollectibleGroup group_ = {1, 0, 3, {5, 6, 7}};
  zyn::CollectibleGroup unorderedGroup_ = {0, 0, 2, {10, 11}};
  zyn::CollectibleGroup listA_ = {0, 0, 3, {5, 6, 9}};
  zyn::CollectibleGroup listB_ = {0, 0, 1, {10}};
};

class CollectibleFlagsTest : public testing::Test {
 protected:
  GroupTable table;
  // Declared after the table on purpose: members are destroyed in reverse order, so the table
  // outlives the service that refers to it.
  zyn::ScopedService<zyn::CollectibleTable> useTable{zyn::CollectibleTableSlot(), table};
  zyn::CollectibleFlags flags = {};
};

TEST_F(CollectibleFlagsTest, NumbersOutOfRangeChangeNothingAndAnswerFalse) {
  flags.dataSet = 2;
  // 256 is the first number past the range. Cut to eight bits, these would become 44, 255 and 0,
  // so the byte check below also catches a number that wrapped into a valid one.
  for (const int32_t n : {300, -1, 256}) {
    flags.Give(n);
    EXPECT_FALSE(flags.Has(n)) << n;
    EXPECT_EQ(flags.MarkSeen(n), n);
    EXPECT_FALSE(flags.IsSeen(n)) << n;
  }
  for (const uint8_t byte : flags.flags) EXPECT_EQ(byte, 0);
  // Seen and found are separate marks. Marking one as seen must not count it as found, and giving
  // it later keeps the seen mark.
  flags.MarkSeen(9);
  EXPECT_TRUE(flags.IsSeen(9));
  EXPECT_FALSE(flags.Has(9)) << "seen is not found";
  flags.Give(9);
  EXPECT_TRUE(flags.Has(9));
  EXPECT_TRUE(flags.IsSeen(9));
  flags.Clear();
  EXPECT_FALSE(flags.Has(9));
  EXPECT_EQ(flags.dataSet, 2u) << "the data set stays";
}

TEST_F(CollectibleFlagsTest, GivingTheThirdOfAGroupFindsTheFirstTwo) {
  EXPECT_EQ(flags.CountFoundInGroup(0), 0u);
  // Giving a member of an ordered group also finds those before it, so one call yields three.
  // Number 8 lies just past the group and stays unfound.
  flags.Give(7);
  EXPECT_TRUE(flags.Has(5));
  EXPECT_TRUE(flags.Has(6));
  EXPECT_TRUE(flags.Has(7));
  EXPECT_FALSE(flags.Has(8));
  EXPECT_EQ(flags.CountFoundInGroup(0), 3u);
  EXPECT_EQ(flags.CountFoundInGroup(1), 0u) << "an unknown group";
  flags.Give(11);
  EXPECT_FALSE(flags.Has(10)) << "an unordered group finds only what was given";
  EXPECT_EQ(flags.CountFoundInGroup(2), 1u);
}

TEST_F(CollectibleFlagsTest, ListsCountTheirFoundMembersAndAGroupCompletesByName) {
  EXPECT_FALSE(flags.IsGroupComplete("Ordered"));
  flags.Give(6);
  // List A holds 5, 6 and 9. Giving 6 brings in 5 through the ordered group, and 9 is still
  // missing, hence 2.
  EXPECT_EQ(flags.CountFoundOfListA(), 2u) << "5 came with 6";
  EXPECT_EQ(flags.CountFoundOfListB(), 0u);
  EXPECT_EQ(flags.CountFoundOfListC(), 0u) << "no third list";
  EXPECT_FALSE(flags.IsGroupComplete("Ordered"));
  flags.Give(7);
  EXPECT_TRUE(flags.IsGroupComplete("Ordered")) << "filling a group";
  flags.Give(10);
  EXPECT_EQ(flags.CountFoundOfListB(), 1u);
  // Only 10 of the members 10 and 11 has been given, so the group is still open.
  EXPECT_FALSE(flags.IsGroupComplete("Loose"));
  EXPECT_FALSE(flags.IsGroupComplete("Nowhere")) << "an unknown group";
  EXPECT_FALSE(flags.IsGroupComplete(nullptr));
}

}  // namespace collectible_flags_test
