#include "online/OLSharedContent.h"

#include <gtest/gtest.h>

#include "engine/file/Language.h"
#include "online/OLAPI.h"
#include "online/OLInfocast.h"
#include "online/OLScriptOnlineLayer.h"
#include "online/feldra/core/ZGameHooks.h"
#include "platform/store/StoreFriends.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using feldra_test::JsonAnswer;
using zyn::OLInfocastRequest;
using zyn::OLRequest;
using zyn::OLSharedContent;
using zyn::RCObjectRef;
namespace zynOL = zyn::zynOL;

constexpr const char* kInfocastEnglish = "GetTodaysInfocast?s_locale='en'";
constexpr const char* kTwoMessages =
    R"json({"d":[{"__metadata":{"uri":"Infocasts(1)"},"i32_ID":1,"s_message":"Storm at the quay"},)json"
    R"json({"__metadata":{"uri":"Infocasts(2)"},"i32_ID":2}]})json";

int32_t g_language = 0;  // the language the test's library hook reports
int32_t TestLanguage() { return g_language; }

class OLSharedContentTest : public OnlineFixture {
 protected:
  /// The library's language hook answers the test's language.
  void UseTestLanguage(int32_t language) {
    g_language = language;
    Feldra::ZGameHooks hooks = Feldra::GetGameHooks();
    hooks.textLanguage = &TestLanguage;
    Feldra::SetGameHooks(hooks);
  }
  void TearDown() override {
    zyn::ReleaseTodaysInfocast();
    platform::StoreFriends::SetFriends(nullptr, 0);
    OnlineFixture::TearDown();
  }
  OLSharedContent& Content() { return *layer_->GetSharedContent(); }
  static void GiveFriends(int32_t count) {
    static const char* const kNames[] = {"Ada", "Bo", "Cy", "Di", "Ed"};
    std::vector<platform::StoreFriend> friends;
    for (int32_t i = 0; i < count; ++i) {
      platform::StoreFriend buddy;
      buddy.id = 100 + static_cast<uint64_t>(i);
      buddy.flags = OLSharedContent::kImmediateFriends;
      buddy.personaState = i % 2;
      buddy.relationship = platform::StoreFriends::kRelationshipFriend;
      buddy.personaName = kNames[i % 5];
      friends.push_back(buddy);
    }
    platform::StoreFriends::SetFriends(friends.data(), count);
  }
};

TEST_F(OLSharedContentTest, TheInfocastIsFetchedOnceAndKeptForAnHourForTheSameLanguage) {
  ASSERT_TRUE(StartAndOpen());
  UseTestLanguage(zyn::kLanguageEnglish);
  fake_.Script(kInfocastEnglish, JsonAnswer(200, kTwoMessages));
  CompletionLog log;
  RCObjectRef<OLInfocastRequest> first(zyn::GetTodaysInfocast(&log, false));
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 1; }));
  EXPECT_EQ(log.results[0], zynOL::kResultSuccess);
  ASSERT_EQ(first->GetMessageCount(), 2u);
  EXPECT_STREQ(first->GetMessage(0), "Storm at the quay");
  EXPECT_STREQ(first->GetMessage(1), "") << "an item without the message property";
  RunBriefly(5);

  clock_.Advance(3599.0);
  OLInfocastRequest* kept = zyn::GetTodaysInfocast(&log, false);
  EXPECT_EQ(kept, first.Get());
  layer_->Update();
  ASSERT_EQ(log.results.size(), 2u) << "its completion runs on the next step";
  EXPECT_EQ(kept->GetMessageCount(), 2u);
  EXPECT_EQ(fake_.RequestsTo(kInfocastEnglish).size(), 1u) << "nothing sent";
  RunBriefly(5);

  clock_.Advance(1.0);
  OLInfocastRequest* renewed = zyn::GetTodaysInfocast(&log, false);
  EXPECT_NE(renewed, first.Get()) << "an hour old";
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 3; }));
  EXPECT_EQ(fake_.RequestsTo(kInfocastEnglish).size(), 2u);
}

TEST_F(OLSharedContentTest, ACallWhileTheFirstIsInFlightMakesANewRequest) {
  ASSERT_TRUE(StartAndOpen());
  UseTestLanguage(zyn::kLanguageEnglish);
  fake_.Script(kInfocastEnglish, JsonAnswer(200, kTwoMessages));
  CompletionLog log;
  RCObjectRef<OLInfocastRequest> first(zyn::GetTodaysInfocast(&log, false));
  RCObjectRef<OLInfocastRequest> second(zyn::GetTodaysInfocast(&log, false));
  EXPECT_NE(first.Get(), second.Get()) << "the first has no good result yet";
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 2; }));
}

TEST_F(OLSharedContentTest, ChangingTheLanguageMakesTheNextCallFetchAgain) {
  ASSERT_TRUE(StartAndOpen());
  UseTestLanguage(zyn::kLanguageEnglish);
  fake_.Script(kInfocastEnglish, JsonAnswer(200, kTwoMessages));
  fake_.Script("GetTodaysInfocast?s_locale='fr'", JsonAnswer(200, R"({"d":[]})"));
  CompletionLog log;
  RCObjectRef<OLInfocastRequest> english(zyn::GetTodaysInfocast(&log, false));
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 1; }));
  UseTestLanguage(1);  // french
  RCObjectRef<OLInfocastRequest> french(zyn::GetTodaysInfocast(&log, false));
  EXPECT_NE(french.Get(), english.Get());
  EXPECT_EQ(french->GetLanguage(), 1);
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 2; }));
  EXPECT_EQ(fake_.RequestsTo("GetTodaysInfocast?s_locale='fr'").size(), 1u);
  EXPECT_EQ(french->GetMessageCount(), 0u);
}

