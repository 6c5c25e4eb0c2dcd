// The replicated players' answers to the player and instance layers while the network manager
// holds them: a character whose network handle names a replicated player is answered by it
// (transitions queued on its master, truths, gait and yaw bytes, markup control and sends,
// the instance layer's truths), every other instance by the answers in force before; and the
// local player's master is made with her network number.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceNetObjects.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/character/NetPlayerServices.h"
#include "game/net/character/PlayerNetProperties.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/player/services/TransitionQueue.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/traversal/markup/PlayerMarkupReplication.h"
#include "tests/game/net/ScopedLocalPlayerRecord.h"
#include "tests/game/net/character/NetPlayerWorld.h"

namespace {

using zyn::NetPlayer;

/// The queue in force before: records what reaches it.
class RecordingQueue final : public zyn::TransitionQueue {
 public:
  // Stores the owner's unique id and the index; the third argument is not recorded.
  void QueueTransition(zyn::Instance& owner, uint16_t index, uint8_t) override {
    queued.push_back({owner.uniqueId, index});
  }
  // Pairs of the owner's unique id and the transition index, in order of arrival.
  std::vector<std::pair<uint32_t, uint16_t>> queued;
};

// The services find a replicated player through the character's netHandle, so a test is in the "no
// replicated player" state until it calls CharacterMaster or CharacterDuplica.
class NetPlayerServicesTest : public ::testing::Test, public test::NetPlayerWorld {
 protected:
  /// A master bound to the character, whose network handle names it.
  NetPlayer* CharacterMaster() {
    // The handle's value is copied into the character by hand, since LocalMaster is not relied on
    // to do it.
    NetPlayer* player = LocalMaster();
    character.netHandle = player->PeekHandle().GetValue();
    return player;
  }
  // The same link for a duplica. Calling it after CharacterMaster points the character at the
  // duplica instead.
  NetPlayer* CharacterDuplica() {
    NetPlayer* player = BoundDuplica();
    character.netHandle = player->PeekHandle().GetValue();
    return player;
  }

  // The order of these members matters. The recording queue is in its slot before the services are
  // constructed, so they find it as the queue to pass other instances on to, and destruction in
  // reverse removes the services first.
  RecordingQueue before;
  zyn::ScopedService<zyn::TransitionQueue> useBefore{zyn::TransitionQueueSlot(), before};
  zyn::NetPlayerServices services;
  zyn::Instance& crate = instances.Add(601);
};

// The handle decides the route: the character's names a master, the crate's names no replicated
// player.
TEST_F(NetPlayerServicesTest, TransitionsOfAReplicatedPlayerQueueOnItsMasterOthersGoOn) {
  NetPlayer* player = CharacterMaster();
  zyn::GetTransitionQueue().QueueTransition(character, 5, 1);
  zyn::GetTransitionQueue().QueueTransition(crate, 6, 0);
  ASSERT_EQ(player->GetStateControlRequests().Count(), 1u);
  // An entry holds the index in its low 14 bits and the control in bit 15, so index 5 on control 1
  // becomes 0x8000 + 5 = 0x8005. The batch bit 0x4000 is not set while the entry waits in the
  // queue.
  EXPECT_EQ(player->GetStateControlRequests().At(0), 0x8005);
  EXPECT_EQ(before.queued, (std::vector<std::pair<uint32_t, uint16_t>>{{601, 6}}));
}

// The first checks run before the character has a handle, which shows that a false return means
// "ask elsewhere" and not "the truth is false".
TEST_F(NetPlayerServicesTest, TheNetworkAnswersFromTheReplicatedPlayer) {
  zyn::PlayerNetwork& network = zyn::GetPlayerNetwork();
  EXPECT_FALSE(network.HasNetPlayer(character));
  bool truths[2] = {false, false};
  EXPECT_FALSE(network.ReplicatedTruths(character, truths));

  NetPlayer* player = CharacterMaster();
  EXPECT_TRUE(network.HasNetPlayer(character));
  EXPECT_EQ(network.FindNetPlayer(character), player);
  EXPECT_TRUE(network.NamesNetPlayer(character.netHandle));
  // Just the position property is given, so truths[0] comes from the body and truths[1] from the
  // default for a missing property.
  body.truths[zyn::kPositionDrivenProperty] = false;
  ASSERT_TRUE(network.ReplicatedTruths(character, truths));
  EXPECT_FALSE(truths[0]);
  EXPECT_TRUE(truths[1]) << "a property the state control lacks drives from the network";

  network.SetReplicatedGait(character, 2);
  uint8_t gait = 0;
  ASSERT_TRUE(network.ReplicatedGait(character, &gait));
  EXPECT_EQ(gait, 2);
  network.SendYawOffset(character, -40);
  // The sent list is read after PostUpdate and searched for the two indices, because other
  // datasets can go out in the same update.
  player->PostUpdate();
  std::vector<uint32_t> sent = SentIndices();
  EXPECT_NE(std::find(sent.begin(), sent.end(), kAnimValues), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), kRotatedAim), sent.end());
}

// Received values are imitated by writing the dataset fields directly; the services compare or
// read them on the next call.
TEST_F(NetPlayerServicesTest, ADuplicaGivesTheReceivedYawOnceAndItsPositionWhileDriven) {
  NetPlayer* player = CharacterDuplica();
  zyn::PlayerNetwork& network = zyn::GetPlayerNetwork();
  int16_t yaw = 0;
  EXPECT_FALSE(network.TakeChangedYawOffset(character, &yaw));
  // 33 differs from the yaw last taken, so the next call reports it and remembers it; the call
  // after that finds no change.
  player->m_dsCameraRotatedAim.m_yawOffset_FromFirstAim = 33;
  EXPECT_TRUE(network.TakeChangedYawOffset(character, &yaw));
  EXPECT_EQ(yaw, 33);
  EXPECT_FALSE(network.TakeChangedYawOffset(character, &yaw)) << "taken already";

  player->m_dsPos.m_x = 4.0f;
  zyn::Vector3 position = {};
  ASSERT_TRUE(network.StepReplica(character, 0.033f, &position));
  EXPECT_EQ(position.x, 4.0f);
  // With the property false the position no longer comes from the network, so StepReplica returns
  // false and the caller must not use the position.
  body.truths[zyn::kPositionDrivenProperty] = false;
  EXPECT_FALSE(network.StepReplica(character, 0.033f, &position)) << "her state places her";
}

