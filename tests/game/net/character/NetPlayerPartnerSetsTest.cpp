// The replicated player's partner, interaction, melee and HUD setters: which go out on the
// master, which only when changed, which write a duplica's copy without sending, and an
// interaction profile on an instance without a replicated object.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/net/character/NetPlayer.h"
#include "tests/game/net/character/NetPlayerWorld.h"

namespace {

using zyn::NetPlayer;

// Dataset indices in the player's class, compared with what SentIndices returns. Indices 18 and 21
// carry the same dataset type, NetPlayerHandle, so the index is what tells the injured player's
// record from the healer's.
constexpr uint32_t kInjuredOnHealer = 18;
constexpr uint32_t kInteractionProfile = 20;
constexpr uint32_t kLastHealer = 21;
constexpr uint32_t kMeleeVictim = 24;
constexpr uint32_t kMeleeMove = 30;
constexpr uint32_t kMeleeStruggle = 31;
constexpr uint32_t kUiInfo = 34;
constexpr uint32_t kCapturePoint = 12;

// SentIndices hands over what went out since its last call, so each check covers just the setters
// run after the previous one.
class NetPlayerPartnerSetsTest : public ::testing::Test, public test::NetPlayerWorld {
 protected:
  // Each test that uses the crate gives it a netHandle first, because the setters under test take
  // the handle from the instance.
  zyn::Instance& crate = instances.Add(602);
};

TEST_F(NetPlayerPartnerSetsTest, EachSetterSendsItsDatasetOnTheMasterAndTheChangedOnesOnce) {
  struct Case {
    const char* name;
    std::function<void(NetPlayer&)> set;
    uint32_t index;
    bool sentTwice;
  };
  // Each row is run twice with the same value. A row with sentTwice true sends on both calls; the
  // victim and the respawn delay compare with the stored value and drop the second call.
  const Case cases[] = {
      {"capture point", [](NetPlayer& p) { p.SetCapturePoint(0x0A); }, kCapturePoint, true},
      {"injured", [](NetPlayer& p) { p.SetInjuredOnHealer(0x0B); }, kInjuredOnHealer, true},
      {"healer", [](NetPlayer& p) { p.SetLastHealerOnInjured(0x0C); }, kLastHealer, true},
      {"active", [](NetPlayer& p) { p.SetInteractionActive(true); }, kInteractionProfile, true},
      {"victim", [](NetPlayer& p) { p.SetMeleeVictim(0x0D); }, kMeleeVictim, false},
      {"move", [](NetPlayer& p) { p.SetMeleeMove(3, nullptr); }, kMeleeMove, true},
      {"struggle", [](NetPlayer& p) { p.SetMeleeStruggle(0.5f); }, kMeleeStruggle, true},
      {"respawn delayed", [](NetPlayer& p) { p.SetRespawnDelayed(1); }, kUiInfo, false},
  };
  // Every case gets a master with its own object id, so handles do not collide and the change test
  // starts from untouched datasets.
  uint32_t objectId = 40;
  for (const Case& c : cases) {
    NetPlayer* player = LocalMaster(objectId++);
    c.set(*player);
    c.set(*player);
    const std::vector<uint32_t> once{c.index};
    const std::vector<uint32_t> twice{c.index, c.index};
    EXPECT_EQ(SentIndices(), c.sentTwice ? twice : once) << c.name;
  }
}

// The melee victim is the one setter here that tests for the master; the other four write the
// local copy wherever they run.
TEST_F(NetPlayerPartnerSetsTest, ADuplicaWritesOnlyTheSettersWithoutAMasterTestAndSendsNothing) {
  NetPlayer* duplica = BoundDuplica();
  // Set before SetMeleeMove, which copies the target's handle into iTargetHandle.
  crate.netHandle = 0x00C00077;
  duplica->SetMeleeMove(4, &crate);
  duplica->SetMeleeStruggle(0.25f);
  duplica->SetRespawnDelayed(1);
  duplica->SetInteractionActive(true);
  // Writing the current value plus one makes the attempted victim differ from the stored one, so
  // an unchanged field shows a refusal and not an equal value.
  const uint32_t victim = duplica->m_dsMeleeVictimHandle.m_Handle;
  duplica->SetMeleeVictim(victim + 1);
  EXPECT_EQ(duplica->m_meleeMove.iMoveIndex, 4);
  EXPECT_EQ(duplica->m_meleeMove.iTargetHandle, 0x00C00077);
  EXPECT_EQ(duplica->m_meleeStruggle.fStruggleValue, 0.25f);
  EXPECT_TRUE(duplica->m_uiInfo.m_isRespawnDelayedByPlayer);
  EXPECT_TRUE(duplica->m_dsInteractionProfile.m_IsActive);
  EXPECT_EQ(duplica->m_dsMeleeVictimHandle.m_Handle, victim) << "the master alone sets the victim";
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{});
}

TEST_F(NetPlayerPartnerSetsTest, AProfileOnAnInstanceWithoutAReplicatedObjectIsNotPublished) {
  NetPlayer* player = LocalMaster();
  // A zero handle stands for an instance without a replicated object. The publish then returns
  // before it writes or sends, which leaves m_IsActive false.
  crate.netHandle = 0;
  player->PublishInteractionProfile(crate, 6);
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{});
  EXPECT_FALSE(player->m_dsInteractionProfile.m_IsActive);
  crate.netHandle = 0x00C00078;
  player->PublishInteractionProfile(crate, 6);
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kInteractionProfile});
  EXPECT_EQ(player->m_dsInteractionProfile.m_InstanceHandle, 0x00C00078u);
  EXPECT_EQ(player->m_dsInteractionProfile.m_ProfileID, 6);
  EXPECT_TRUE(player->m_dsInteractionProfile.m_IsActive);

  // Unlike PublishInteractionProfile, this setter takes a raw handle and sends nothing even on the
  // master.
  player->SetInteractionProfile(0x00C00079, 2);
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{}) << "the host's grant stays on this copy";
  EXPECT_EQ(player->m_dsInteractionProfile.m_InstanceHandle, 0x00C00079u);
}

}  // namespace