TEST_F(OLSharedContentTest, FriendsAreEnumeratedFromTheFirstIndexAndNotPastTheCount) {
  ASSERT_TRUE(StartLayer());
  GiveFriends(3);
  zyn::FriendList friends;
  EXPECT_FALSE(Content().EnumerateFriends(3, 10, "", &friends, 255));
  EXPECT_FALSE(Content().EnumerateFriends(9, 10, "", &friends, 255));
  EXPECT_TRUE(friends.empty());
  ASSERT_TRUE(Content().EnumerateFriends(1, 10, "", &friends, 255));
  ASSERT_EQ(friends.size(), 2u) << "as many as are left";
  EXPECT_STREQ(friends[0]->GetDisplayName(), "Bo");
  EXPECT_TRUE(friends[0]->IsOnline());
  EXPECT_FALSE(friends[1]->IsOnline());
  RCObjectRef<zyn::OLFriend> copy(friends[0]->Clone());
  EXPECT_STREQ(copy->GetName(), "Bo") << "the clone reads its name from the store again";
  EXPECT_TRUE(copy->Equals(*friends[0]));
  EXPECT_FALSE(copy->NameEquals(""));
}

TEST_F(OLSharedContentTest, FindingAFriendByAnyNameGivesTheFirstAndAnEmptyNameNone) {
  ASSERT_TRUE(StartLayer());
  GiveFriends(2);
  RCObjectRef<zyn::OLFriend> found;
  EXPECT_FALSE(Content().FindFriendByName("", &found, 255));
  ASSERT_TRUE(Content().FindFriendByName("Nobody in particular", &found, 255));
  EXPECT_STREQ(found->GetDisplayName(), "Ada");
  GiveFriends(0);
  EXPECT_FALSE(Content().FindFriendByName("Ada", &found, 255));
  EXPECT_FALSE(found);
}

TEST_F(OLSharedContentTest, TheScriptsFindAndListFriendsAsRecordsNamedByDisplayNameWithTheirStoreIdText) {
  ASSERT_TRUE(StartLayer());
  zyn::OLScriptOnlineLayer scripts;
  EXPECT_FALSE(scripts.FindOnlineFriend("Ada")) << "no friends";
  GiveFriends(3);
  EXPECT_FALSE(scripts.FindOnlineFriend("")) << "an empty name finds none";
  RCObjectRef<zyn::OnlineFriendRecord> found = scripts.FindOnlineFriend("Cy");
  ASSERT_TRUE(found);
  EXPECT_STREQ(found->Name(), "Ada") << "the name filter is not applied: the first friend";
  EXPECT_STREQ(found->IdText(), "100");
  EXPECT_EQ(found->GetRefCount(), 1u) << "the caller's reference only";
  zyn::WFriend same(100);
  zyn::WFriend other(18446744073709551615u);
  EXPECT_TRUE(found->SameId(same));
  EXPECT_FALSE(found->SameId(other));
  EXPECT_STREQ(other.IdText(), "18446744073709551615");

  zyn::OnlineFriendList listed;
  EXPECT_FALSE(scripts.ListOnlineFriends(3, 5, "*", &listed));
  ASSERT_TRUE(scripts.ListOnlineFriends(1, 5, "*", &listed));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_STREQ(listed[0]->Name(), "Bo");
  EXPECT_STREQ(listed[1]->IdText(), "102");
}

TEST_F(OLSharedContentTest, TheFriendsEnumerationRunsItsStepsOnceAtATime) {
  ASSERT_TRUE(StartLayer());
  GiveFriends(4);
  EXPECT_TRUE(Content().StartFriendsEnumeration());
  EXPECT_EQ(Content().GetEnumerationStep(), 0);
  EXPECT_EQ(Content().GetEnumeratedFriends().size(), 4u);
  EXPECT_EQ(Content().GetEnumerationResults()[0], zyn::kContentSuccess);
  EXPECT_EQ(Content().GetEnumerationResults()[1], zyn::kContentNotAvailable) << "listed, and the user is online";
  Content().StopFriendsEnumeration();
  EXPECT_EQ(Content().GetEnumerationStep(), 3);
  EXPECT_TRUE(Content().StartFriendsEnumeration());
}

TEST_F(OLSharedContentTest, ContentRequestsAnswerNotAvailableOnlineAndItemsOutsideTheListAreUnknown) {
  ASSERT_TRUE(StartLayer());
  EXPECT_EQ(Content().RequestContent(255), zyn::kContentNotAvailable);
  EXPECT_EQ(Content().RequestContent(2), zyn::kContentNotSignedIn);
  EXPECT_EQ(Content().GetItemStatus(nullptr), zyn::kContentNotAvailable);
  EXPECT_EQ(Content().GetItemValue(nullptr), -1);
  EXPECT_TRUE(Content().HasContentListener());
  ASSERT_NE(zyn::GetDefaultFriend(), nullptr);
  EXPECT_STREQ(zyn::GetDefaultFriend()->GetName(), "online-test");
}

TEST_F(OLSharedContentTest, AnItemThatFinishesIsTakenOffTheListByTheListener) {
  struct Finishing final : zyn::OLContentItem {
    Finishing() { SetStatus(0); }
    void Update() override { SetStatus(zyn::kContentFinished); }
    void Cancel() override {}
  };
  ASSERT_TRUE(StartLayer());
  auto* item = new Finishing;
  Content().AddItem(item);
  EXPECT_EQ(Content().GetItemStatus(item), 0);
  layer_->Update();
  EXPECT_EQ(Content().ItemCount(), 0u);
}

}  // namespace
}  // namespace online_test
