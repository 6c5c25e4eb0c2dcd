// The game's voice object among the session's players: a voice step sends the captured
// voice to the station of every other player who is not gone, may be heard and whose
// station exists, and marks this station's player talking; received voice plays only from
// players this station may hear (teams kept apart offline, the lobby hears all, the dead
// hear only the dead).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/net/chat/NetVoiceCom.h"
#include "game/net/player/NetPlayerInfo.h"
#include "net/kit/streams/qBuffer.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/chat/FakeVoiceServices.h"

namespace {
namespace voice_send {

using objects_test::StationHandle;
using zyn::NetPlayerInfo;
using zyn::NetVoiceComBase;

constexpr uint32_t kVoiceComId = 15;
constexpr uint32_t kVoiceComBaseId = 17;
constexpr uint32_t kPlayerInfoId = 38;
constexpr uint32_t kObjectRootId = 39;
constexpr uint64_t kOwnUser = 100;
constexpr uint64_t kTeamMate = 200;
constexpr uint64_t kOpponent = 300;
constexpr uint64_t kGoneUser = 400;
constexpr uint64_t kStationless = 500;

class VoiceSendTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  VoiceSendTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    InitFileAt(Corvane::GetNetVoiceComBase_DDLDeclarations(), kVoiceComBaseId - 1);
    InitFileAt(Corvane::GetNetVoiceCom_DDLDeclarations(), kVoiceComId - 2);
    world.AddStation(3);
    world.AddStation(4);
    own = Player(1, world.local.GetValue(), kOwnUser, 1);
    Player(2, StationHandle(2).GetValue(), kTeamMate, 1);
    Player(3, StationHandle(3).GetValue(), kOpponent, 5);
    NetPlayerInfo* gone = Player(4, StationHandle(4).GetValue(), kGoneUser, 1);
    gone->m_dsFlags.m_flags |= 1u << NetPlayerInfo::kFlagGone;
    Player(5, StationHandle(5).GetValue(), kStationless, 1);
    voice = Master<zyn::NetVoiceCom>(kVoiceComId, 1);
  }

  NetPlayerInfo* Player(uint32_t objectId, uint32_t station, uint64_t user, int8_t team) {
    auto* info = StoredDuplica<NetPlayerInfo>(kPlayerInfoId, objectId);
    info->m_dsOwner.m_loginStationID = station;
    info->m_dsOwner.m_userInfoData[0] = user;
    info->m_dsData.m_netTeamID = team;
    return info;
  }
  /// Whether a packet from the user plays here.
  bool Plays(uint64_t user) {
    const std::vector<uint8_t> packet = voice_test::Packet(11, 2);
    Corvane::qBuffer payload(0, 0);
    EXPECT_TRUE(payload.Append(packet.data(), packet.size()));
    voice->RMC_ProcessVoiceData(user, payload);
    return fake.services.Pull(1)[0] == 11;
  }

  voice_test::ScopedFakeVoice fake;  // in force before the voice object starts
  NetPlayerInfo* own = nullptr;
  zyn::NetVoiceCom* voice = nullptr;
};

TEST_F(VoiceSendTest, AVoiceStepGoesOnlyToTheStationsOfOtherPlayersWhoMayHearAndMarksTheSpeaker) {
  ASSERT_EQ(voice->GetState(), NetVoiceComBase::kRunning) << "started when built";
  fake.services.talk = {false, false, 1.0f};
  fake.services.captured.assign(50, 9);
  world.outbox.sent.clear();
  fake.services.now = 100;
  voice->Update();
  std::vector<Corvane::DOHandle> stations;
  for (const objects_test::SentMessage& message : world.outbox.Sent("MESSAGE")) stations.push_back(message.station);
  EXPECT_EQ(stations, std::vector<Corvane::DOHandle>{StationHandle(2)})
      << "not the opponent (teams apart offline), the gone player or one without a station";
  EXPECT_EQ(voice->GetVoiceState(kOwnUser), NetVoiceComBase::kVoiceTalking);

  fake.services.menuState = zyn::NetVoiceCom::kLobbyMenuState;
  world.outbox.sent.clear();
  fake.services.captured.assign(50, 9);
  fake.services.now = 200;
  voice->Update();
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 2u) << "the lobby: the opponent too";
}

TEST_F(VoiceSendTest, ReceivedVoicePlaysOnlyFromPlayersThisStationMayHear) {
  EXPECT_TRUE(Plays(kTeamMate));
  EXPECT_FALSE(Plays(kOpponent));
  EXPECT_TRUE(Plays(999)) << "nobody's: team 0";
  fake.services.menuState = zyn::NetVoiceCom::kLobbyMenuState;
  EXPECT_TRUE(Plays(kOpponent));
  own->m_dsStates.m_sessionState = zyn::NetVoiceCom::kDeadSessionState;
  EXPECT_FALSE(Plays(kTeamMate)) << "the dead hear only the dead";
}

}  // namespace voice_send
}  // namespace
