#include <gtest/gtest.h>

#include <vector>

#include "game/ui/utilities/Alliances.h"

namespace zyn::test {
namespace {

// Alliance 5 is friendly to itself and to 6, hostile to 7 and ignores 0; alliance 8 is hostile
// to all but its friend 5 and its neutral 9.
class AlliancesTest : public ::testing::Test {
 protected:
  AlliancesTest() {
    entries_.resize(2);
    entries_[0] = {5, kAllianceFriendlyToItself | kAllianceIgnoresNone, {}, List(friends5_), {}, List(enemies5_)};
    entries_[1] = {8, kAllianceHostileToAllButListed, {}, List(friends8_), List(neutrals8_), {}};
    table_.count = 2;
    table_.entries = entries_.data();
  }
  static AllianceIdList List(const std::vector<uint32_t>& ids) {
    AllianceIdList list{static_cast<uint32_t>(ids.size()), {}};
    list.ids = ids.data();
    return list;
  }

  std::vector<uint32_t> friends5_{6}, enemies5_{7}, friends8_{5}, neutrals8_{9};
  std::vector<AllianceRelation> entries_;
  AllianceRelationTable table_{};
};

TEST_F(AlliancesTest, WithoutATableOrAnEntrySameIsFriendAndDifferentIsFoe) {
  const AllianceRelations none;
  EXPECT_TRUE(AreAlliancesFriendly(5, 5, none));
  EXPECT_FALSE(AreAlliancesFriendly(0, 0, none));
  EXPECT_FALSE(AreAlliancesHostile(5, 0, none));
  EXPECT_TRUE(AreAlliancesHostile(5, 6, none));
  EXPECT_FALSE(AreAlliancesHostile(5, 5, none));
  const AllianceRelations table{&table_, false};
  EXPECT_TRUE(AreAlliancesFriendly(3, 3, table)) << "alliance 3 has no entry";
  EXPECT_TRUE(AreAlliancesHostile(3, 4, table));
}

TEST_F(AlliancesTest, EntriesDecideByTheirFlagsAndLists) {
  const AllianceRelations relations{&table_, false};
  struct Case {
    uint32_t a, b;
    bool friendly, hostile;
  };
  const Case cases[] = {
      {5, 5, true, false},   // flag 1
      {5, 6, true, false},   // listed friend
      {5, 7, false, true},   // listed enemy
      {5, 0, false, false},  // flag 4
      {5, 9, false, false},  // unlisted, flag 2 clear
      {8, 5, true, false},   // flag 2: friends are not foes
      {8, 9, false, false},  // flag 2: neutrals are not foes
      {8, 3, false, true},   // flag 2: everybody else is
      {8, 8, false, false},  // the same alliance without flag 1, enemies list empty
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AreAlliancesFriendly(c.a, c.b, relations), c.friendly) << c.a << " " << c.b;
    EXPECT_EQ(AreAlliancesHostile(c.a, c.b, relations), c.hostile) << c.a << " " << c.b;
  }
}

TEST_F(AlliancesTest, RivalNetworkSessionsMakeEverybodyAFoe) {
  const AllianceRelations rivals{&table_, true};
  EXPECT_FALSE(AreAlliancesFriendly(5, 5, rivals));
  EXPECT_TRUE(AreAlliancesHostile(5, 6, rivals));
  EXPECT_TRUE(AreAlliancesHostile(5, 0, rivals));
}

}  // namespace
}  // namespace zyn::test
