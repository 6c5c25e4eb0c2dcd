// Player nodes: who the local player is (and the wait until an instance becomes a player),
// the hosted overlay, the ammunition menu and a player's ammunition counts on a packed
// inventory.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/ui/MenuLayer.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietServices.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"

namespace nodetest {
namespace player_nodes {

using zyn::AGValue;
using zyn::Player;

constexpr uint32_t kHeroId = 301;
constexpr uint32_t kRivalId = 302;
constexpr uint32_t kBannerId = 303;
// Differs from the 10 expected for a player without a local controller, so the two answers cannot
// be confused.
constexpr int32_t kHeroDevice = 2;

// A HUD that shows one element for one player index.
class OneElementHud final : public ::test::QuietMenuManager {
 public:
  // Both numbers must match, so a test can make the lookup fail by changing the element alone.
  OneElementHud(int32_t player, int32_t element) : player_(player), element_(element) {}
  bool HasHudElement(int32_t player, int32_t element) const override { return player == player_ && element == element_; }

 private:
  int32_t player_;
  int32_t element_;
};

// Players and player-infos live in two global lists. A test that needs the hero to have a slot
// acquires the local player-info itself; the fixture leaves her without one.
class PlayerNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  PlayerNodesTest() {
    zyn::InitEventSystem();
    ResetPlayers();
    hero = AddPlayer(kHeroId, Player::kControlLocal);
    hero->inputDevice = kHeroDevice;
    rival = AddPlayer(kRivalId, Player::kControlRemote);
    world.Add(kBannerId);
  }
  ~PlayerNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    ResetPlayers();
  }
  static void ResetPlayers() {
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
  }
  Player* AddPlayer(uint32_t id, uint32_t kind) {
    Player* player = test_player::MakeListedPlayer(world.Add(id), record_);
    player->controlKind = kind;
    return player;
  }
  // Values are read as signed, so a word of all ones compares as the -1 that the nodes send for
  // "none".
  std::vector<int32_t> Ints(uint32_t output) const {
    std::vector<int32_t> values;
    for (const AGValue& v : On(output)) values.push_back(static_cast<int32_t>(v.words[0]));
    return values;
  }

  test::InstanceWorld world;
  Player* hero = nullptr;
  Player* rival = nullptr;

 private:
  test_player::PlayerRecordBytes record_;
};

// Outputs 0, 1 and 2 carry the slot, the controller and whether the player is local. Slots are
// given from one, so the hero in slot 0 reads 1 with her device 2, while the remote rival reads
// -1, 10 and 0.
TEST_F(PlayerNodesTest, TheLocalPlayerGivesHerSlotFromOneAndHerControllerOthersGiveNone) {
  zyn::PlayerInfo* info = nullptr;
  // Offline this machine's participant is the one of slot 0.
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
  struct Case {
    uint32_t id;
    int32_t slot, controller;
    bool local;
  };
  for (const Case& c : {Case{kHeroId, 1, kHeroDevice, true}, Case{kRivalId, -1, 10, false}}) {
    SCOPED_TRACE(c.id);
    Rebuild(350, Record().U32(0, c.id), 1, 3);
    Write(0, AGValue::Unsigned(c.id));
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Ints(0), std::vector<int32_t>{c.slot});
    EXPECT_EQ(Ints(1), std::vector<int32_t>{c.controller});
    EXPECT_EQ(Ints(2), std::vector<int32_t>{c.local ? 1 : 0});
  }
}

