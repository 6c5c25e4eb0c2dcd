/*
 * Checks what giving an award does to the profile and to the services around it. The fixture fills
 * two award lists and their achievement records, then tests call into the current profile and read
 * the results from the local data and the fakes. One GiveAward call can reach the earned flags,
 * the achievement bits, the progress value, a content unlock, HUD events and the store. The
 * mapping from achievement ids to store names is tested without the fixture, since it needs no
 * profile.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player/profile/ProfileAwards.h"
#include "game/player/progression/PlayerInfo.h"
#include "tests/game/player/profile/ProfileFakes.h"

namespace profile_awards_test {

using namespace zyn;
using profile_test::ProfileTest;

class AwardsTest : public ProfileTest {
 protected:
  // The base constructor has already created the profile manager, so Current() can be used here.
  // In each award record the first number is a text index, the third the content to unlock (0xffff
  // for none) and the fourth the achievement id.
  AwardsTest() {
    // List 0: a plain award (131), one with store achievement 89 and bit 5, one with id 86
    // (no store achievement) unlocking content 12. List 1: one plain award.
    game.awards[0] = {{1, 2, 0xffff, PlayerProfile::kNoAchievement}, {3, 4, 0xffff, 89}, {5, 6, 12, 86}};
    game.awards[1] = {{7, 8, 0xffff, PlayerProfile::kNoAchievement}};
    // The first member is the bit that the award sets, the second the text for social posts, which
    // may be null.
    game.achievements[89] = {5, "shared text"};
    game.achievements[86] = {63, nullptr};
    Current().SetPlayerInfo(&info);
  }
  PlayerInfo info;
};

// The ids are not contiguous: 56 to 85 give 0 to 29, then 89 gives 30 and 112 gives 31. Names
// change prefix at index 32 and count from 0 again, so id 130 has index 49 and ends in 49 - 32 =
// 17.
TEST(StoreAchievementTest, IdsMapToStoreIndexesAndNames) {
  struct Case {
    uint32_t id;
    int32_t index;
    const char* name;
  } cases[] = {{56, 0, "NEW_ACHIEVEMENT_2_0"},   {85, 29, "NEW_ACHIEVEMENT_2_29"}, {89, 30, "NEW_ACHIEVEMENT_2_30"},
               {112, 31, "NEW_ACHIEVEMENT_2_31"}, {113, 32, "NEW_ACHIEVEMENT_3_0"}, {130, 49, "NEW_ACHIEVEMENT_3_17"},
               {86, -1, nullptr},                 {131, -1, nullptr},               {55, -1, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetStoreAchievementIndex(c.id), c.index) << c.id;
    char name[kStoreAchievementNameBytes];
    EXPECT_EQ(MakeStoreAchievementName(c.index, name), c.name != nullptr) << c.id;
    // After a refused index the buffer is still uninitialized, so it must not be read.
    if (c.name != nullptr) {
      EXPECT_STREQ(name, c.name);
    }
  }
}

TEST_F(AwardsTest, AnAwardIsGivenOnceWithItsEventsStoreAchievementAndBit) {
  PlayerProfile& profile = Current();
  EXPECT_TRUE(profile.GiveAward(1, 0));
  // The whole vector is compared, so order counts: the description goes out before the title. In
  // list 0 the title is fixed and the award's own text is the description.
  EXPECT_EQ(game.events, (std::vector<std::string>{"uiplus_challenge_desc:text3", "uiplus_challenge:New Achievement!"}));
  EXPECT_EQ(store.set, (std::vector<std::string>{"NEW_ACHIEVEMENT_2_30"}));
  EXPECT_EQ(store.stores, 1);
  EXPECT_EQ(Local().base.set4.values[0], int64_t{1} << 5);
  EXPECT_TRUE(Local().base.set4.IsChanged());
  EXPECT_EQ(profile.CountAchievementBits(0), 1u);

  // Emptied so that an event from the second call would show; the store counter is not reset and
  // must stay at 1.
  game.events.clear();
  EXPECT_FALSE(profile.GiveAward(1, 0)) << "already earned";
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(store.stores, 1);
}

TEST_F(AwardsTest, AwardsWithoutAchievementCountTowardsTheProgressValue) {
  PlayerProfile& profile = Current();
  EXPECT_TRUE(profile.GiveAward(0, 0));
  EXPECT_TRUE(store.set.empty()) << "id 131: no store achievement";
  EXPECT_EQ(Local().base.set4.values[0], 0) << "and no bit";
  EXPECT_TRUE(profile.GiveAward(0, 1));
  // The value adds up over both lists, one award from each, while the count below looks at list 0
  // alone.
  EXPECT_EQ(Local().base.set6.values[kMpAchvProg], 2);
  EXPECT_EQ(profile.CountEarnedAwards(0, PlayerProfile::kCountWithoutAchievement), 1u);
  // One of three awards is earned: 100 / 3 gives 33.
  EXPECT_EQ(profile.GetAwardPercent(0), 33u);
  EXPECT_EQ(game.events.back(), "uiplus_challenge:text7") << "list 1 titles with the name";
}

TEST_F(AwardsTest, Id86SetsItsBitAndUnlockButNoStoreAchievement) {
  PlayerProfile& profile = Current();
  // Drops save requests made during setup, so that the last check proves GiveAward asked for one.
  game.saves.clear();
  EXPECT_TRUE(profile.GiveAward(2, 0));
  EXPECT_TRUE(store.set.empty());
  // Bit 63 is the sign bit of the signed value, hence the comparison as unsigned.
  EXPECT_EQ(static_cast<uint64_t>(Local().base.set4.values[0]), uint64_t{1} << 63);
  EXPECT_TRUE(profile.IsContentUnlocked(12));
  EXPECT_FALSE(game.saves.empty());
}

TEST_F(AwardsTest, IndexesPastTheFlagsOrTheListAreRefused) {
  PlayerProfile& profile = Current();
  EXPECT_FALSE(profile.GiveAward(512, 0));
  EXPECT_FALSE(profile.GiveAward(3, 0)) << "past the list";
  EXPECT_FALSE(profile.GiveAward(0, 2)) << "another list";
  EXPECT_FALSE(profile.IsAwardEarned(70000, 0));
  // Bits run from 0 to 63, so 64 is the first one refused; the next call has a valid bit but an
  // index past the two values.
  profile.SetAchievementBit(64, 0);
  profile.SetAchievementBit(0, 2);
  EXPECT_EQ(Local().base.set4.values[0], 0);
  EXPECT_EQ(Local().base.set4.values[1], 0);
  EXPECT_EQ(profile.CountAchievementBits(2), 0u);
}

TEST_F(AwardsTest, InMultiplayerNoHudEventsButTheStoreStillHearsOfIt) {
  game.role = ProfileNetRole::kHost;
  EXPECT_TRUE(Current().GiveAward(1, 0));
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(store.set.size(), 1u);
}

TEST_F(AwardsTest, SocialPostsNeedSharingAndALinkedAccount) {
  PlayerProfile& profile = Current();
  profile.PostAchievementToSocial(89, "Sharp");
  EXPECT_TRUE(game.posts.empty());
  // Sharing is bit 2 of these options. The account is reset to the current store user's id and
  // marked as connected before the second try.
  Local().options.bits2 |= 1u << 2;
  KVRAccount account;
  account.Reset(profile.GetStoreUserId());
  account.socialConnected = 1;
  profile.UpdateMembersAccount(account);
  profile.PostAchievementToSocial(89, "Sharp");
  // Stops the test here if nothing was posted, because the next lines index the first post.
  ASSERT_EQ(game.posts.size(), 1u);
  EXPECT_STREQ(game.posts[0].fields[4], "Earned Sharp!");
  EXPECT_STREQ(game.posts[0].fields[1], "shared text");
  EXPECT_STREQ(game.posts[0].fields[0], "");
  profile.PostAchievementToSocial(86, "A name far too long to fit the sixty-four characters of a social post");
  // Achievement 86 has a null text, and here field 0 is filled: it is cut to 63 characters plus
  // the terminator.
  EXPECT_EQ(strlen(game.posts[1].fields[0]), 63u);
}

TEST_F(AwardsTest, UnlockedStoreAchievementsAreCountedFromTheStore) {
  store.achievedNames = {"NEW_ACHIEVEMENT_2_0", "NEW_ACHIEVEMENT_3_17", "NEW_ACHIEVEMENT_2_31"};
  // This name is also in the achieved set, but the fake refuses to answer for it, so two of the
  // three count.
  store.unanswered = {"NEW_ACHIEVEMENT_2_31"};
  EXPECT_EQ(CountUnlockedStoreAchievements(), 2u);
}

}  // namespace profile_awards_test
