// Dynamic-markup use node: used while a player's current markup is the instance's run-time
// markup, not for a placed markup, another instance's, one whose owner is gone, or no player
// on a markup.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace player_markup_nodes {

using zyn::AGValue;

constexpr uint32_t kHeroId = 710;
constexpr uint32_t kCartId = 711;
constexpr uint32_t kBoatId = 712;
constexpr int16_t kDynamicId = -2;

class PlayerMarkupNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  PlayerMarkupNodesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    zyn::Instance& hero = world.Add(kHeroId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    player = zyn::GetPlayerList().CreatePlayer(hero);
    cart = &world.Add(kCartId);
    world.Add(kBoatId);
    data = {};
    markup.data = &data;
    markup.owner = cart;
  }
  ~PlayerMarkupNodesTest() override { zyn::GetPlayerList().Clear(); }

  // Asks whether the instance's run-time markup is used; the output that fired.
  std::vector<uint32_t> Ask(uint32_t instanceId) {
    Rebuild(140, Record().U32(0, instanceId), 2, 2);
    Write(0, AGValue::Signal());
    Drain();
    return Outputs();
  }

  test::InstanceWorld world;
  zyn::Player* player = nullptr;
  zyn::Instance* cart = nullptr;
  zyn::MarkupData data;
  zyn::Markup markup;
};

TEST_F(PlayerMarkupNodesTest, UsedWhileAPlayerIsOnTheInstancesRunTimeMarkup) {
  const std::vector<uint32_t> used = {0};
  const std::vector<uint32_t> unused = {1};
  EXPECT_EQ(Ask(kCartId), unused) << "no current markup";
  player->markupAttachment.current = &markup;
  player->markupAttachment.owner = cart->handle;
  data.markupId = kDynamicId;
  EXPECT_EQ(Ask(kCartId), used);
  EXPECT_EQ(Ask(kBoatId), unused) << "another instance, both without network handles";
  data.markupId = 3;
  EXPECT_EQ(Ask(kCartId), unused) << "a placed markup";
  data.markupId = kDynamicId;
  // Replicated instances compare by their network handle.
  cart->netHandle = 0x400005;
  zyn::FindInstanceByIntroID(kBoatId)->netHandle = 0x400005;
  EXPECT_EQ(Ask(kBoatId), used);
  player->markupAttachment.owner = {cart->handle.slotIndex, cart->handle.uniqueId + 1};
  EXPECT_EQ(Ask(kCartId), unused) << "the markup's owner handle is stale";
}

}  // namespace player_markup_nodes
}  // namespace nodetest