// The hero is local, but no player-info was acquired, so there is no slot to give. The two frames
// show that no late answer follows either.
TEST_F(PlayerNodesTest, ALocalPlayerWithoutASlotAnswersNothing) {
  Build(350, Record().U32(0, kHeroId), 1, 3);
  Write(0, AGValue::Unsigned(kHeroId));
  Drain();
  Frames(2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PlayerNodesTest, TheNodeWaitsFrameByFrameUntilTheInstanceIsAPlayer) {
  zyn::GetPlayerInfoList().AcquireLocal(0, nullptr);
  // No input connection and "evaluate at start": the start asks at once.
  Build(350, Record().U32(0, kBannerId).U8(4, 1), 0, 3);
  Frames(3);
  EXPECT_TRUE(sent.empty()) << "a banner is no player";
  zyn::Instance* banner = zyn::FindInstanceByIntroID(kBannerId);
  // The flag alone makes the banner a player character for the node. The player list still holds
  // no player for her, so the wait ends but the slot is -1.
  banner->flags |= zyn::Instance::kPlayerFlag;
  Frame();
  EXPECT_EQ(Ints(0), std::vector<int32_t>{-1}) << "a player character without her player";
  // The first answer is dropped from the log so that an answer repeated in the next two frames
  // would show.
  Clear();
  Frames(2);
  EXPECT_TRUE(sent.empty()) << "the answer ends the updates";
}

TEST_F(PlayerNodesTest, WithoutEvaluateAtStartTheStartAsksNothing) {
  zyn::GetPlayerInfoList().AcquireLocal(0, nullptr);
  // The hero is a player already, so a node that did ask at the start would have answered at once.
  Build(350, Record().U32(0, kHeroId).U8(4, 0), 0, 3);
  Frames(2);
  EXPECT_TRUE(sent.empty());
}

// Input 2 shows the overlay by storing the banner's handle in the hero's record, and input 3
// clears it. Hiding is answered only while a handle is set, which is why the first signal on input
// 3 sends nothing.
TEST_F(PlayerNodesTest, TheHostedOverlayIsShownAndTakenAway) {
  Build(353, Record().U32(0, kHeroId).U32(4, kBannerId), 4, 2);
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "nothing to hide";
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_EQ(hero->graphRecords.hostedOverlay, zyn::FindInstanceByIntroID(kBannerId)->handle);
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_FALSE(hero->graphRecords.hostedOverlay.IsSet());
}

// Output 0 says the menu is there and 1 that it is not. The HUD offers element 37 for player index
// 0 in both cases of the loop, so the rival is turned down for being remote, not for lack of the
// element.
TEST_F(PlayerNodesTest, TheAmmunitionMenuIsThereForALocalPlayerWhoseHudHasIt) {
  OneElementHud hud(0, 37);
  zyn::ScopedService<zyn::MenuManager> menus(zyn::MenuManagerSlot(), hud);
  struct Case {
    uint32_t id;
    uint32_t output;
  };
  for (const Case& c : {Case{kHeroId, 0}, Case{kRivalId, 1}}) {
    Rebuild(364, Record().U32(4, c.id), 2, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{c.output});
  }
  OneElementHud otherElement(0, 36);
  // Replaces the first HUD for the rest of the test. The two scopes end in reverse order, so the
  // slot is handed back step by step.
  zyn::ScopedService<zyn::MenuManager> other(zyn::MenuManagerSlot(), otherElement);
  Rebuild(364, Record().U32(4, kHeroId), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1});
}

// Adds an inventory with empty data to the hero only, so the rival stays a player without one.
class AmmoNodeTest : public PlayerNodesTest {
 protected:
  static constexpr uint32_t kArrows = 0xA770;
  AmmoNodeTest() {
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    packer::ByteLayout layout;
    packer::AppendInventoryData(layout, packer::InventoryDataContents{});
    data_ = std::make_unique<::test::PlacedLayout>(layout);
    inventory = zyn::CreateInventoryComponent(*hero->instance, data_->As<zyn::InventoryData>(0));
  }
  // This class's members are destroyed before the base destructor runs, so the graph and the
  // component must go here, while the inventory data still exists. The cleared graph pointer makes
  // the base skip its own destruction.
  ~AmmoNodeTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::RemoveInventoryComponent(*hero->instance);
  }
  zyn::InventoryComponent* inventory = nullptr;

 private:
  std::unique_ptr<::test::PlacedLayout> data_;
};

// Inputs 0 to 3 give, take, set and report. The count runs 0 + 60 = 60, 60 + 40 = 100, then 100 -
// 130 held at 0, then 7. Output 1 carries the count, 3 marks full and 2 marks empty, and 0 comes
// last when the amount is given or taken.
TEST_F(AmmoNodeTest, GivingTakingAndSettingReportTheCountAndItsBounds) {
  ASSERT_NE(inventory, nullptr);
  Build(354, Record().U32(0, kArrows).U32(32, kHeroId).Size(36), 7, 5);
  Write(0, AGValue::Int(60));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 4, 0}));
  EXPECT_EQ(Ints(1), std::vector<int32_t>{60});
  EXPECT_EQ(Ints(4), std::vector<int32_t>{0}) << "no weapon";

  Clear();
  Write(0, AGValue::Int(40));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 4, 3, 0})) << "exactly the capacity is full";
  EXPECT_EQ(Ints(1), std::vector<int32_t>{100});

  Clear();
  Write(1, AGValue::Int(130));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 4, 2, 0})) << "never below none";
  EXPECT_EQ(Ints(1), std::vector<int32_t>{0});

  Clear();
  Write(2, AGValue::Int(7));
  Drain();
  EXPECT_EQ(Ints(1), std::vector<int32_t>{7});
  EXPECT_EQ(inventory->GetAmmoCount(kArrows), 7u);
  // The log is not cleared before the report, so it holds the 7 from setting and the same 7 again.
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Ints(1), (std::vector<int32_t>{7, 7})) << "a report changes nothing";
}

// The rival is a player without an inventory and the banner is no player. Neither the change nor
// the plain report may answer for them, not even with a count of zero.
TEST_F(AmmoNodeTest, APlayerWithoutAnInventoryOrAnotherInstanceGetsNothing) {
  for (uint32_t id : {kRivalId, kBannerId}) {
    Rebuild(354, Record().U32(0, kArrows).U32(32, id).Size(36), 7, 5);
    Write(0, AGValue::Int(5));
    Write(3, AGValue::Signal());
    Drain();
    EXPECT_TRUE(sent.empty());
  }
}

}  // namespace player_nodes
}  // namespace nodetest
