/*
 * Starts and stops the game's online layer with no service domain stored and with one that is a
 * character too long. Both leave the online object created but not initialised, and stopping
 * destroys it. Each test first points the configuration folder at a temporary one, so settings on
 * the machine cannot change the result.
 */
#include "game/shell/loop/GameOnline.h"

#include <gtest/gtest.h>

#include <string>

#include "online/OLAPI.h"
#include "online/feldra/core/Runtime.h"
#include "platform/registry/SettingsFile.h"
#include "tests/support/TempFolder.h"

namespace game_online_test {
namespace {

std::string Summary() {
  char text[256];
  zyn::FormatOnlineSummary(text, sizeof text);
  return text;
}

TEST(GameOnline, WithoutAServiceDomainTheGamePlaysOfflineAndSaysSoAtTheEnd) {
  ::test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  zyn::StartGameOnline();
  ASSERT_NE(zyn::GetCreatedOLAPI(), nullptr);
  EXPECT_FALSE(zyn::GetOLAPI().IsInitialised());
  EXPECT_EQ(zyn::GetOLAPI().GetSigninState(zyn::OLAPI::kNoUser), zyn::OLAPI::kNotSignedIn);
  EXPECT_EQ(Summary(),
            "[Online] library 0, sign-in state 0, service state 0, requests 0 (completed 0, failed 0), metric events 0 "
            "(dropped 0)");
  zyn::StopGameOnline();
  EXPECT_EQ(zyn::GetCreatedOLAPI(), nullptr);
}

TEST(GameOnline, ADomainLongerThanTheLibraryKeepsIsRefusedAndTheGamePlaysOffline) {
  ::test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  platform::SettingsFile settings(platform::SettingsFile::DefaultPath());
  // Asserted because a failed write would leave no domain, which also ends offline, and the test
  // would then pass without trying the length limit.
  ASSERT_TRUE(settings.WriteString(zyn::kOnlineSettingsKey, zyn::kServiceDomainValue,
                                   std::string(Feldra::kMaxServiceDomainLength + 1, 'd')));
  zyn::StartGameOnline();
  EXPECT_FALSE(zyn::GetOLAPI().IsInitialised());
  zyn::StopGameOnline();
}

}  // namespace
}  // namespace game_online_test
