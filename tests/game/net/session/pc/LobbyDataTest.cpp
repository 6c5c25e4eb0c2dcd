// "+connect_lobby" on the command line, and the lobby data keys: decimal values only (any
// other text counts as missing), the host's keys in their order with the skill score only
// for ranked sessions, and a found lobby read back as session parameters.

#include "game/net/session/pc/LobbyData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/net/session/pc/ConnectLobbyArgument.h"

namespace {

TEST(ConnectLobbyArgument, ReadsTheDigitsOneCharacterBehindTheToken) {
  struct Case {
    const char* line;
    bool found;
    uint64_t lobby;
  };
  // Length and value are limited separately. 42 padded to 31 digits is found and padded to 32 is
  // not, although the value is the same, while 31 digits can still fail by exceeding 64 bits.
  const Case cases[] = {
      {"vallorn +connect_lobby 123", true, 123},
      {"vallorn +connect_lobby 123 -benchmark", true, 123},
      {"vallorn +connect_lobby123", true, 23},  // the character behind the token is skipped
      {"vallorn +connect_lobby", false, 0},     // the token ends the line
      {"vallorn +connect_lobby ", false, 0},
      {"vallorn +connect_lobby x", false, 0},
      {"vallorn -benchmark", false, 0},
      {"+connect_lobby 18446744073709551615", true, 18446744073709551615ull},
      {"+connect_lobby 18446744073709551616", false, 0},  // beyond 64 bits joins nothing
      {"+connect_lobby 1234567890123456789012345678901", false, 0},    // 31 digits, too large
      {"+connect_lobby 00000000000000000000000000000042", false, 0},   // 32 digits
      {"+connect_lobby 0000000000000000000000000000042", true, 42},    // 31 digits
  };
  for (const Case& c : cases) {
    uint64_t lobby = 0;
    EXPECT_EQ(zyn::ParseConnectLobby(c.line, lobby), c.found) << c.line;
    if (c.found) {
      EXPECT_EQ(lobby, c.lobby) << c.line;
    }
  }
  // The 9 is a marker: a null line must be refused without anything being written to the result.
  uint64_t untouched = 9;
  EXPECT_FALSE(zyn::ParseConnectLobby(nullptr, untouched));
  EXPECT_EQ(untouched, 9u);
}

// Library parsers such as strtoul skip leading spaces and accept a sign, so some of these texts
// would pass with them. 4294967296 is one above the 32-bit limit and must fail instead of wrapping
// to 0.
TEST(LobbyData, OnlyDecimalTextOfThirtyTwoBitsIsANumber) {
  const std::pair<const char*, bool> cases[] = {{"0", true},     {"4294967295", true}, {"4294967296", false},
                                                {"", false},     {"-1", false},        {"12a", false},
                                                {" 12", false},  {"+3", false},        {"0x10", false}};
  for (const auto& [text, ok] : cases) {
    uint32_t value = 0;
    EXPECT_EQ(zyn::ParseLobbyNumber(text, value), ok) << '"' << text << '"';
  }
}

zyn::LobbyDataReader ReaderOf(const std::map<std::string, std::string>& data) {
  // The map is captured by reference, so it must live as long as the reader. A key it lacks reads
  // as an empty string, which the number parser refuses, so missing and unreadable values end the
  // same way.
  return [&data](const char* key) {
    const auto found = data.find(key);
    return found != data.end() ? found->second : std::string();
  };
}

TEST(LobbyData, AJoinNeedsAllFiveKeysAndAnUnreadableValueIsMissing) {
  std::map<std::string, std::string> data = {{"BuildId", "5"},      {"GameMode", "3"},       {"HostState", "6"},
                                             {"SessionFlags", "521"}, {"MountedBitFlags", "0"}};
  zyn::LobbyKeys keys = zyn::ReadLobbyKeys(ReaderOf(data));
  EXPECT_TRUE(keys.HasJoinKeys());
  EXPECT_EQ(keys.buildId, 5u);
  EXPECT_EQ(keys.sessionFlags, 521u);
  for (const char* key : {"BuildId", "GameMode", "HostState", "SessionFlags", "MountedBitFlags"}) {
    // Each pass breaks a fresh copy, so four keys stay valid and the failure can come from the
    // fifth alone, first unreadable and then absent.
    std::map<std::string, std::string> broken = data;
    broken[key] = "five";
    EXPECT_FALSE(zyn::ReadLobbyKeys(ReaderOf(broken)).HasJoinKeys()) << key;
    broken.erase(key);
    EXPECT_FALSE(zyn::ReadLobbyKeys(ReaderOf(broken)).HasJoinKeys()) << key;
  }
}

TEST(LobbyData, TheHostWritesItsKeysInOrderAndTheSkillScoreOnlyWhenRanked) {
  zyn::NetSessionParams params;
  params.Init(true);
  params.gameMode = 3;
  params.buildId = 5;
  params.hostState = 6;
  params.mountedContentMask = 2;
  std::vector<std::pair<std::string, std::string>> written;
  // The vector keeps the calls in the order they were made, which the comparison below depends on.
  const zyn::LobbyDataWriter writer = [&written](const char* key, const std::string& value) {
    written.emplace_back(key, value);
  };
  zyn::WriteLobbyData(writer, params, "Ada", 40);
  const std::vector<std::pair<std::string, std::string>> unranked = {
      {"HostName", "Ada"}, {"GameMode", "3"},     {"GameType", "0"}, {"BuildId", "5"},
      {"HostState", "6"},  {"SessionFlags", std::to_string(params.flags)}, {"MountedBitFlags", "2"}};
  EXPECT_EQ(written, unranked);
  written.clear();
  // The score of 40 is handed over both times, but this flag decides whether it is written: seven
  // keys before, eight now, and GameType turns from 0 to 1.
  params.SetFlag(zyn::NetSessionParams::kFlagRanked, true);
  zyn::WriteLobbyData(writer, params, nullptr, 40);
  // A wrong count ends the test here, because the checks below index up to 7.
  ASSERT_EQ(written.size(), 8u);
  EXPECT_EQ(written[0].second, "");
  EXPECT_EQ(written[2].second, "1");
  EXPECT_EQ(written[7], (std::pair<std::string, std::string>{"Skill_Score", "40"}));
}

TEST(LobbyData, AFoundLobbyBecomesStoreSessionParameters) {
  const std::map<std::string, std::string> data = {
      {"HostName", "Ada"}, {"GameMode", "3"}, {"GameType", "1"}, {"BuildId", "5"}, {"HostState", "six"}};
  // Unlike a join, a search result does not need all the keys: SessionFlags and MountedBitFlags
  // are absent here, and ranked follows from GameType 1. The lobby number is passed beside the
  // reader.
  const zyn::NetSessionParams found = zyn::SearchResultOf(ReaderOf(data), 777);
  EXPECT_STREQ(found.sessionName, "Ada");
  EXPECT_STREQ(found.hostUserName, "Ada");
  EXPECT_EQ(found.linkType, zyn::NetSessionParams::kLinkStore);
  EXPECT_EQ(found.lobbyId, 777u);
  EXPECT_EQ(found.gameMode, 3u);
  EXPECT_TRUE(found.IsSet(zyn::NetSessionParams::kFlagRanked));
  EXPECT_EQ(found.buildId, 5u);
  EXPECT_EQ(found.hostState, 0) << "an unreadable state reads as 0";
}

}  // namespace
