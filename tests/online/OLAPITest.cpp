#include "online/OLAPI.h"

#include <gtest/gtest.h>

#include <cstring>

#include "online/OLMetricsContext.h"
#include "online/OLSharedContent.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZPlayerAccount.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using zyn::OLAPI;

TEST(OLAPI, ANeverStartedLayerIsSignedOutAndNamesIndexesOutsideTheSlotsDefault) {
  zyn::OLAPIWin32 layer(nullptr);
  EXPECT_FALSE(layer.IsInitialised());
  for (uint8_t index : {uint8_t{0}, uint8_t{3}, uint8_t{9}, OLAPI::kNoUser}) EXPECT_EQ(layer.GetSigninState(index), 0);
  EXPECT_STREQ(layer.GetUserName(OLAPI::kNoUser), "default");
  EXPECT_STREQ(layer.GetUserName(4), "default");
  EXPECT_STREQ(layer.GetUserName(0), "");
  EXPECT_EQ(layer.GetPartySize(), 0);
  EXPECT_STREQ(layer.GetEnvironmentName(), "game");
  char id[8] = "x";
  layer.GetUserIdText(id, sizeof id, 0);
  EXPECT_STREQ(id, "");
}

TEST(OLAPI, TheEnvironmentNameFollowsTheConfiguration) {
  const struct {
    int32_t environment;
    const char* name;
  } cases[] = {{zyn::OLConfig::kGame, "game"}, {zyn::OLConfig::kDevelopment, "dev"}, {zyn::OLConfig::kTest, "test"}, {7, "game"}};
  for (const auto& c : cases) {
    zyn::OLConfig config;
    config.environment = c.environment;
    EXPECT_STREQ(zyn::OLAPIWin32(&config).GetEnvironmentName(), c.name) << c.environment;
  }
}

TEST(OLAPI, CreateMakesOneLayerAndASecondCallKeepsItUntilDestroyed) {
  zyn::OLConfig config;
  OLAPI& before = zyn::GetOLAPI();
  zyn::CreateOLAPI(&config);
  OLAPI* created = zyn::GetCreatedOLAPI();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(&zyn::GetOLAPI(), created);
  EXPECT_EQ(&created->GetConfig(), &config);
  zyn::OLConfig other;
  zyn::CreateOLAPI(&other);
  EXPECT_EQ(zyn::GetCreatedOLAPI(), created);
  EXPECT_EQ(&zyn::GetOLAPI().GetConfig(), &config);
  zyn::DestroyOLAPI();
  EXPECT_EQ(zyn::GetCreatedOLAPI(), nullptr);
  EXPECT_EQ(&zyn::GetOLAPI(), &before);
}

TEST(OLAPI, CreateLeavesAReplacementInForce) {
  zyn::OLAPIWin32 replacement(nullptr);
  zyn::ScopedService<OLAPI> use(zyn::OLAPISlot(), replacement);
  zyn::OLConfig config;
  zyn::CreateOLAPI(&config);
  EXPECT_EQ(zyn::GetCreatedOLAPI(), nullptr);
  EXPECT_EQ(&zyn::GetOLAPI(), &replacement);
}

TEST(OLAPI, TheAccountMadeToAnswerAQueryByIndex255IsNoSlotsAndGoesAfterIt) {
  feldra_test::MakeThreadErrorRecord();
  feldra_test::CountingAllocator allocator;  // outlives the layer, which frees its slot's account
  zyn::OLAPIWin32 layer(nullptr);
  layer.SignInUser(OLAPI::kNoUser);
  EXPECT_EQ(layer.GetSigninState(OLAPI::kNoUser), OLAPI::kSignedInOnline) << "an account made always online";
  for (uint8_t slot = 0; slot < OLAPI::kUserSlots; ++slot) EXPECT_EQ(layer.GetAccount(slot), nullptr);
  EXPECT_EQ(allocator.LiveBlocks(), 0u) << "the query's account was destroyed";
  layer.SignInUser(0);
  EXPECT_NE(layer.GetAccount(0), nullptr) << "a slot's sign-in keeps its account";
  EXPECT_STREQ(layer.GetUserName(0), "User0");
}

TEST(OLAPI, SigninChangeListenersAreAddedOnceAndRemovedByCallback) {
  struct Nothing final : zyn::SigninChangeCallback {
    void Call() override {}
  } first, second;
  zyn::OLAPIWin32 layer(nullptr);
  EXPECT_TRUE(layer.AddSigninChangeListener(&first, 5));
  EXPECT_FALSE(layer.AddSigninChangeListener(&first, 6));
  EXPECT_TRUE(layer.AddSigninChangeListener(&second, 5));
  EXPECT_TRUE(layer.RemoveSigninChangeListener(&first));
  EXPECT_FALSE(layer.RemoveSigninChangeListener(&first));
  EXPECT_TRUE(layer.RemoveSigninChangeListener(&second));
}

TEST(OLAPI, CopyUserTextKeepsOnlyNonEmptyTextsShorterThan192Characters) {
  zyn::OLAPIWin32 layer(nullptr);
  char destination[OLAPI::kUserNameSize];
  const std::string longest(191, 'a');
  const std::string tooLong(192, 'b');
  layer.CopyUserText(longest.c_str(), destination);
  EXPECT_EQ(std::string(destination), longest);
  layer.CopyUserText(tooLong.c_str(), destination);
  EXPECT_STREQ(destination, "");
  std::strcpy(destination, "kept?");
  layer.CopyUserText("", destination);
  EXPECT_STREQ(destination, "");
}

