// The session parameters: their defaults, flags that travel and those that do not, names and
// maps within their fields, slots of teams and of the private pool (and of indexes that have
// none), alliances, the mode's limits and the host's admission, a LAN search result, the
// replicated session data both ways, and the join-failure reasons with their texts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/net/services/NetShellServices.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/NetSessionParams.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/text/String.h"
#include "tests/game/net/session/SessionInfoRecord.h"

namespace zyn {
namespace {

/// A game flow with one mode of the test's limits.
class OneMode final : public NetShellServices {
 public:
  // The limits are copied in, so a test can pass them as a braced list. In that list the second
  // number is the maximum number of players and the third the number of teams.
  OneMode(uint32_t mode, GameModeLimits limits) : mode_(mode), limits_(limits) {}
  bool FindGameModeLimits(uint32_t mode, GameModeLimits& limits) override {
    // An unknown mode returns false and leaves the caller's limits untouched, which is how the
    // tests reach the "no entry" path.
    if (mode != mode_) return false;
    limits = limits_;
    return true;
  }
  void SetGameLevelName(const char* /*name*/) override {}
  void SetLevelNameBuffer(const char* /*name*/) override {}
  void DrawDebugLine(const char* /*text*/, int32_t /*x*/, int32_t& /*y*/) override {}
  bool IsUserSignedInOnline() override { return false; }
  bool IsLeavingNetGame() override { return false; }
  void ReturnToMainMenu(int32_t /*kind*/, int32_t /*reason*/) override {}
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  void NotifySessionEvent(uint32_t /*event*/) override {}
  void HoldStoreLobbyQuitBlocker(bool /*held*/) override {}
  const char* LocalizeString(const char* textId) override { return textId; }

