// The player-info's life with its participant record: the fields a new one takes from the
// record (a nameless player numbered, long names cut), the link each station makes when it
// is set up and that its end undoes, the events of its removal from the store, the queen and
// priestess events on the character, and the host-only progression calls.

#include "game/net/player/NetPlayerInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "net/objects/DOOperations.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/player/RoleManager.h"

namespace info_links {

using zyn::NetPlayerInfo;

constexpr uint32_t kInfoRootId = 39;
constexpr uint32_t kPlayerInfoId = 38;

/// Counts a named event on one instance.
class Heard final : public zyn::EventListener {
 public:
  Heard(const char* name, const zyn::Instance* on)
      : zyn::EventListener(name, on, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId /*id*/, zyn::Msg* /*msg*/) override { ++count; }
  int count = 0;
};

/// The participant record, made before the world and gone after it, as the pool's records
/// outlive every object.
struct RecordHolder {
  zyn::PlayerInfo record;
};

class NetPlayerInfoLinksTest : public ::testing::Test, public RecordHolder, public test::GeneratedClassWorld {
 protected:
  NetPlayerInfoLinksTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInfoRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    zyn::InitEventSystem();
    zyn::InitInstanceArray();
    record.slot = 1;
    record.networkId = objects_test::StationHandle(2).GetValue();
    record.userId = 0x1100000000000077ull;
  }
  ~NetPlayerInfoLinksTest() override { zyn::FreeAllInstances(); }

  test::RoleManager manager;
};

TEST_F(NetPlayerInfoLinksTest, ANewPlayerTakesTheRecordsFieldsAndANamelessOneItsNumber) {
  auto* info = Master<NetPlayerInfo>(kPlayerInfoId, 3);
  info->InitFromPlayerInfo(record);
  EXPECT_EQ(std::u16string(info->Name()), u"Kolv Player 3");
  EXPECT_EQ(info->GetPlayerNumber(), 3);
  EXPECT_EQ(info->m_dsOwner.m_netPlayerInfoHandle.GetValue(), info->PeekHandle().GetValue());
  EXPECT_EQ(info->StationId(), record.networkId);
  EXPECT_EQ(info->Slot(), 1);
  EXPECT_EQ(info->UserId(), record.userId);
  EXPECT_EQ(info->GetVoteChoice(), -1);
  EXPECT_EQ(info->GetConnectionQuality(), NetPlayerInfo::kUnmeasured);
  EXPECT_EQ(info->m_dsData.m_netPlayerCharacterObjectID, -1);
  EXPECT_EQ(info->m_dsFlags.m_flags, 0u);
  EXPECT_EQ(info->GetPendingFlags().GetNextSequence(), 1u);
  EXPECT_EQ(info->GetRecord(), &record);

  // A name of the record's whole 192 characters is kept; the machine name likewise.
  std::u16string longName(zyn::PlayerInfo::kMaxNameCharacters, u'n');
  record.SetName(longName.c_str());
  auto* named = Master<NetPlayerInfo>(kPlayerInfoId, 4);
  named->InitFromPlayerInfo(record);
  EXPECT_EQ(std::u16string(named->Name()), longName);
}

TEST_F(NetPlayerInfoLinksTest, TheRecordForgetsAnObjectThatGoes) {
  auto* info = Duplica<NetPlayerInfo>(kPlayerInfoId, 3);  // outside the store: ours to delete
  info->InitFromPlayerInfo(record);
  record.netInfo = info;
  delete info;
  EXPECT_EQ(record.netInfo, nullptr);
}

TEST_F(NetPlayerInfoLinksTest, RemovalFromTheStoreTellsThatThePlayerLeftOnce) {
  auto* info = Master<NetPlayerInfo>(kPlayerInfoId, 3);
  info->InitFromPlayerInfo(record);
  int left = 0, removed = 0;
  auto* sessions = manager.GetSessionManager();
  struct Counter {
    int* left;
    int* removed;
    void Heard(dtp::SessionEvent event, void*) {
      if (event == dtp::kSessionPlayerLeft) ++*left;
      if (event == dtp::kSessionPlayerInfoRemoved) ++*removed;
    }
  } counter{&left, &removed};
  zyn::Callback2P<Counter, void, dtp::SessionEvent, void*> listener(&counter, &Counter::Heard);
  sessions->Subscribe(dtp::kEverySessionEvent, &listener);
  Corvane::RemoveFromStoreOperation removal(info, true, true);
  info->OnOperationEnd(removal);
  EXPECT_EQ(left, 1) << "the gone flag raises no second one";
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(info->HasFlag(NetPlayerInfo::kFlagGone));
  info->OnOperationEnd(removal);
  EXPECT_EQ(left, 1) << "already gone: not heard again";

  // A duplica's removal tells it too, once.
  auto* copy = StoredDuplica<NetPlayerInfo>(kPlayerInfoId, 5);
  Corvane::RemoveFromStoreOperation copyRemoval(copy, true, true);
  copy->OnOperationEnd(copyRemoval);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(removed, 3);
  sessions->Unsubscribe(&listener);
}

TEST_F(NetPlayerInfoLinksTest, TheQueenEventWaitsForTheCharacterAndFollowsTheFlag) {
  auto* info = Master<NetPlayerInfo>(kPlayerInfoId, 3);
  info->InitFromPlayerInfo(record);
  zyn::Instance* character = zyn::AllocateInstance();
  Heard activate("evMultiplayerActivateQueen", character);
  Heard deactivate("evMultiplayerDeactivateQueen", character);
  Heard empower("evMultiplayerEmpowerPriestess", character);
  info->SetQueen(true);
  info->SetPriestessEmpowered(true);
  info->UpdateFlagEffects();  // no character yet
  zyn::Player hero(character);
  record.player = &hero;
  info->UpdateFlagEffects();
  info->UpdateFlagEffects();
  EXPECT_EQ(activate.count, 1) << "sent once the character exists, and once";
  EXPECT_EQ(empower.count, 0) << "the priestess bit was remembered without a character";
  info->SetQueen(false);
  info->SetPriestessEmpowered(false);
  info->UpdateFlagEffects();
  info->SetPriestessEmpowered(true);
  info->UpdateFlagEffects();
  EXPECT_EQ(deactivate.count, 1);
  EXPECT_EQ(empower.count, 1);
  record.player = nullptr;
}

TEST_F(NetPlayerInfoLinksTest, OnlyTheHostAppliesProgression) {
  auto* info = Master<NetPlayerInfo>(kPlayerInfoId, 3);
  info->InitFromPlayerInfo(record);
  info->RMC_SetXP(120);
  info->RMC_SetSalvage(40);
  info->RMC_SetPrestige(2);
  info->AdjustSalvage(-5);
  EXPECT_EQ(info->m_dsStats.m_xp, 120);
  EXPECT_EQ(info->m_dsStats.m_initialRoundXp, 120);
  EXPECT_EQ(info->m_dsStats.m_salvage, 35);
  EXPECT_EQ(info->m_dsStats.m_initialSalvage, 40);
  EXPECT_EQ(info->m_dsStats.m_prestige, 2);
  manager.host = false;
  info->RMC_SetXP(999);
  info->RMC_AdjustSalvage(50);
  EXPECT_EQ(info->m_dsStats.m_xp, 120);
  EXPECT_EQ(info->m_dsStats.m_salvage, 35);
}

}  // namespace info_links
