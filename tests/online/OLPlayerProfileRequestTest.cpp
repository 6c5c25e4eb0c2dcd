#include "online/OLPlayerProfileRequest.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using feldra_test::JsonAnswer;
using zyn::OLPlayerProfileRequest;
using zyn::ProfileRequest;
using zyn::ProfileRequestKind;
using zyn::RCObjectRef;
namespace zynOL = zyn::zynOL;

constexpr uint64_t kProfileUser = 76561198000000042ull;
constexpr const char* kRecord =
    R"json({"d":{"__metadata":{"uri":"PlayerRecords('42')"},"s_PlayerID":"42","i8_Rank":-3,"i32_Kills":17,"i64_Xp":5000000000,"s_Title":"x"}})json";

std::shared_ptr<ProfileRequest> Record(ProfileRequestKind kind, uint64_t user = kProfileUser) {
  return std::make_shared<ProfileRequest>(kind, user, nullptr);
}

class OLPlayerProfileRequestTest : public OnlineFixture {
 protected:
  /// The paths sent to the operation, in order.
  std::vector<std::string> PathsOf(const std::string& operation) const {
    std::vector<std::string> paths;
    for (const feldra_test::LoopbackDataService::Request& request : fake_.Requests())
      if (request.path.rfind(operation + "?", 0) == 0) paths.push_back(request.method + " " + request.path);
    return paths;
  }
};

TEST_F(OLPlayerProfileRequestTest, AFetchOfEveryCollectionKeepsTheAnswersIntegersByExactName) {
  ASSERT_TRUE(StartAndOpen());
  fake_.Script("GetPlayerProfileFrom?fromCollection='ALL'&id='76561198000000042'", JsonAnswer(200, kRecord));
  CompletionLog log;
  RCObjectRef<OLPlayerProfileRequest> request = zyn::RequestPlayerProfileAll(Record(ProfileRequestKind::kFetch), &log);
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 1; })) << testing::PrintToString(PathsOf("GetPlayerProfileFrom"));
  EXPECT_EQ(log.results[0], zynOL::kResultSuccess);
  const zyn::ProfileAnswer* answer = request->GetAnswer();
  ASSERT_NE(answer, nullptr);
  int64_t value = 0;
  EXPECT_TRUE(answer->ReadInteger("i8_Rank", 8, &value));
  EXPECT_EQ(value, -3);
  EXPECT_TRUE(answer->ReadInteger("i32_Kills", 32, &value));
  EXPECT_EQ(value, 17);
  EXPECT_TRUE(answer->ReadInteger("i64_Xp", 64, &value));
  EXPECT_EQ(value, 5000000000);
  EXPECT_FALSE(answer->ReadInteger("i32_Kills", 64, &value)) << "another width";
  EXPECT_FALSE(answer->ReadInteger("I32_KILLS", 32, &value)) << "names are exact";
  EXPECT_FALSE(answer->ReadInteger("s_Title", 32, &value));
}

TEST_F(OLPlayerProfileRequestTest, AProfileFetchTheServiceDoesNotKnowEndsWithNoSuchPlayer) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  RCObjectRef<OLPlayerProfileRequest> request = zyn::RequestPlayerProfile(Record(ProfileRequestKind::kFetch), &log);
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 1; }));
  EXPECT_EQ(log.results[0], zynOL::kResultNotFound);
  EXPECT_EQ(request->GetAnswer(), nullptr);
  EXPECT_EQ(PathsOf("GetPlayerProfileFrom"),
            std::vector<std::string>{"GET GetPlayerProfileFrom?fromCollection='PLAYER_PROFILE'&id='76561198000000042'"});
}

TEST_F(OLPlayerProfileRequestTest, CreateAndUpdateSendTheirTextsAndAnEmptyUpdateOrANilUserIsNotSetUp) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  std::shared_ptr<ProfileRequest> create = Record(ProfileRequestKind::kCreate);
  create->stats = "kills=3";
  RCObjectRef<OLPlayerProfileRequest> created = zyn::RequestCreatePlayer(create, &log);
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 1; }));
  ASSERT_EQ(PathsOf("CreatePlayer").size(), 1u);
  const std::string sent = PathsOf("CreatePlayer")[0];
  EXPECT_NE(sent.find("stats='kills%3D3'"), std::string::npos) << sent;
  EXPECT_NE(sent.find("profile=''"), std::string::npos) << "an empty text still goes: " << sent;
  EXPECT_NE(sent.find("unifiedProfile=''"), std::string::npos) << sent;

  RCObjectRef<OLPlayerProfileRequest> empty = zyn::RequestUpdatePlayer(Record(ProfileRequestKind::kUpdate), &log);
  RCObjectRef<OLPlayerProfileRequest> nobody = zyn::RequestPlayerProfileAll(Record(ProfileRequestKind::kFetch, 0), &log);
  ASSERT_TRUE(RunUntil([&] { return log.results.size() == 3; }));
  EXPECT_EQ(log.results[1], zynOL::kResultNotSetUp) << "no changed value in any of the three kinds";
  EXPECT_EQ(log.results[2], zynOL::kResultNotSetUp) << "no store user";
  EXPECT_TRUE(PathsOf("UpdatePlayer").empty());
}

TEST_F(OLPlayerProfileRequestTest, TheClientCompletesTheProfilesRecordAndFinishesItUnsentWhileOffline) {
  std::shared_ptr<ProfileRequest> offline = Record(ProfileRequestKind::kFetch);
  zyn::GetOnlineProfileClient().Submit(offline);
  EXPECT_EQ(offline->state, ProfileRequest::kDone) << "no library: finished unsent";

  ASSERT_TRUE(StartAndOpen());
  fake_.Script("GetPlayerProfileFrom?fromCollection='ALL'&id='76561198000000042'", JsonAnswer(200, kRecord));
  EXPECT_TRUE(zyn::GetOnlineProfileClient().IsReady());
  std::shared_ptr<ProfileRequest> fetch = Record(ProfileRequestKind::kFetch);
  zyn::GetOnlineProfileClient().Submit(fetch);
  EXPECT_TRUE(fetch->IsRunning());
  ASSERT_TRUE(RunUntil([&] { return !fetch->IsRunning(); }));
  EXPECT_EQ(PathsOf("GetPlayerProfileFrom").size(), 1u);
}

TEST(OLPlayerProfileRequestNames, EachTypeNamesItsOperationAndOthersNone) {
  const std::pair<int32_t, const char*> cases[] = {{1, "CreatePlayer"},         {2, "UpdatePlayer"},
                                                   {3, "GetPlayerProfileFrom"}, {4, "GetPlayerProfileFrom"},
                                                   {5, "GetPlayerStats"},       {0, ""},
                                                   {6, ""}};
  for (const auto& [type, name] : cases) {
    RCObjectRef<OLPlayerProfileRequest> request(new OLPlayerProfileRequest(Record(ProfileRequestKind::kFetch), type, nullptr));
    EXPECT_STREQ(request->GetServiceOperationName(), name) << type;
  }
}

}  // namespace
}  // namespace online_test
