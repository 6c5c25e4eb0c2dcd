// The players' information of the kit's store as team assignment reads it: number, alliance,
// match score, gone and re-joined flags and the team its preferences object asks for; and an
// alliance stored on the master of a number.

#include "game/net/session/matching/PlayerInfoMembers.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/NetPlayerPreferences.h"
#include "engine/core/statics/Service.h"
#include "game/net/player/TeamChangeRequests.h"
#include "game/net/session/matching/NetTeamAssignmentStrategy.h"
#include "game/net/session/matching/StrategyTeamChangeRequests.h"
#include "game/net/session/matching/TeamAssignmentSession.h"
#include "tests/game/net/GeneratedClassWorld.h"

namespace matching_test {
namespace {

constexpr uint32_t kInfoRootId = 39;
constexpr uint32_t kPlayerInfoId = 38;
constexpr uint32_t kPreferencesId = 36;

class PlayerInfoMembersTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  PlayerInfoMembersTest() {
    // The player information and preferences files are placed one id below the class the tests
    // use, at 37 and 35, while the root's file starts at its own id.
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInfoRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    InitFileAt(Corvane::GetNetPlayerPreferences_DDLDeclarations(), kPreferencesId - 1);
  }
  /// The host's information of the player with the number, on the alliance.
  zyn::NetPlayerInfo* Player(uint8_t number, uint8_t alliance) {
    // The number also serves as the object's id, so a test makes each player once.
    auto* info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, number);
    info->m_dsOwner.m_netPlayerInfoID = number;
    info->m_dsData.m_netTeamID = static_cast<int8_t>(alliance);
    return info;
  }
  /// A preferences object of the player asking for the team.
  void Prefers(const zyn::NetPlayerInfo& info, int8_t team, uint32_t objectId) {
    auto* preferences = Master<zyn::NetPlayerPreferences>(kPreferencesId, objectId);
    // The preferences point to their player by handle and not by number, so the player's
    // information must exist first.
    preferences->m_netPlayerInfoHandle.m_Handle = info.PeekHandle();
    preferences->m_dsTeam.m_iTeam = team;
  }
  // Looks only at what the last Collect wrote, so Collect has to run first. Tests search by number
  // because they do not rely on the order in which the store lists the players.
  const zyn::TeamMember* Find(uint8_t number) const {
    for (uint32_t i = 0; i < count; ++i) {
      if (members[i].number == number) return &members[i];
    }
    return nullptr;
  }
  // Each call writes from the start of the array again and replaces the count, so pointers from an
  // earlier Find may then show another player.
  void Collect(uint32_t capacity = zyn::TeamAssignmentSession::kMaxMembers) {
    count = zyn::CollectPlayerInfoMembers(members, capacity);
  }

  zyn::TeamMember members[zyn::TeamAssignmentSession::kMaxMembers];
  uint32_t count = 0;
};

// Three players cover the cases: one with a wish, one whose wish is no alliance, and one without a
// preferences object. The last two both read as 0, so a reader cannot tell them apart.
TEST_F(PlayerInfoMembersTest, EachPlayerIsReadWithHerFlagsScoreAndPreferredTeam) {
  zyn::NetPlayerInfo* first = Player(1, 4);
  first->m_dsStats.m_matchScoreFromXP = 250;
  zyn::NetPlayerInfo* second = Player(2, 5);
  // The shifts bind tighter than the |, so this sets two separate bits: the gone flag is read as
  // gone and the re-joined flag as teamLocked.
  second->m_dsFlags.m_flags = 1u << zyn::NetPlayerInfo::kFlagGone | 1u << zyn::NetPlayerInfo::kFlagRejoined;
  Player(3, 4);
  // The wish is given as an alliance, 5, and not as a team index; it is read back as the same
  // number.
  Prefers(*first, 5, 1);
  Prefers(*second, -1, 2);  // no alliance
  Collect();
  ASSERT_EQ(count, 3u);
  const zyn::TeamMember* one = Find(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->alliance, 4u);
  EXPECT_EQ(one->matchScore, 250);
  EXPECT_EQ(one->preferredAlliance, 5u);
  EXPECT_FALSE(one->gone || one->teamLocked);
  const zyn::TeamMember* two = Find(2);
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->gone && two->teamLocked);
  EXPECT_EQ(two->preferredAlliance, 0u);
  EXPECT_EQ(Find(3)->preferredAlliance, 0u) << "no preferences object";
  // Three players are in the store, so room for two must cut the list and not write past it.
  Collect(2);
  EXPECT_EQ(count, 2u) << "never more than the room given";
}