class OLAPIStartTest : public OnlineFixture {};

TEST_F(OLAPIStartTest, WithoutADomainTheLibraryDoesNotStartAndNothingIsMade) {
  Feldra::SetServiceDomain("");
  EXPECT_FALSE(StartLayer());
  EXPECT_FALSE(layer_->IsInitialised());
  EXPECT_FALSE(layer_->HasSigninListener());
  EXPECT_EQ(layer_->GetMetricsContext(), nullptr);
  EXPECT_EQ(layer_->GetSharedContent(), nullptr);
  EXPECT_EQ(layer_->GetSigninState(OLAPI::kNoUser), OLAPI::kNotSignedIn);
  EXPECT_EQ(Client().GetState(), zyn::OLWebServiceClient::kNone);
  layer_->Update();  // an unstarted library updates quietly
}

TEST_F(OLAPIStartTest, StartSignsTheActiveUserInOnlineAndOpensTheService) {
  ASSERT_TRUE(StartLayer());
  EXPECT_TRUE(layer_->IsInitialised());
  EXPECT_TRUE(layer_->HasSigninListener());
  ASSERT_NE(layer_->GetMetricsContext(), nullptr);
  ASSERT_NE(layer_->GetSharedContent(), nullptr);
  EXPECT_EQ(layer_->GetSigninState(OLAPI::kNoUser), OLAPI::kSignedInOnline);
  EXPECT_EQ(layer_->GetSigninState(9), OLAPI::kSignedInOnline) << "an index above 3 reads slot 0";
  EXPECT_EQ(layer_->GetSigninState(1), OLAPI::kNotSignedIn);
  EXPECT_STREQ(layer_->GetUserName(0), "Player") << "the store's persona name";
  EXPECT_EQ(Client().GetState(), zyn::OLWebServiceClient::kOpening);
  ASSERT_TRUE(RunUntil([&] { return Client().IsServiceAvailable(); }));
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 1u);
  EXPECT_EQ(fake_.RequestsTo("$fl_metadata").size(), 1u);
  EXPECT_NE(layer_->GetMetricsContext()->GetChannel(), nullptr) << "attached once open";
  char id[100];
  layer_->GetUserIdText(id, sizeof id, OLAPI::kNoUser);
  EXPECT_STREQ(id, "1") << "the store's user id";
  char tooShort[1];
  layer_->GetUserIdText(tooShort, sizeof tooShort, 0);
  EXPECT_STREQ(tooShort, "");
}

TEST_F(OLAPIStartTest, TheFirstUpdateReportsOneSigninChangeAndLaterOnesOnlyAfterShowSignin) {
  ASSERT_TRUE(StartLayer());
  layer_->Update();
  EXPECT_FALSE(layer_->ConsumeSigninChange()) << "the first update consumed the start's change";
  layer_->Update();
  EXPECT_FALSE(layer_->ShowSignin(OLAPI::kNoUser));
  EXPECT_TRUE(layer_->ConsumeSigninChange());
  EXPECT_FALSE(layer_->ConsumeSigninChange());
}

TEST_F(OLAPIStartTest, SigningInTheActiveUserByIndex255SetsItsStateButKeepsItsAccountAndName) {
  ASSERT_TRUE(StartLayer());
  Feldra::ZPlayerAccount* account = layer_->GetAccount(0);
  ASSERT_NE(account, nullptr);
  const std::string name = layer_->GetUserName(0);
  layer_->SignInUser(OLAPI::kNoUser);
  EXPECT_EQ(layer_->GetAccount(0), account);
  EXPECT_EQ(layer_->GetUserName(0), name);
  EXPECT_EQ(layer_->GetSigninState(0), OLAPI::kSignedInOnline);
  layer_->SignInUser(7);
  EXPECT_EQ(layer_->GetAccount(0), account) << "an index above 3 queries for slot 0 only";
  for (uint8_t slot = 1; slot < OLAPI::kUserSlots; ++slot) EXPECT_EQ(layer_->GetAccount(slot), nullptr);
}

TEST_F(OLAPIStartTest, SettingAnActiveUserOutsideTheSlotsLeavesNobodyActive) {
  ASSERT_TRUE(StartAndOpen());
  layer_->SetActiveUser(5);
  EXPECT_EQ(layer_->GetActiveUserIndex(), OLAPI::kNoUser);
  EXPECT_EQ(layer_->GetSigninState(OLAPI::kNoUser), OLAPI::kSignedInOnline) << "no active user reads slot 0";
  layer_->SetActiveUser(0);
  EXPECT_EQ(layer_->GetActiveUserIndex(), 0);
}

TEST(OnlineSuiteResultName, NamesTheLibrarysResults) {
  EXPECT_STREQ(zyn::OnlineSuiteResultName(0), "Ok");
  EXPECT_STREQ(zyn::OnlineSuiteResultName(8), "Timeout");
  EXPECT_STREQ(zyn::OnlineSuiteResultName(16), "Undefined");
  EXPECT_STREQ(zyn::OnlineSuiteResultName(24), "Not initialized");
  EXPECT_STREQ(zyn::OnlineSuiteResultName(99), "Undefined");
}

}  // namespace
}  // namespace online_test