TEST_F(NetPlayerServicesTest, TheInstanceLayerReadsAReplicatedPlayersTruths) {
  zyn::InstanceNetObjects& objects = zyn::InstanceNetObjectsSlot().Get();
  // Starts as true so that the false read below must have been written by the call.
  bool active = true;
  EXPECT_FALSE(objects.FindPlayerNetActive(character, zyn::kRotationDrivenProperty, active)) << "no replicated player";
  CharacterMaster();
  body.truths[zyn::kRotationDrivenProperty] = false;
  ASSERT_TRUE(objects.FindPlayerNetActive(character, zyn::kRotationDrivenProperty, active));
  EXPECT_FALSE(active);
}

// One character is used for both halves, first bound to a master and then to a duplica, since
// control of the markup depends on which of the two its handle names.
TEST_F(NetPlayerServicesTest, TheMasterControlsTheMarkupAndSendsItsLeave) {
  zyn::PlayerMarkupReplication& markups = zyn::GetPlayerMarkupReplication();
  NetPlayer* player = CharacterMaster();
  EXPECT_TRUE(markups.ControlsMarkup(character));
  // The attachment comes first so that there is a markup to leave.
  player->SetMarkupAttachment({.id = 3, .introHandle = 0}, 4);
  // A null markup means leaving: the id becomes -1, the mode returns to free and the reference is
  // sent.
  markups.SendMarkup(character, nullptr);
  EXPECT_EQ(player->m_dsMarkupID.m_ID, -1);
  EXPECT_EQ(player->GetPositionMode(), NetPlayer::kModeFree);
  std::vector<uint32_t> sent = SentIndices();
  EXPECT_NE(std::find(sent.begin(), sent.end(), kMarkupID), sent.end());
  markups.SendParameter(character, 1.5f);
  EXPECT_FLOAT_EQ(player->m_dsMarkupT.m_Value, 1.5f);

  // From here the character's handle names the duplica, so the markup is read from the network and
  // no longer controlled.
  NetPlayer* duplica = CharacterDuplica();
  EXPECT_FALSE(markups.ControlsMarkup(character));
  // 77 names no markup in this world. The read returns null but keeps the markup mode, whereas an
  // id of -1 also returns null and ends the mode.
  duplica->m_dsMarkupID.m_ID = 77;
  duplica->SetPositionMode(NetPlayer::kModeMarkup);
  EXPECT_EQ(markups.ReplicatedMarkup(character), nullptr) << "not loaded here: nothing to attach";
  EXPECT_EQ(duplica->GetPositionMode(), NetPlayer::kModeMarkup) << "retried at the next read";
  duplica->m_dsMarkupID.m_ID = -1;
  EXPECT_EQ(markups.ReplicatedMarkup(character), nullptr);
  EXPECT_EQ(duplica->GetPositionMode(), NetPlayer::kModeFree) << "-1: back to free";
}

// Her network number becomes the object id of the handle, which is why a second creation under the
// same number fails.
TEST_F(NetPlayerServicesTest, TheLocalPlayersMasterTakesHerNetworkNumber) {
  // The record must be in place before the creation, which takes the number 9 from it.
  test::ScopedLocalPlayerRecord local(9);
  NetPlayer* player = NetPlayer::CreateForLocalPlayer(character);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->PeekHandle(), Corvane::DOHandle::Make(kPlayerId, 9));
  EXPECT_EQ(character.netHandle, player->PeekHandle().GetValue());
  EXPECT_EQ(player->GetGameInstance(), &character);
  // The active vector already has its full number of slots at creation.
  EXPECT_EQ(player->m_dsInputActions.m_VecActive.Size(), NetPlayer::kInputActionSlots);
  EXPECT_EQ(NetPlayer::CreateForLocalPlayer(crate), nullptr) << "her number is taken";
}

}  // namespace

namespace {

// The base fixture is constructed first, so the player's classes are set up before the player-info
// file is added here.
class NetPlayerPairingTest : public ::testing::Test, public test::NetPlayerWorld {
 protected:
  // The class id expected for NetPlayerInfo. The file counter is started one below it so that the
  // class receives exactly 38.
  static constexpr uint32_t kPlayerInfoId = 38;
  NetPlayerPairingTest() { InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1); }
};

// Player and info are separate objects of different classes, and an equal object id is their only
// link here. The lookup runs at each call, so an info created after the player is still found.
TEST_F(NetPlayerPairingTest, APlayerIsPairedWithTheInfoOfItsObjectId) {
  zyn::NetPlayer* player = LocalMaster(3);
  EXPECT_EQ(player->GetPlayerInfo(), nullptr);
  EXPECT_FALSE(player->IsRelevantForSession()) << "no player-info";
  // Object id 4 does not match the player's 3, so the mere presence of an info is not enough.
  Master<zyn::NetPlayerInfo>(kPlayerInfoId, 4);
  EXPECT_EQ(player->GetPlayerInfo(), nullptr) << "another player's";
  auto* info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 3);
  EXPECT_EQ(player->GetPlayerInfo(), info);
}

}  // namespace
