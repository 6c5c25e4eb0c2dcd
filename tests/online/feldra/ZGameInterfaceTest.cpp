#include "online/feldra/core/ZGameInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/core/ZGameHooks.h"
#include "online/feldra/net/ZUuid.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

TEST(ZGameInterface, TheSessionIdIsOneVersionOneUuidForTheWholeRun) {
  Feldra::ZGameInterface first;
  Feldra::ZGameInterface second;
  const std::string session = first.GetSessionId();
  EXPECT_TRUE(std::regex_match(session, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}")))
      << session;
  EXPECT_EQ(first.GetSessionId(), first.GetSessionId());
  EXPECT_STREQ(second.GetSessionId(), session.c_str());
}

TEST(ZGameInterface, MachineAnswersHaveTheirFormsAndStayTheSame) {
  Feldra::ZGameInterface game;
  EXPECT_TRUE(std::regex_match(std::string(game.GetHardwareAddress()), std::regex("([0-9A-F]{2}-){5}[0-9A-F]{2}")))
      << game.GetHardwareAddress();
  EXPECT_EQ(game.GetHardwareAddress(), game.GetHardwareAddress());
  const size_t nameLength = std::strlen(game.GetMachineName());
  EXPECT_GT(nameLength, 0u);
  EXPECT_LT(nameLength, 100u);
  EXPECT_STREQ(game.GetBuildTag(), "y@2013-05-14T15:46:41.610Z@KOLVBUILD-v4");
  EXPECT_STREQ(game.GetHostPlatform(), "Windows");
  EXPECT_STREQ(game.GetTargetPlatform(), "win32_gm");
  EXPECT_STREQ(game.GetGameVersion(), "1.0");
  EXPECT_STREQ(game.GetRegion(), "US");
}

TEST(ZGameInterface, TheClientAddressIsAPlaceholderUntilTheFirstOneIsKept) {
  feldra_test::CountingAllocator allocator;
  {
    Feldra::ZGameInterface game;
    EXPECT_STREQ(game.GetClientAddress().CStr(), "1.2.3.4");
    game.SetClientAddress(nullptr);
    EXPECT_STREQ(game.GetClientAddress().CStr(), "1.2.3.4");
    game.SetClientAddress("203.0.113.7");
    game.SetClientAddress("198.51.100.1");
    EXPECT_STREQ(game.GetClientAddress().CStr(), "203.0.113.7");
  }
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ZGameInterface, GameLanguagesMapToTheirCodes) {
  const struct {
    int32_t language;
    const char* code;
  } cases[] = {{0, "en"}, {1, "fr"}, {5, "ja"}, {8, "uk"}, {9, "ru"}, {13, "ar"}, {15, "zh"}, {16, "en"}, {-1, "en"}};
  for (const auto& c : cases) EXPECT_STREQ(Feldra::ZGameInterface::GetLanguageCode(c.language), c.code) << c.language;
}

const char* HookedName() { return "Vallorn 9"; }
int32_t HookedLanguage() { return 2; }
uint32_t HookedClock() { return 777; }

TEST(ZGameInterface, GameAnswersComeThroughTheHooksWithFallBacks) {
  Feldra::ZGameInterface game;
  Feldra::SetGameHooks({});
  EXPECT_STREQ(game.GetGameName(), "");
  EXPECT_STREQ(game.GetCurrentLanguageCode(), "en");
  EXPECT_EQ(game.GetGameTime(), 0u);
  Feldra::SetGameHooks({.gameName = &HookedName, .gameTime = &HookedClock, .textLanguage = &HookedLanguage});
  EXPECT_STREQ(game.GetGameName(), "Vallorn 9");
  EXPECT_STREQ(game.GetCurrentLanguageCode(), "de");
  EXPECT_EQ(game.GetGameTime(), 777u);
  Feldra::SetGameHooks({});
}

TEST(ZGameInterface, InitialisingWithoutARootUrlIsNotReady) {
  feldra_test::CountingAllocator allocator;
  feldra_test::MakeErrorContextForTheProcess();
  Feldra::ZGameInterface game;
  EXPECT_EQ(game.Initialize(""), Feldra::kResultNotInitialized);
  EXPECT_FALSE(game.IsNetworkReady());
  EXPECT_EQ(game.Initialize(nullptr), Feldra::kResultNotInitialized);
  EXPECT_EQ(game.Initialize("https://kolv.services.test"), Feldra::kResultOk);
  EXPECT_TRUE(game.IsNetworkReady());
  ASSERT_NE(Feldra::ZAuthTicket::Get(), nullptr);  // ready, the interface enabled the ticket
  EXPECT_EQ(game.Shutdown(), Feldra::kResultOk);
  EXPECT_FALSE(game.IsNetworkReady());
  Feldra::DestroySingletons();
}

TEST(ZUuid, TextGroupsReadMostSignificantByteFirstAndEqualBytesHashEqually) {
  const Feldra::ZUuid id(4);
  char text[Feldra::ZUuid::kTextSize];
  id.FormatText(text);
  ASSERT_EQ(std::strlen(text), Feldra::ZUuid::kTextLength);
  char expected[3];
  std::snprintf(expected, sizeof(expected), "%02x", id.Bytes()[6]);
  EXPECT_EQ(std::string(text + 14, 2), expected);  // byte 6 opens the third group
  EXPECT_EQ(text[14], '4');                        // the version nibble
  const Feldra::ZUuid zero(0);
  zero.FormatText(text);
  EXPECT_STREQ(text, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(zero.GetHashCode(), Feldra::ZUuid(0).GetHashCode());
  EXPECT_NE(zero.GetHashCode(), id.GetHashCode());
}

}  // namespace
