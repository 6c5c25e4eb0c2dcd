// The replicated melee seize: none without a session, how a seize finds its pair, the calls'
// flags, and calls that reach a seize whose characters are not bound.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/net/npc/NetAI.h"
#include "game/net/npc/NetSeize.h"
#include "game/net/character/NetPlayer.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/player/melee/FakeMeleeNpcs.h"

namespace net_seize_test {

constexpr uint32_t kSeizeId = 22;
constexpr uint32_t kPlayerId = 34;
constexpr uint32_t kAIId = 76;

class NetSeizeTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  NetSeizeTest() {
    InitFileAt(Corvane::GetNetSeize_DDLDeclarations(), kSeizeId - 1);
    InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerId - 2);
    InitFileAt(Corvane::GetNetAI_DDLDeclarations(), kAIId - 2);
    npc.flags |= zyn::Instance::kNpcFlag;
    npcs.states[&npc];
    hero.flags |= zyn::Instance::kPlayerFlag;
  }
  /// Both characters get replicated objects bound to them.
  void BindCharacters() {
    auto* ai = Master<zyn::NetAI>(kAIId, 5);
    ai->SetGameInstance(&npc);
    npc.netHandle = ai->GetHandle().GetValue();
    auto* player = Master<zyn::NetPlayer>(kPlayerId, 6);
    player->SetGameInstance(&hero);
    hero.netHandle = player->GetHandle().GetValue();
  }
  uint32_t SeizeCount() {
    uint32_t count = 0;
    for (Corvane::DuplicatedObject* o : world.store.GetAll()) count += o->IsAKindOf(kSeizeId) ? 1 : 0;
    return count;
  }

  zyn::Instance npc;
  zyn::Instance hero;
  test::FakeMeleeNpcs npcs;
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs{zyn::MeleeNpcsSlot(), npcs};
};

TEST_F(NetSeizeTest, WithoutASessionNoSeizeIsMadeOrFound) {
  BindCharacters();
  EXPECT_FALSE(zyn::NetSeize::Create(&npc, &hero, 1, true, 5));
  zyn::Instance crate;
  EXPECT_FALSE(zyn::NetSeize::Create(&crate, &hero, 1, true, 5)) << "not an NPC";
  EXPECT_FALSE(zyn::NetSeize::Create(&npc, nullptr, 1, true, 5));
  EXPECT_EQ(SeizeCount(), 0u);
  Master<zyn::NetSeize>(kSeizeId, 8)->m_data.m_npcID = npc.netHandle;
  EXPECT_EQ(zyn::NetSeize::Find(npc, nullptr), nullptr) << "no session";
}

TEST_F(NetSeizeTest, ASeizeResolvesItsPairByTheCharactersHandles) {
  BindCharacters();
  auto* seize = Master<zyn::NetSeize>(kSeizeId, 8);
  seize->m_data.m_npcID = npc.netHandle;
  seize->m_data.m_playerID = hero.netHandle;
  seize->m_data.m_attackIndex = 2;
  seize->m_data.m_startTime = 9;
  seize->m_data.m_NPCisAttacker = true;
  EXPECT_EQ(seize->Resolve().npc, &npc);
  EXPECT_EQ(seize->PlayerInstance(), &hero);
  const zyn::NetSeizeData data = seize->RefreshDataset();
  EXPECT_EQ(data.attackIndex, 2);
  EXPECT_EQ(data.startTime, 9u);
  EXPECT_TRUE(data.npcIsAttacker);
  EXPECT_EQ(data.npcId, npc.netHandle);
  // The ids the other way round name no NPC and no player.
  std::swap(seize->m_data.m_npcID, seize->m_data.m_playerID);
  EXPECT_EQ(seize->Resolve().npc, nullptr);
  EXPECT_EQ(seize->PlayerInstance(), nullptr);
  // An NPC whose melee state is gone is no NPC to seize with.
  std::swap(seize->m_data.m_npcID, seize->m_data.m_playerID);
  npcs.states.clear();
  EXPECT_EQ(seize->Resolve().npc, nullptr);
}

TEST_F(NetSeizeTest, ASeizeWhoseCharactersAreNotBoundStaysInert) {
  auto* seize = Master<zyn::NetSeize>(kSeizeId, 8);
  seize->m_data.m_npcID = 0x05060708;
  seize->m_data.m_playerID = 0x01020304;
  EXPECT_EQ(seize->Resolve().npc, nullptr);
  seize->RMC_Abort();
  seize->RMC_SetActionBegin();
  seize->RMC_SetResults(1, 4, 4);
  seize->RMC_StateWaiting(false, false);
  seize->RMC_UpdateMeter(0.5f);
  seize->RMC_FollowUp(true, 99, 3);
  seize->RMC_SetResultDeath(true, false);
  EXPECT_EQ(seize->PlayerInstance(), nullptr);
  // The host keeps the player's input whatever the pair: its own seize code reads it.
  seize->RMC_PlayerInput(5);
  EXPECT_EQ(seize->TakeRemoteInput(), 5);
  EXPECT_EQ(seize->TakeRemoteInput(), -1) << "taken once";
  seize->RMC_PlayerInput(-7);
  EXPECT_EQ(seize->GetPlayerInput(), -1) << "no action below 0";
  EXPECT_EQ(seize->ExchangeSeenMeter(0.25f), 0.0f);
  EXPECT_EQ(seize->ExchangeSeenMeter(0.75f), 0.25f);
  // A copy is never queued for its initialisation: the approval hook lets its calls in only
  // while the session plays.
  auto* copy = StoredDuplica<zyn::NetSeize>(kSeizeId, 9);
  EXPECT_FALSE(copy->IsReady());
  EXPECT_FALSE(copy->IsInitialized());
}

TEST_F(NetSeizeTest, TheHostsCallsGoToTheStationsHoldingADuplicaTheMeterUnreliably) {
  auto* seize = Master<zyn::NetSeize>(kSeizeId, 8);
  seize->UpdateMeter(0.5f);
  seize->SetActionBegin();
  seize->StateWaiting(true, false);
  const std::vector<objects_test::SentMessage> sent = world.outbox.Sent("MESSAGE");
  ASSERT_EQ(sent.size(), 3u);
  // A message's extra word says whether it goes reliably.
  const uint32_t reliable[] = {0, 1, 1};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].station, objects_test::StationHandle(2));
    EXPECT_EQ(sent[i].extra, reliable[i]) << i;
  }
}

}  // namespace net_seize_test