 private:
  uint32_t mode_;
  GameModeLimits limits_;
};

constexpr uint32_t kMode = 3;

TEST(NetSessionParamsTest, TheDefaultsAndTheFlags) {
  NetSessionParams params;
  // 0x209 is 0x200 + 0x8 + 0x1, that is flags 9, 3 and 0, the three asked for one by one further
  // down.
  EXPECT_EQ(params.flags, 0x209u);
  EXPECT_EQ(params.localFlags, 4u);
  EXPECT_EQ(params.linkType, NetSessionParams::kLinkLan);
  EXPECT_EQ(params.gameMode, 14u);
  EXPECT_EQ(params.buildId, 5u);
  EXPECT_EQ(params.teamVoteTeam, -1);
  EXPECT_EQ(params.userIndex, 255);
  EXPECT_FALSE(params.creator);
  for (uint32_t map = 0; map < NetSessionParams::kMapCount; ++map) EXPECT_FALSE(params.HasMap(map));
  EXPECT_TRUE(params.IsSet(0) && params.IsSet(3) && params.IsSet(9));

  // Flag 13 is the last that can be set: 0x209 + 0x2000 = 0x2209. The numbers 14, 31 and 40 must
  // be turned away before any shift, as shifting a 32-bit value by 40 is undefined.
  params.SetFlag(13, true);
  params.SetFlag(14, true);
  params.SetFlag(31, true);
  params.SetFlag(40, true);
  EXPECT_EQ(params.flags, 0x2209u) << "bits of 14 and above are ignored";
  EXPECT_FALSE(params.IsSet(14));
  params.SetFlag(0, false);
  EXPECT_FALSE(params.IsSet(0));
  // Local flags are a separate set with room for 0 to 7: the default 4 plus 0x80 gives 0x84, and
  // number 8 is ignored.
  params.SetLocalFlag(7, true);
  params.SetLocalFlag(8, true);
  EXPECT_EQ(params.localFlags, 0x84u);
  params.SetMap(1, 42);
  // There are four map places, 0 to 3. Writing to place 4 is dropped, and reading it answers
  // kNoMap instead of touching what lies behind the array.
  params.SetMap(4, 7);
  EXPECT_EQ(params.GetMap(1), 42);
  EXPECT_EQ(params.GetMap(4), NetSessionParams::kNoMap);
  // Init brings a changed record back to its defaults, so the flags set above are gone, and its
  // argument decides creator.
  params.Init(true);
  EXPECT_TRUE(params.creator);
  EXPECT_EQ(params.flags, 0x209u);
}

TEST(NetSessionParamsTest, NamesStayWithinTheirFields) {
  NetSessionParams params;
  // The field has 64 characters including the terminator, so 63 is the longest name that fits and
  // 64 the shortest that does not.
  const std::string fits(63, 'a');
  params.SetSessionName(fits.c_str());
  EXPECT_EQ(params.sessionName, fits);
  params.SetSessionName(std::string(64, 'b').c_str());
  EXPECT_EQ(params.sessionName, fits) << "a longer name leaves it unchanged";
  // Setting the host's user name also tries it as the session name. The two fields treat excess
  // differently: the user name is cut, while the session name keeps its old value.
  params.SetHostUserName("Rook");
  EXPECT_STREQ(params.hostUserName, "Rook");
  EXPECT_STREQ(params.sessionName, "Rook") << "offered as the session name";
  params.SetHostUserName(std::string(300, 'c').c_str());
  EXPECT_EQ(std::strlen(params.hostUserName), 192u) << "cut to 192";
  EXPECT_STREQ(params.sessionName, "Rook") << "too long a session name";
}

TEST(NetSessionParamsTest, SlotsStayWithinTheMaximumAndIndexesWithoutSlotsChangeNothing) {
  OneMode mode(kMode, {2, 8, 2, true});
  // Installs the mode's limits for this scope. The service is declared before the guard, so it is
  // still alive when the guard ends and puts the slot back.
  ScopedService<NetShellServices> use(NetShellServicesSlot(), mode);
  NetSessionParams params;
  params.SetGameMode(kMode, false);
  // The flag is set before the limits are applied. The eight places are then divided between two
  // teams, 8 / 2 = 4 each, and the private pool gets all 8.
  params.SetFlag(NetSessionParams::kFlagPrivate, true);
  params.ApplyGameModeLimits();
  EXPECT_EQ(params.maximumPlayers, 8u);
  EXPECT_EQ(params.GetSlots(0, NetSessionParams::kSlotsMax), 4u);
  EXPECT_EQ(params.GetSlots(1, NetSessionParams::kSlotsMax), 4u);
  EXPECT_EQ(params.GetSlots(2, NetSessionParams::kSlotsMax), 0u) << "two teams";
  EXPECT_EQ(params.GetSlots(NetSessionParams::kPrivatePool, NetSessionParams::kSlotsMax), 8u);

  // Taking a slot is limited by the maximum of the session, 8, and not by the team's own 4. After
  // twelve takes the team has 8 filled of 4, and its free count of 4 - 8 is reported as 0.
  for (int i = 0; i < 12; ++i) params.TakeSlot(0);
  EXPECT_EQ(params.GetSlots(0, NetSessionParams::kSlotsFilled), 8u) << "capped at the maximum players";
  EXPECT_EQ(params.GetSlots(0, NetSessionParams::kSlotsFree), 0u) << "never negative";
  EXPECT_TRUE(params.IsFull());
  EXPECT_EQ(params.FreeSlots(), 0u);
  params.ReleaseSlot(1);
  EXPECT_EQ(params.GetSlots(1, NetSessionParams::kSlotsFilled), 0u) << "never below 0";

  // The two large values catch an index cut to 16 bits before it is checked: -65535 would turn
  // into team 1 and 65536 into team 0, both of which exist.
  for (const int32_t team : {-1, 3, 7, -65535, 65536}) {
    // A full copy is taken for each index, so the comparison covers all teams and would reveal a
    // write that landed in a neighbouring entry.
    const NetSessionParams before = params;
    params.TakeSlot(team);
    params.ReleaseSlot(team);
    for (uint32_t which = 0; which <= 2; ++which) EXPECT_EQ(params.GetSlots(team, which), 0u) << team;
    EXPECT_EQ(std::memcmp(params.teams, before.teams, sizeof(params.teams)), 0) << team;
  }
  EXPECT_EQ(params.GetSlots(0, 3), 0u) << "an unknown count";
}

TEST(NetSessionParamsTest, AModeClaimingMoreThanThreeTeamsPlaysWithThree) {
  // The entry claims six teams. With the count held to three, the 12 players split into 12 / 3 = 4
  // per team, and no team beyond the array is written.
  OneMode mode(kMode, {0, 12, 6, false});
  ScopedService<NetShellServices> use(NetShellServicesSlot(), mode);
  NetSessionParams params;
  params.SetGameMode(kMode, false);
  params.ApplyGameModeLimits();
  EXPECT_EQ(params.teamCount, 3u);
  EXPECT_EQ(params.GetSlots(2, NetSessionParams::kSlotsMax), 4u);
  EXPECT_FALSE(params.IsSet(NetSessionParams::kFlagLateJoin)) << "the entry's flag";
  for (int i = 0; i < 3; ++i) params.TakeSlot(2);
  EXPECT_EQ(params.TotalFilled(), 3u);

  // Mode 99 is not in the service, so applying the limits clears the counts as well as the
  // maximum: the three slots filled above are gone too.
  params.SetGameMode(99, false);
  params.ApplyGameModeLimits();
  EXPECT_EQ(params.maximumPlayers, 0u) << "no entry: cleared";
  EXPECT_EQ(params.TotalFilled(), 0u);
}

TEST(NetSessionParamsTest, AlliancesFollowTheSwapFlag) {
  NetSessionParams params;
  EXPECT_EQ(params.TeamToAlliance(0), 4);
  EXPECT_EQ(params.TeamToAlliance(1), 5);
  EXPECT_EQ(params.TeamToAlliance(2), -1);
  // Indexed by alliance: 3 and 4 belong to team 0, and 5, 6 and 7 to team 1. Several alliances
  // lead to one team, so the way back from a team gives just 4 or 5.
  const int32_t unswapped[] = {-1, -1, -1, 0, 0, 1, 1, 1, -1};
  for (int32_t alliance = 0; alliance <= 8; ++alliance) EXPECT_EQ(params.AllianceToTeam(alliance), unswapped[alliance]);
  // The swap exchanges the teams in both directions, so going from a team to its alliance and back
  // still ends at the same team: 0 gives 5, and 1 gives 4.
  params.SetFlag(NetSessionParams::kFlagTeamsSwapped, true);
  EXPECT_EQ(params.TeamToAlliance(0), 5);
  EXPECT_EQ(params.TeamToAlliance(1), 4);
  EXPECT_EQ(params.AllianceToTeam(4), 1);
  EXPECT_EQ(params.AllianceToTeam(6), 0);
}

TEST(NetSessionParamsTest, TheHostAdmitsPrivatelyThenPubliclyWhilePlacesRemain) {
  OneMode mode(kMode, {0, 4, 2, false});
  ScopedService<NetShellServices> use(NetShellServicesSlot(), mode);
  NetSessionParams params;
  params.SetGameMode(kMode, false);
  params.ApplyGameModeLimits();
  // Set after ApplyGameModeLimits(), which works out the slots itself and could overwrite a value
  // put there earlier.
  params.privateSlots.max = 1;
  bool isPublic = false;
  EXPECT_TRUE(params.ReserveSlot(isPublic));
  EXPECT_FALSE(isPublic) << "a private place";
  // The test counts the admitted player itself, once in the private pool and once in a team. The
  // team counts therefore cover everybody, and three more takes below reach the maximum of 4.
  params.privateSlots.filled = 1;
  params.TakeSlot(0);
  EXPECT_TRUE(params.ReserveSlot(isPublic));
  EXPECT_TRUE(isPublic) << "the private pool is full: a public place";
  params.TakeSlot(0);
  params.TakeSlot(1);
  params.TakeSlot(1);
  isPublic = false;
  EXPECT_FALSE(params.ReserveSlot(isPublic)) << "four of four";
}

TEST(NetSessionParamsTest, ALanResultFillsTheRecordWithinItsFields) {
  OneMode mode(kMode, {2, 6, 2, true});
  ScopedService<NetShellServices> use(NetShellServicesSlot(), mode);
  Corvane::SessionDescription description;
  description.SetOrigin(u"LAN");
  description.SetSessionName(u"Harbour");
  description.SetHostURL(u"prudp:/address=127.0.0.1;port=9103");
  description.SetAttribute(u"MapID", u"12");
  description.SetAttribute(u"GameMode", u"3");
  // Attributes arrive as text from another machine. The three team counts try a plain value, one
  // above the maximum of 6 and a negative one.
  description.SetAttribute(u"FilledPublicTeam0Slots", u"2");
  description.SetAttribute(u"FilledPublicTeam1Slots", u"40");
  description.SetAttribute(u"FilledPublicTeam2Slots", u"-3");
  description.SetAttribute(u"SessionHostState", u"6");
  // The default build id is 5, so a reader that stopped at the first bad character, or skipped the
  // attribute, would leave 5. The expected 0 tells those cases apart from a rejected number.
  description.SetAttribute(u"BuildId", u"5x");
  description.SetAttribute(u"Flags", u"4294967295");
  NetSessionParams params;
  // Starts from a different link type, so that the LAN value found afterwards must have been
  // written by the read.
  params.linkType = NetSessionParams::kLinkStore;
  params.ReadLanDescription(description);
  EXPECT_STREQ(params.sessionName, "Harbour");
  EXPECT_STREQ(params.hostAddress, "") << "33 characters do not fit 31: left empty";
  EXPECT_EQ(params.linkType, NetSessionParams::kLinkLan);
  EXPECT_EQ(params.GetMap(0), 12);
  EXPECT_EQ(params.gameMode, kMode);
  EXPECT_EQ(params.maximumPlayers, 6u) << "the mode's limits";
  EXPECT_EQ(params.teams[0].filled, 2);
  EXPECT_EQ(params.teams[1].filled, 6) << "capped at the maximum players";
  EXPECT_EQ(params.teams[2].filled, 0) << "a negative count is none";
  EXPECT_EQ(params.hostState, 6);
  EXPECT_EQ(params.buildId, 0u) << "a number that does not parse reads 0";
  // All 32 bits were sent, and the mask keeps flags 0 to 13: 0x3FFF.
  EXPECT_EQ(params.flags, 0x3FFFu) << "only the flags that travel";

  // This result has a user name but no session name, so the user name fills both fields, and its
  // shorter host text does fit.
  Corvane::SessionDescription named;
  named.SetHostURL(u"prudp:/address=1.2.3.4");
  named.SetAttribute(u"SessionUserName", u"Rook");
  NetSessionParams other;
  other.ReadLanDescription(named);
  EXPECT_STREQ(other.hostAddress, "prudp:/address=1.2.3.4");
  EXPECT_STREQ(other.hostUserName, "Rook");
  EXPECT_STREQ(other.sessionName, "Rook");
}

TEST(NetSessionParamsTest, TheReplicatedSessionDataPacksAndComesBackWithinTheFields) {
  NetSessionParams host;
  host.SetSessionName("Harbour");
  host.SetFlag(NetSessionParams::kFlagPrivate, true);
  // Each pair is the maximum followed by the filled count. Packed, the maximum takes the high
  // byte, so {3, 2} becomes 0x0302 and the private {2, 1} becomes 0x0201.
  host.teams[0] = {3, 2};
  host.teams[1] = {3, 1};
  host.teams[2] = {0, 0};
  host.privateSlots = {2, 1};
  // Every byte is different, so a lost or exchanged part of the 64-bit time would show up after
  // the round trip.
  host.countdownTime = 0x0102030405060708ull;
  host.lobbyStartupReason = 2;
  host.SetMap(0, 0x1234);
  host.SetMap(2, 7);  // map 1 and 3 stay none
  host.teamVoteTeam = -1;
  host.teamVoteResult = 5;
  host.gameMode = kMode;
  host.natType = 2;
  test::SessionInfoRecord record;
  host.WriteSessionInfo(record);
  // The default 0x209 plus the private flag, bit 4 or 0x10, gives 0x219.
  EXPECT_EQ(record.m_SessionFlags, 0x219u);
  EXPECT_EQ(record.m_Team0SlotsPacked, 0x0302);
  EXPECT_EQ(record.m_Team1SlotsPacked, 0x0301);
  EXPECT_EQ(record.m_PrivateSlotsPacked, 0x0201);
  EXPECT_EQ(record.m_MapIDs, 0x1234FFFFu) << "map 0 in the high half; none leaves all ones";
  // Maps 2 and 3 share this second word in the same way: 7 in the high half and none, 0xFFFF, in
  // the low half.
  EXPECT_EQ(record.m_VoteMapIDs, 0x0007FFFFu);
  // The voting team takes the high byte and the result the low one: -1 becomes 0xFF, and the
  // result 5 gives 0xFF05.
  EXPECT_EQ(record.m_TeamVote, 0xFF05) << "no voting team";
  EXPECT_EQ(record.m_GameMode, static_cast<int8_t>(kMode));
  EXPECT_EQ(record.m_LobbyStartupReason, 2);
  EXPECT_EQ(record.m_NatType, 2);
  EXPECT_EQ(record.m_SessionName, Corvane::String(u"Harbour"));

  NetSessionParams client;
  // Reading caps the slot counts at the client's own maximum, so that has to be set before the
  // record is read.
  client.maximumPlayers = 6;
  client.ReadSessionInfo(record);
  EXPECT_STREQ(client.sessionName, "Harbour");
  EXPECT_EQ(client.flags, 0x219u);
  EXPECT_EQ(client.GetSlots(1, NetSessionParams::kSlotsFilled), 1u);
  EXPECT_EQ(client.GetSlots(NetSessionParams::kPrivatePool, NetSessionParams::kSlotsMax), 2u);
  EXPECT_EQ(client.countdownTime, host.countdownTime);
  EXPECT_EQ(client.lobbyStartupReason, 2u);
  EXPECT_EQ(client.GetMap(0), 0x1234);
  EXPECT_FALSE(client.HasMap(1));
  EXPECT_EQ(client.GetMap(2), 7);
  // The high byte is read back without a sign, so code on the receiving side that looks for "no
  // voting team" meets 255 and not -1.
  EXPECT_EQ(client.teamVoteTeam, 255) << "a voting team of -1 arrives as 255";
  EXPECT_EQ(client.teamVoteResult, 5);
  EXPECT_EQ(client.gameMode, kMode);
  EXPECT_EQ(client.natType, 2u);

  // What a peer may send beyond the fields: counts over the maximum players, flags that do
  // not travel and a name the field cannot hold.
  record.m_Team2SlotsPacked = 0x2A2A;
  record.m_SessionFlags = 0xFFFFFFFFu;
  record.m_SessionName = std::string(NetSessionParams::kSessionNameCapacity, 'n').c_str();
  client.ReadSessionInfo(record);
  // Both halves of 0x2A2A are 0x2A, or 42, and each is cut separately to the maximum of 6.
  EXPECT_EQ(client.teams[2].max, 6);
  EXPECT_EQ(client.teams[2].filled, 6);
  EXPECT_EQ(client.flags, 0x3FFFu);
  // Rejecting the name does not stop the rest of the read: the counts and flags of the same record
  // were still taken over.
  EXPECT_STREQ(client.sessionName, "Harbour") << "64 characters: the name stays";
}

TEST(JoinFailureTest, ResultsGiveTheirReasonsAndReasonsTheirTexts) {
  struct Case {
    uint32_t result;
    uint32_t reason;
  };
  // Results without the top bit, even a nonzero one, give 1. In the 0x8064 rows the low part is
  // the reason itself, 0x16 being 22. The 0x8006 rows are mapped one by one, 0x0B to 5 and 0x0C to
  // 7, and the last row gives 5 as well.
  const Case cases[] = {
      {0x00000000u, 1}, {0x00010001u, 1}, {0x80640016u, 22}, {0x80640013u, 19},
      {0x8006000Bu, 5}, {0x8006000Cu, 7}, {0x8006000Du, 6},  {0x80010004u, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinReasonFromResult(c.result), c.reason) << std::hex << c.result;
  EXPECT_STREQ(JoinErrorTextId(22), "Error_Join_SessionFull");
  EXPECT_STREQ(JoinErrorTextId(7), "Error_Join_JoinDenied");
  EXPECT_STREQ(JoinErrorTextId(11), "Error_Join_CallFailed");
  EXPECT_STREQ(JoinErrorTextId(17), "Error_Join_IncompatibleDLC_Activate");
  // Reasons without a text of their own share the generic one. The value 23 lies just past the
  // largest reason used above, and 0xFFFFFFFF checks that no number can lead outside the known
  // texts.
  for (const uint32_t generic : {0u, 1u, 4u, 23u, 0xFFFFFFFFu}) EXPECT_STREQ(JoinErrorTextId(generic), "Error_Join_Generic");
}

}  // namespace
}  // namespace zyn
