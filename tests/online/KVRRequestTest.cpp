#include "online/KVRRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/FacebookRequest.h"
#include "online/OnlineMembersService.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using feldra_test::JsonAnswer;
using zyn::KVRAccount;
using zyn::KVRRequest;
using zyn::RCObjectRef;
namespace zynOL = zyn::zynOL;

constexpr uint64_t kMemberUser = 76561198000000042ull;

KVRAccount Account(const char* email = "ada@quay.example", const char* password = "secret7") {
  KVRAccount account;
  account.Reset(kMemberUser);
  account.SetEmail(email);
  account.SetPassword(password);
  return account;
}

class KVRRequestTest : public OnlineFixture {
 protected:
  std::vector<std::string> PathsOf(const std::string& operation) const {
    std::vector<std::string> paths;
    for (const feldra_test::LoopbackDataService::Request& request : fake_.Requests())
      if (request.path.rfind(operation + "?", 0) == 0) paths.push_back(request.path);
    return paths;
  }
  /// Sends the request and waits for its one completion.
  zynOL::RequestResult Finish(CompletionLog& log) {
    const size_t before = log.results.size();
    EXPECT_TRUE(RunUntil([&] { return log.results.size() == before + 1; }));
    return log.results.empty() ? zynOL::kResultNone : log.results.back();
  }
};

TEST_F(KVRRequestTest, ClientSideChecksFailBeforeAnythingIsSentInTheirOrder) {
  ASSERT_TRUE(StartAndOpen());
  struct Case {
    int32_t type = 0;
    KVRAccount account;
    std::vector<int32_t> errors;
    const char* why = "";
  };
  KVRAccount nobody = Account();
  nobody.Reset(KVRAccount::kNilUserId);
  nobody.SetEmail("a@b.c");
  KVRAccount registration = Account("no-at-sign", "five5");
  KVRAccount goodPassword = Account("no-at-sign");
  KVRAccount noBirthDate = Account();
  const Case cases[] = {
      {KVRRequest::kRegister, registration, {KVRAccount::kErrorPassword}, "the password is looked at first"},
      {KVRRequest::kRegister, goodPassword, {KVRAccount::kErrorEmail}, "then the e-mail"},
      {KVRRequest::kRegister, noBirthDate, {KVRAccount::kErrorNoDateOfBirth}, "then the birth date"},
      {KVRRequest::kLinkPlayer, nobody, {KVRAccount::kErrorNoUserId}, "no store user"},
      {KVRRequest::kGetUserInfo, Account(), {KVRAccount::kErrorNoIdentityCode}, "no identity code"},
  };
  for (const Case& c : cases) {
    CompletionLog log;
    RCObjectRef<KVRRequest> request(new KVRRequest(c.account, c.type, false, &log));
    ASSERT_TRUE(zyn::OLRequest::Submit(request.Get(), zyn::OLRequest::kCallServiceOperation));
    EXPECT_NE(Finish(log), zynOL::kResultSuccess) << c.why;
    EXPECT_EQ(request->GetAccount().errors.Codes(), c.errors) << c.why;
  }
  EXPECT_TRUE(PathsOf("KVR_Register").empty());
  EXPECT_TRUE(PathsOf("KVR_LinkPlayer").empty());
}

TEST_F(KVRRequestTest, ServiceCodesEndTheRequestFailedAndAGoodLinkReadsTheSocialConnection) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  RCObjectRef<KVRRequest> probe = zyn::RequestMembersLinkPlayer(Account(), &log);
  Finish(log);
  ASSERT_EQ(PathsOf("KVR_LinkPlayer").size(), 1u);
  const std::string path = PathsOf("KVR_LinkPlayer")[0];
  EXPECT_NE(path.find("UID='76561198000000042'"), std::string::npos) << path;

  fake_.Script(path, JsonAnswer(200, R"({"d":{"KVR_LinkPlayer":{"s_ErrorsCodes":"404;999;0"}}})"));
  RCObjectRef<KVRRequest> refused = zyn::RequestMembersLinkPlayer(Account(), &log);
  EXPECT_EQ(Finish(log), zynOL::kResultFailed);
  EXPECT_EQ(refused->GetAccount().errors.Codes(), (std::vector<int32_t>{404, 1}));

  fake_.Script(path, JsonAnswer(200, R"({"d":{"KVR_LinkPlayer":{"i16_Code":"0","s_ErrorsCodes":"404","i16_FacebookStatus":"1","s_FacebookToken":"tok"}}})"));
  RCObjectRef<KVRRequest> linked = zyn::RequestMembersLinkPlayer(Account(), &log);
  EXPECT_EQ(Finish(log), zynOL::kResultSuccess) << "a status code means no errors";
  EXPECT_FALSE(linked->GetAccount().HasErrors());
  EXPECT_EQ(linked->GetAccount().socialConnected, 1);
  EXPECT_STREQ(linked->GetAccount().socialToken, "tok");
}

