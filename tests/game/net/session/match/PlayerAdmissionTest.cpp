// The host's admission over a hosted LAN session: its own station is admitted with a new
// player information on its team, the host's name becomes the session's host user name; a
// full session answers 22, a station that is not in the session 7, a closing session 19 and
// a ranked session counting down 20.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/statics/Service.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/match/NetSessionManager.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Station.h"
#include "tests/game/net/session/NetSessionWorld.h"

namespace match_test {
namespace {

using zyn::NetSessionManager;

/// The network manager of these tests: the game's session manager.
class GameSessionsNetManager final : public zyn::NetManagerBase {
 public:
  void Initialize() override {
    // InitializeBase comes second, so that the manager is in place when the base set-up runs.
    SetSessionManager(new NetSessionManager);
    InitializeBase();
  }
  // This cast relies on Initialize having installed a NetSessionManager, since nothing checks the
  // type at run time.
  NetSessionManager& Sessions() { return static_cast<NetSessionManager&>(*GetSessionManager()); }
};

/// Every mode plays with the test's player limits.
class LimitsShell final : public zyn::NetShellServices {
 public:
  // The mode is ignored and each one is reported as found. The current value of maximumPlayers is
  // handed out, so a changed limit counts from the next ApplyGameMode.
  bool FindGameModeLimits(uint32_t /*mode*/, zyn::GameModeLimits& limits) override {
    limits.minimumPlayers = 1;
    limits.maximumPlayers = maximumPlayers;
    limits.teamCount = 2;
    return true;
  }
  void SetGameLevelName(const char* /*name*/) override {}
  void SetLevelNameBuffer(const char* /*name*/) override {}
  void DrawDebugLine(const char* /*text*/, int32_t /*x*/, int32_t& /*y*/) override {}
  bool IsUserSignedInOnline() override { return false; }
  bool IsLeavingNetGame() override { return false; }
  void ReturnToMainMenu(int32_t /*kind*/, int32_t /*reason*/) override {}
  const char* LocalizeString(const char* textId) override { return textId; }
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  // With two places the host leaves one free, so a refusal in these tests is not caused by a full
  // session unless the test lowers the value.
  uint32_t maximumPlayers = 2;
};

// Members are built from top to bottom and destroyed in reverse: the world starts with the shell
// already installed and ends before the shell is taken out of its slot.
struct AdmissionFixture : ::testing::Test {
  LimitsShell shell;
  zyn::ScopedService<zyn::NetShellServices> useShell{zyn::NetShellServicesSlot(), shell};
  session_test::BasicNetSessionWorld<GameSessionsNetManager> world;
  NetSessionManager& sessions = world.manager.Sessions();

  void SetUp() override {
    ASSERT_TRUE(world.Host());
    zyn::NetSessionParams& params = sessions.GetSessionParams();
    // The host's marks are set directly, because the world hosts the network session without a
    // call to the manager's own creation.
    params.creator = true;
    params.SetLocalFlag(NetSessionManager::kLocalHost, true);
    sessions.ApplyGameMode();
  }
  // Only the station differs between requests. The wished team is fixed to team 1, which the first
  // test finds again as the player's alliance.
  static zyn::PlayerInfoRequest Request(Corvane::DOHandle station) {
    zyn::PlayerInfoRequest request;
    request.station = station;
    request.userName = "Ada";
    request.machineName = "quay";
    request.playerValue = zyn::NetSessionParams::kAllianceTeam1;
    return request;
  }
};

TEST_F(AdmissionFixture, TheHostsOwnStationIsAdmittedOnItsTeam) {
  const Corvane::DOHandle local = Corvane::DOCore::GetLocalStation();
  ASSERT_EQ(sessions.OnCreatePlayerInfoRequest(Request(local)), NetSessionManager::kAdmitted);
  zyn::NetPlayerInfo* info = zyn::NetPlayerInfo::FindByStation(local.GetValue());
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsOwnedByLocalStation());
  EXPECT_EQ(info->GetAlliance(), zyn::NetSessionParams::kAllianceTeam1);
  EXPECT_EQ(sessions.GetSessionParams().TotalFilled(), 1u);
  EXPECT_STREQ(sessions.GetSessionParams().hostUserName, "Ada");
  ASSERT_EQ(sessions.OnCreatePlayerInfoRequest(Request(local)), NetSessionManager::kAdmitted) << "asked again";
  // The same pointer proves that the second request found the existing information and did not
  // replace it.
  EXPECT_EQ(zyn::NetPlayerInfo::FindByStation(local.GetValue()), info) << "she keeps her information";
}

TEST_F(AdmissionFixture, AFullSessionAnswers22AndAStrangerStation7) {
  const Corvane::DOHandle stranger = Corvane::DOHandle::Make(Corvane::Station::kClassId, 77);
  // Asked while places are free, so the answer concerns the unknown station and not the room.
  EXPECT_EQ(sessions.OnCreatePlayerInfoRequest(Request(stranger)), NetSessionManager::kRefusedInvalid);
  shell.maximumPlayers = 1;
  // The lowered limit reaches the session only through this call. The host then fills the single
  // place.
  sessions.ApplyGameMode();
  ASSERT_EQ(sessions.OnCreatePlayerInfoRequest(Request(Corvane::DOCore::GetLocalStation())), NetSessionManager::kAdmitted);
  // The station is as unknown as before, but a full session is noticed first, so the answer
  // changes from 7 to 22.
  EXPECT_EQ(sessions.OnCreatePlayerInfoRequest(Request(stranger)), NetSessionManager::kRefusedNoPlace);
}

TEST_F(AdmissionFixture, AClosingOrRankedCountingDownSessionRefuses) {
  zyn::NetSessionParams& params = sessions.GetSessionParams();
  params.SetFlag(NetSessionManager::kFlagRanked, true);
  // Both conditions are set together: a ranked session and a countdown that has time left.
  params.countdownTime = 5000;
  EXPECT_EQ(sessions.OnCreatePlayerInfoRequest(Request(Corvane::DOCore::GetLocalStation())),
            zyn::kJoinReasonRankedMatchInProgress);
  params.SetFlag(NetSessionManager::kFlagClosing, true);
  // Closing gives its own answer although the ranked countdown is still set.
  EXPECT_EQ(sessions.JoinCheck(), zyn::kJoinReasonSessionLost);
}

}  // namespace
}  // namespace match_test
