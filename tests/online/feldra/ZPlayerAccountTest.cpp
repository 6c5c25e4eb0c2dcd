#include "online/feldra/core/ZPlayerAccount.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using UserInfo = Feldra::IPlayerAccount::ZUserInfo;

/// A running store with three friends the services count and one blocked user they do not.
class ZPlayerAccountTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::StoreClient::Init();
    const platform::StoreFriend friends[] = {
        {.id = 76561198000000001ull, .flags = 0x04, .personaState = 1, .relationship = 3, .personaName = "Ada"},
        {.id = 42, .flags = 0x01, .personaState = 1, .relationship = 5, .personaName = "Blocked"},
        {.id = 76561198000000002ull, .flags = 0x80, .personaState = 0, .relationship = 4, .personaName = "Asking"},
        {.id = 76561198000000003ull, .flags = 0x08, .personaState = 3, .relationship = 3, .personaName = "Clan"},
    };
    platform::StoreFriends::SetFriends(friends, 4);
  }
  void TearDown() override {
    platform::StoreFriends::SetFriends(nullptr, 0);
    platform::StoreFriends::SetLoggedOn(true);
    platform::StoreClient::Shutdown();
  }

  feldra_test::CountingAllocator allocator_;
};

TEST_F(ZPlayerAccountTest, FriendsUnderTheCountedRelationsFillRecordsInOrder) {
  Feldra::ZPlayerAccount account("", true);
  EXPECT_EQ(account.GetFriendCount(), 3);
  UserInfo friends[2];
  ASSERT_TRUE(account.GetFriends(friends, 1, 2));
  EXPECT_STREQ(friends[0].name.CStr(), "Asking");
  EXPECT_STREQ(friends[0].userId.CStr(), "76561198000000002");
  EXPECT_EQ(friends[0].isFriend, 0);
  EXPECT_EQ(friends[0].online, 0);
  EXPECT_STREQ(friends[1].name.CStr(), "Clan");
  EXPECT_EQ(friends[1].isFriend, 1);
  EXPECT_EQ(friends[1].online, 1);
}

TEST_F(ZPlayerAccountTest, FriendsBeyondTheCountFillNothing) {
  Feldra::ZPlayerAccount account("", true);
  const struct {
    int32_t first;
    int32_t count;
  } ranges[] = {{2, 2}, {3, 1}, {-1, 1}, {0, 4}, {0x7FFFFFFF, 1}};
  for (const auto& range : ranges) {
    UserInfo friends[4];
    EXPECT_FALSE(account.GetFriends(friends, range.first, range.count)) << range.first << "+" << range.count;
    EXPECT_TRUE(friends[0].name.IsNull());
  }
}

TEST_F(ZPlayerAccountTest, LoggedOnAndTheUsersOwnRecordFollowTheStore) {
  Feldra::ZPlayerAccount always("", true);
  Feldra::ZPlayerAccount asked("", false);
  EXPECT_TRUE(asked.IsLoggedOn());
  platform::StoreFriends::SetLoggedOn(false);
  EXPECT_TRUE(always.IsLoggedOn());
  EXPECT_FALSE(asked.IsLoggedOn());
  const std::string id = std::to_string(platform::StoreClient::GetUserId());
  EXPECT_EQ(id, always.GetUserId().CStr());
  UserInfo self;
  ASSERT_TRUE(always.GetCurrentUserInfo(&self));
  EXPECT_STREQ(self.name.CStr(), platform::StoreFriends::GetPersonaName());
  EXPECT_EQ(id, self.userId.CStr());
  EXPECT_EQ(self.isFriend, 1);
  EXPECT_EQ(self.online, 1);

  platform::StoreClient::Shutdown();
  EXPECT_FALSE(asked.IsLoggedOn());
  EXPECT_STREQ(always.GetUserId().CStr(), "");
  EXPECT_EQ(always.GetFriendCount(), 0);
  EXPECT_FALSE(always.GetCurrentUserInfo(&self));
  UserInfo one[1];
  EXPECT_FALSE(always.GetFriends(one, 0, 1));
}

TEST(ZUserInfo, TheHashFollowsWhichFieldsHaveContentAndTheFriendFlag) {
  feldra_test::CountingAllocator allocator;
  UserInfo a;
  UserInfo b;
  a.name = "Ada";
  b.name = "Bea";  // other text, same shape
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  b.isFriend = 1;
  EXPECT_NE(a.GetHashCode(), b.GetHashCode());
  UserInfo c;
  c.userId = "1";
  EXPECT_NE(a.GetHashCode(), c.GetHashCode());  // name only against id only
}

}  // namespace
