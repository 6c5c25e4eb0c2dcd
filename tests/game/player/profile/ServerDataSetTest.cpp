/*
 * Checks how sets of server values turn into "key=value" text, how they are read from an entity's
 * members, and how two sets are merged. Key names come from shared tables that must be filled
 * before a set can write or read anything. The write calls append to one string and pass a
 * separator flag along: the argument says whether a pair already stands before, and the result
 * says whether the next pair needs a comma. That lets several sets be written one after another
 * into one list.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/player/profile/PlayerProfileData.h"
#include "tests/game/player/profile/ProfileFakes.h"

namespace server_set_test {

using namespace zyn;

// GoogleTest builds a new fixture for each test, so the tables are filled again even if the test
// before had cleared them.
class ServerDataSetTest : public ::testing::Test {
 protected:
  ServerDataSetTest() { FillServerDataSetKeys(); }
};

TEST_F(ServerDataSetTest, NonDefaultValuesAreWrittenAsKeyPairsJoinedByOneComma) {
  MpServerStats set;
  std::string text;
  EXPECT_FALSE(set.WriteNonDefault(text, false)) << "all defaults write nothing";
  // With nothing to write, the result equals the argument. Otherwise a set full of defaults would
  // make the next one lose its comma or gain a stray one.
  EXPECT_TRUE(set.WriteNonDefault(text, true)) << "and hand the separator state back";
  EXPECT_EQ(text, "");
  set.values[0] = 3;
  set.values[6] = 1;
  EXPECT_TRUE(set.WriteNonDefault(text, false));
  EXPECT_EQ(text, "i32_MpRanked=3,i32_MpModeTDM=1");
  text.clear();
  set.values[0] = -2147483647 - 1;
  // A true argument puts the comma before the first pair. The value is the lowest 32-bit number,
  // whose sign must survive the conversion to text.
  set.WriteNonDefault(text, true);
  EXPECT_EQ(text, ",i32_MpRanked=-2147483648,i32_MpModeTDM=1");
}

// Here -1 is the default, so 0 is a real value and has to be written. A test against zero would
// drop it.
TEST_F(ServerDataSetTest, UpgradeSetDefaultsToMinusOneAndWritesZero) {
  MpProfileUpgrades set;
  std::string text;
  EXPECT_EQ(set.values[0], -1);
  EXPECT_FALSE(set.WriteNonDefault(text, false));
  set.values[0] = 0;
  set.WriteNonDefault(text, false);
  EXPECT_EQ(text, "i8_MpPriBarrel=0");
  text.clear();
  set.WriteAll(text);
  EXPECT_EQ(text, "i8_MpPriBarrel=0,i8_MpPriGrip=-1,i8_MpSecBarrel=-1,i8_MpSecGrip=-1");
}

TEST_F(ServerDataSetTest, WriteAllOfTheMapSetWritesItsFifteenNumberedKeys) {
  MpMapStats set;
  std::string text;
  EXPECT_TRUE(set.WriteAll(text));
  EXPECT_EQ(text.rfind("i32_BzMpMap0=0,i32_BzMpMap1=0,", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 16), ",i32_BzMpMap14=0");
  EXPECT_EQ(std::count(text.begin(), text.end(), '='), 15);
  AchievementWords words;
  // The shift starts from an int64_t because bit 40 does not exist in a 32-bit int. The full
  // number in the text shows that nothing was cut to 32 bits.
  words.values[1] = int64_t{1} << 40;
  text.clear();
  words.WriteAll(text);
  EXPECT_EQ(text, "i64_AchvSP=0,i64_AchvMP=1099511627776");
}

TEST_F(ServerDataSetTest, IndexSevenOfTheStatsSetIsNeverWrittenOrRead) {
  MpProfileStats set;
  // Each value is its index plus one, so the text shows which index was left out: 7 is followed by
  // 9, and the 8 at index 7 is missing. Of 34 values, 33 are written.
  for (int i = 0; i < MpProfileStats::kCount; ++i) set.values[i] = i + 1;
  std::string text;
  set.WriteAll(text);
  EXPECT_EQ(std::count(text.begin(), text.end(), '='), 33);
  EXPECT_NE(text.find("i32_MpMatchesEnd=7,i32_MpWins_unranked=9,"), std::string::npos);
  EXPECT_NE(text.find("i32_MpMinSalvage_unranked=21,i32_MpWins_ranked=22,"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 26), "i32_MpMinSalvage_ranked=34");
  MpProfileStats copy;
  copy.AssignFrom(set);
  EXPECT_EQ(copy.values[7], 8) << "stored and copied like the others";
}

// For this kind a word is written only if the newer value has a bit that the server's lacks. 0010
// against 0110 gains nothing, while 0011 against 0001 gains 0010 and goes out whole as 3. Profile
// values only need to differ.
TEST_F(ServerDataSetTest, FlagWordsWriteOnlyValuesThatGainedABit) {
  DlcLicenseWords server;
  DlcLicenseWords newer;
  server.values[0] = 0b0110;
  newer.values[0] = 0b0010;  // lost a bit: not written
  server.values[1] = 0b0001;
  newer.values[1] = 0b0011;  // gained one: written whole
  std::string text;
  EXPECT_TRUE(server.WriteChanged(text, newer, false));
  EXPECT_EQ(text, "i32_BzDlcLic1=3");
  MpProfileValues profileServer;
  MpProfileValues profileNewer;
  profileNewer.values[0] = 5;
  text.clear();
  EXPECT_FALSE(profileServer.WriteChanged(text, profileServer, false)) << "kind 1: only values that differ";
  profileServer.WriteChanged(text, profileNewer, false);
  EXPECT_EQ(text, "i32_MpXP=5");
}

// Each member is given as width and value. A 64-bit member under a 32-bit key is refused even
// though its value 5 would fit, and the set keeps its default.
TEST_F(ServerDataSetTest, ReadTakesMembersOfTheSetsWidthOnly) {
  profile_test::FakeEntity entity;
  entity.members["i32_MpXP"] = {32, 77};
  entity.members["i32_MpSalvage"] = {64, 5};  // another width: refused
  entity.members["i8_MpPriGrip"] = {8, 3};
  entity.members["i64_AchvMP"] = {64, int64_t{1} << 50};
  OnlinePlayerProfileData online(entity);
  EXPECT_EQ(online.Data().set6.values[kMpXP], 77);
  EXPECT_EQ(online.Data().set6.values[kMpSalvage], 0);
  EXPECT_EQ(online.Data().set8.values[kMpPriGrip], 3);
  EXPECT_EQ(online.Data().set4.values[1], int64_t{1} << 50);
  EXPECT_FALSE(online.Data().set6.IsChanged()) << "reading leaves the changed flag";
}

TEST_F(ServerDataSetTest, BeforeTheKeyTablesAreFilledNothingIsWrittenOrRead) {
  ClearServerDataSetKeys();
  MpServerStats set;
  set.values[0] = 4;
  std::string text;
  // Without keys there is nothing to name, so even WriteAll adds no text and hands the separator
  // state back as it came.
  EXPECT_FALSE(set.WriteAll(text));
  EXPECT_TRUE(set.WriteNonDefault(text, true));
  profile_test::FakeEntity entity;
  entity.members["i32_MpRanked"] = {32, 9};
  set.Read(entity);
  EXPECT_EQ(set.values[0], 4);
  EXPECT_EQ(text, "");
  // The tables are shared and outlive this test, so they are filled again for whatever runs next.
  FillServerDataSetKeys();
}

TEST_F(ServerDataSetTest, MergesAddOrAndAssign) {
  SpServerStats a;
  SpServerStats b;
  a.values[0] = 2147483647;
  b.values[0] = 1;
  a.AddFrom(b);
  // Signed overflow is undefined in C++, so a sum that is to wrap has to be formed in unsigned
  // arithmetic.
  EXPECT_EQ(a.values[0], -2147483647 - 1) << "32-bit wrap-around";
  EXPECT_TRUE(a.IsChanged());
  AchievementWords x;
  AchievementWords y;
  x.values[0] = 1;
  y.values[0] = 4;
  x.OrFrom(y);
  EXPECT_EQ(x.values[0], 5);
  EXPECT_TRUE(x.IsChanged());
  a.Reset();
  EXPECT_FALSE(a.IsChanged());
  EXPECT_EQ(a.values[0], 0);
}

TEST_F(ServerDataSetTest, KindWalksFollowTheMemoryOrderAndSkipSetsOfOtherKinds) {
  PlayerProfileData data;
  data.set5.values[2] = 1;
  data.set4.values[0] = 2;
  BaseServerDataSet list[kServerSetCount];
  data.ListSets(list);
  // Sets 4 and 5 lie before set 3 in memory, so a position in the list is not a set id. Code
  // walking the list must ask GetSetId.
  const int ids[] = {0, 1, 2, 4, 5, 3, 6, 7, 8};
  for (uint32_t i = 0; i < kServerSetCount; ++i) EXPECT_EQ(list[i].GetSetId(), ids[i]);
  std::string text;
  EXPECT_TRUE(WriteKindAll(list, kServerSetCount, text, kServerKindFlags));
  EXPECT_EQ(text.rfind("i64_AchvSP=2,i64_AchvMP=0,i32_BzDlcLic0=0,i32_BzDlcLic1=0,i32_BzDlcLic2=1", 0), 0u);
  data.set6.values[0] = 9;
  data.set6.changed = 1;
  data.ResetKind(kServerKindProfile);
  EXPECT_EQ(data.set6.values[0], 0);
  EXPECT_EQ(data.set4.values[0], 2) << "other kinds stay";
}

}  // namespace server_set_test