TEST_F(KVRRequestTest, ALoginTheServiceDoesNotFindIsDoneWithTheAccountAsItWas) {
  ASSERT_TRUE(StartAndOpen());
  CompletionLog log;
  RCObjectRef<KVRRequest> login = zyn::RequestMembersLogin(Account(), &log);
  EXPECT_EQ(Finish(log), zynOL::kResultSuccess) << "404 on a login";
  EXPECT_EQ(login->GetAccount().status, KVRAccount::kDefaultStatus);
  EXPECT_EQ(PathsOf("KVR_Login"), std::vector<std::string>{"KVR_Login?s_type='UID'&s_value='76561198000000042'"});
  RCObjectRef<KVRRequest> resend = zyn::RequestMembersResendConfirmation(Account(), &log);
  EXPECT_EQ(Finish(log), zynOL::kResultFailed) << "404 on anything else fails";

  fake_.Script("KVR_Login?s_type='UID'&s_value='76561198000000042'",
               JsonAnswer(200, R"({"d":{"KVR_Login":{"i16_KVRStatus":"1","s_Email":"ada@quay.example"}}})"));
  RCObjectRef<KVRRequest> known = zyn::RequestMembersLogin(Account("", ""), &log);
  EXPECT_EQ(Finish(log), zynOL::kResultSuccess);
  EXPECT_EQ(known->GetAccount().status, 1);
  EXPECT_STREQ(known->GetAccount().email, "ada@quay.example");
}

TEST_F(KVRRequestTest, WallPostsSendTheTokenAndTheirTextsAndKeepResultOneWithCodes) {
  ASSERT_TRUE(StartAndOpen());
  KVRAccount account = Account();
  std::snprintf(account.socialToken, sizeof account.socialToken, "%s", "tok");
  std::snprintf(account.socialUserId, sizeof account.socialUserId, "%s", "77");
  zyn::FacebookPost text;
  text.SetMessage(std::string(64, 'm').c_str());
  EXPECT_EQ(std::string(text.texts[zyn::FacebookPost::kMessage]).size(), 63u);
  text.SetMessage("Earned Sharp!");
  CompletionLog log;
  RCObjectRef<zyn::FacebookRequest> plain = zyn::RequestFacebookPost(account, text, &log);
  Finish(log);
  const std::vector<std::string> plainPaths = PathsOf("FB_PostToWall");
  ASSERT_EQ(plainPaths.size(), 1u);
  EXPECT_EQ(plainPaths[0].find("imageName"), std::string::npos) << plainPaths[0];
  EXPECT_NE(plainPaths[0].find("facebookToken='tok'"), std::string::npos) << plainPaths[0];
  EXPECT_NE(plainPaths[0].find("message='Earned%20Sharp%21'"), std::string::npos) << plainPaths[0];

  zyn::FacebookPost image;
  image.SetImageName("sharp.png");
  image.SetLinkDescription("Earned Sharp!");
  RCObjectRef<zyn::FacebookRequest> probe = zyn::RequestFacebookPost(account, image, &log);
  Finish(log);
  const std::vector<std::string> imagePaths = PathsOf("FB_PostImageToWall");
  ASSERT_EQ(imagePaths.size(), 1u);
  for (const char* part : {"message=''", "imageName='sharp.png'", "linkName=''", "linkCaption=''", "linkDescription="})
    EXPECT_NE(imagePaths[0].find(part), std::string::npos) << part << " in " << imagePaths[0];

  fake_.Script(imagePaths[0], JsonAnswer(200, R"({"d":{"FB_PostImageToWall":{"s_ErrorsCodes":"403"}}})"));
  RCObjectRef<zyn::FacebookRequest> refused = zyn::RequestFacebookPost(account, image, nullptr);
  ASSERT_TRUE(RunUntil([&] { return refused->GetState() == zyn::OLRequest::kFinished; }));
  EXPECT_EQ(refused->GetResult(), zynOL::kResultSuccess);
  EXPECT_EQ(refused->GetErrors().Codes(), std::vector<int32_t>{403});
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

struct MenuCompletion final : zyn::MembersMenuRequest::Completion {
  void Call(int32_t result, zyn::MembersMenuRequest*) override { results.push_back(result); }
  std::vector<int32_t> results;
};

TEST_F(KVRRequestTest, TheMembersMenusRequestsTravelAsMembersRequestsAndTheirAnswersComeBack) {
  MenuCompletion heard;
  zyn::MembersMenuAccount shown;
  shown.userId = kMemberUser;
  shown.password = "secret7";
  auto offline = std::make_shared<zyn::MembersMenuRequest>(zyn::MembersMenuRequest::kReadStatus, shown, &heard);
  zyn::GetOnlineMembersService().Submit(offline);
  ASSERT_EQ(heard.results, std::vector<int32_t>{zyn::MembersMenuRequest::kResultNotOnline}) << "no library yet";

  ASSERT_TRUE(StartAndOpen());
  fake_.Script("KVR_Login?s_type='UID'&s_value='76561198000000042'",
               JsonAnswer(200, R"({"d":{"KVR_Login":{"i16_KVRStatus":"1","i16_FacebookStatus":"1","s_Email":"ada@quay.example"}}})"));
  auto status = std::make_shared<zyn::MembersMenuRequest>(zyn::MembersMenuRequest::kReadStatus, shown, &heard);
  zyn::GetOnlineMembersService().Submit(status);
  ASSERT_TRUE(RunUntil([&] { return heard.results.size() == 2; }));
  EXPECT_EQ(heard.results[1], zynOL::kResultSuccess);
  EXPECT_EQ(status->Account().linkState, zyn::MembersMenuAccount::kLinked);
  EXPECT_TRUE(status->Account().socialLinked);
  EXPECT_EQ(status->Account().email, "ada@quay.example");
  EXPECT_TRUE(status->Account().password.empty()) << "the password goes with the request";
  EXPECT_EQ(zyn::GetOnlineMembersService().PendingCount(), 0u);
}

}  // namespace
}  // namespace online_test
