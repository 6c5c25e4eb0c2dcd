// The voice object and the session: it follows the session's events while it runs (a player
// who left takes her station's announced voice users with her), keeps a station's announced
// users until an empty list replaces them, and on stopping tells every station that this one
// has none and follows the events no more; blocked lists and announced users keep the slot
// lists, whose users leave with their station.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/net/chat/NetVoiceCom.h"
#include "game/net/player/NetPlayerInfo.h"
#include "net/objects/DOOperations.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/chat/FakeVoiceServices.h"
#include "tests/game/net/player/RoleManager.h"

namespace voice_events {

using objects_test::StationHandle;
using zyn::NetVoiceComBase;

constexpr uint32_t kVoiceComId = 15;
constexpr uint32_t kVoiceComBaseId = 17;
constexpr uint32_t kPlayerInfoId = 38;
constexpr uint32_t kObjectRootId = 39;

/// The session and the voice services, made before the world and gone after it.
struct SessionWorld {
  test::RoleManager manager;
  voice_test::ScopedFakeVoice fake;
};

class VoiceSessionEventsTest : public ::testing::Test, public SessionWorld, public test::GeneratedClassWorld {
 protected:
  VoiceSessionEventsTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    InitFileAt(Corvane::GetNetVoiceComBase_DDLDeclarations(), kVoiceComBaseId - 1);
    InitFileAt(Corvane::GetNetVoiceCom_DDLDeclarations(), kVoiceComId - 2);
    voice = Master<zyn::NetVoiceCom>(kVoiceComId, 1);
  }
  /// Station 2 announces its voice users to this station.
  void Announce(const std::vector<uint64_t>& users) {
    Corvane::CallMethodOperation call(voice, 0, StationHandle(2), 1);  // the handler reads its origin only
    voice->RMC_SetUsersList(users, true, call);
  }
  void Raise(dtp::SessionEvent event, void* data) { manager.GetSessionManager()->RaiseEvent(event, data); }

  zyn::NetVoiceCom* voice = nullptr;
};

TEST_F(VoiceSessionEventsTest, AStationsUsersStayUntilAnEmptyListOrItsPlayerLeaves) {
  ASSERT_EQ(voice->GetState(), NetVoiceComBase::kRunning);
  const uint32_t station = StationHandle(2).GetValue();
  Announce({7, 8});
  ASSERT_NE(voice->FindStationUsers(station), nullptr);
  EXPECT_EQ(voice->FindStationUsers(station)->users, (std::vector<uint64_t>{7, 8}));
  Announce({});
  EXPECT_EQ(voice->FindStationUsers(station), nullptr) << "an empty list leaves no entry";

  Announce({9});
  auto* player = StoredDuplica<zyn::NetPlayerInfo>(kPlayerInfoId, 4);
  player->m_dsOwner.m_loginStationID = station;
  Raise(dtp::kSessionPlayerJoined, player);
  EXPECT_TRUE(voice->HavePlayersChanged());
  Raise(dtp::kSessionPlayerLeft, player);
  EXPECT_EQ(voice->FindStationUsers(station), nullptr) << "she left: her station's users go";
}

TEST_F(VoiceSessionEventsTest, StoppingTellsEveryStationAndHearsNoMoreEvents) {
  world.outbox.sent.clear();
  voice->Stop();
  EXPECT_EQ(voice->GetState(), NetVoiceComBase::kStopped);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u) << "one empty users list to every station";
  auto* player = StoredDuplica<zyn::NetPlayerInfo>(kPlayerInfoId, 4);
  Raise(dtp::kSessionPlayerJoined, player);
  EXPECT_FALSE(voice->HavePlayersChanged());
  Announce({7});
  EXPECT_EQ(voice->FindStationUsers(StationHandle(2).GetValue()), nullptr) << "stopped: nothing kept";
}

TEST_F(VoiceSessionEventsTest, BlockedListsAndAnnouncedUsersKeepTheSlotListsWhichLeaveWithTheirStation) {
  const zyn::VoiceSlotLists& lists = voice->GetSlotLists();
  voice->RMC_SetBlockedComm(5, {3, 0});  // the zero id: 5 is listed as unblocked
  voice->RMC_SetBlockedComm(6, {0});
  EXPECT_EQ(lists.Unblocked(0), (std::vector<uint64_t>{5, 6}));
  EXPECT_TRUE(lists.Unblocked(1).empty()) << "only the PC's slot is used";
  voice->RMC_SetBlockedComm(5, {3});  // no zero id: 5 leaves
  EXPECT_EQ(lists.Unblocked(0), std::vector<uint64_t>{6});

  Announce({9, 7});
  voice->RMC_SetBlockedComm(6, {0});  // a rebuild takes the stations' users in
  EXPECT_EQ(lists.Derived(0), (std::vector<uint64_t>{6, 7, 9}));
  Announce({7});  // 9 left the station's entry, and so every slot list
  EXPECT_EQ(lists.Derived(0), (std::vector<uint64_t>{6, 7}));

  auto* player = StoredDuplica<zyn::NetPlayerInfo>(kPlayerInfoId, 4);
  player->m_dsOwner.m_loginStationID = StationHandle(2).GetValue();
  Raise(dtp::kSessionPlayerLeft, player);
  EXPECT_EQ(lists.Derived(0), std::vector<uint64_t>{6}) << "her station's users left with her";
  EXPECT_EQ(lists.Unblocked(0), std::vector<uint64_t>{6});

  voice->Stop();
  voice->RMC_SetBlockedComm(8, {0});
  EXPECT_EQ(lists.Unblocked(0), std::vector<uint64_t>{6}) << "stopped: the call is only kept";
  EXPECT_EQ(voice->GetLastBlockedList().senderXuid, 8u);
}

}  // namespace voice_events