// The result tells whether something changed, so false covers both an alliance that is already set
// and a number nobody has.
TEST_F(PlayerInfoMembersTest, TheAllianceIsStoredOnTheMasterOfTheNumber) {
  zyn::NetPlayerInfo* info = Player(7, 4);
  EXPECT_TRUE(zyn::SetPlayerInfoAlliance(7, 5));
  EXPECT_EQ(info->GetAlliance(), 5u);
  EXPECT_FALSE(zyn::SetPlayerInfoAlliance(7, 5)) << "unchanged";
  EXPECT_FALSE(zyn::SetPlayerInfoAlliance(8, 5)) << "nobody has the number";
}

/// A session of its own parameters over the players' information of the store.
class StoreTeamSession final : public zyn::TeamAssignmentSession {
 public:
  zyn::NetSessionParams& GetSessionParams() override { return params; }
  bool IsInLobby() override { return false; }
  bool IsLobbyCountdownRunning() override { return false; }
  bool IsPastLobby() override { return false; }
  uint32_t CollectMembers(zyn::TeamMember* out, uint32_t capacity) override {
    return zyn::CollectPlayerInfoMembers(out, capacity);
  }
  // The result is dropped: storing an alliance the player already has is no error for the
  // strategy.
  void SetMemberAlliance(uint8_t number, uint8_t alliance) override { zyn::SetPlayerInfoAlliance(number, alliance); }
  void PublishSessionData() override {}
  zyn::NetSessionParams params;
};

// A change asked of the player's information goes through the team change service to the strategy,
// which decides, stores the alliance through the session and moves the slot in the parameters.
TEST_F(PlayerInfoMembersTest, AMastersTeamChangeIsTheStrategysToDecideAndStore) {
  // Two teams of one slot each.
  StoreTeamSession session;
  zyn::NetSessionParams& params = session.GetSessionParams();
  params.teamCount = 2;
  params.maximumPlayers = 2;
  // Each pair is the team's slots and how many are filled. Team 0's only slot belongs to player 3
  // on alliance 4, and team 1's is free for alliance 5.
  params.teams[0] = {1, 1};
  params.teams[1] = {1, 0};
  zyn::NetPlayerInfo* info = Player(3, 4);
  auto strategy = zyn::CreateTeamAssignmentStrategy(0, session);
  zyn::StrategyTeamChangeRequests requests(*strategy);
  // Declared last, so the service is taken out of its slot before the requests and the strategy
  // behind it are destroyed.
  zyn::ScopedService<zyn::TeamChangeRequests> use(zyn::TeamChangeRequestsSlot(), requests);

  // The re-joined flag locks the team, so the request is refused although team 1 has room, and the
  // alliance stays 4.
  info->m_dsFlags.m_flags = 1u << zyn::NetPlayerInfo::kFlagRejoined;
  EXPECT_EQ(info->ApplyPlayerInfoData(-1, 5), dtp::kSessionTeamChangeRefused) << "her team is locked";
  EXPECT_EQ(info->GetAlliance(), 4u);
  // Only the flag is cleared; the same call now succeeds, which shows that the lock alone caused
  // the refusal.
  info->m_dsFlags.m_flags = 0;
  EXPECT_EQ(info->ApplyPlayerInfoData(-1, 5), dtp::kSessionChangeRequestStored);
  EXPECT_EQ(info->GetAlliance(), 5u);
  // The slot moves with the player: team 0 goes from 1 filled to 0 and team 1 from 0 to 1.
  EXPECT_EQ(params.GetSlots(0, zyn::NetSessionParams::kSlotsFilled), 0u);
  EXPECT_EQ(params.GetSlots(1, zyn::NetSessionParams::kSlotsFilled), 1u);
}

}  // namespace
}  // namespace matching_test
