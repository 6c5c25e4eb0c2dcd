// The player's own handling of her animations' events, and the order of her message dispatch:
// events she uses up never reach her state control; the grapple's events reach her grapple
// item by the state of its rope; hide and show reach her held items.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/DrawableFakes.h"

namespace player_anim_events_test {

using zyn::DeferredPlayerMessage;
using zyn::Instance;
using zyn::Player;

constexpr int32_t kGrappleItemType = 5;
constexpr int32_t kBowItemType = 1;

// What the grapple item was sent, and the rope record it answers with.
std::vector<std::pair<uint32_t, uintptr_t>> g_itemMessages;
// Stays owned by the test that sets it. Null stands for a grapple without a rope, and SetUp resets
// it so that no test sees another's rope.
zyn::GrappleRope* g_rope = nullptr;

// Instance handlers are plain functions without a place for state, so the messages go into a
// global. The data word is kept as a number and never followed.
void RecordItemMessage(Instance*, uint32_t id, const void* data) {
  g_itemMessages.emplace_back(id, reinterpret_cast<uintptr_t>(data));
}
// Only the rope query gets the record's address. Other queries, and the rope query when g_rope is
// null, get 0.
uintptr_t AnswerRope(Instance*, uint32_t query) {
  return query == zyn::kGrappleQueryRope ? reinterpret_cast<uintptr_t>(g_rope) : 0;
}

// Gives a player an inventory whose items have drawables, so a test can send her one animation
// event and then look at the items' hidden flags, at the messages the grapple received, and at
// whether the event was handed back.
class PlayerAnimEventsTest : public inventory_test::InventoryWorld {
 protected:
  void SetUp() override {
    InventoryWorld::SetUp();
    // The drawable and mesh tables are constructed before the first item is made and again in
    // TearDown, so entries from one test are not left for the next.
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    g_itemMessages.clear();
    g_rope = nullptr;
    hero = &world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
    ASSERT_NE(player, nullptr);
    // The inventory is attached by hand after creation and starts empty; HeldItem fills it.
    player->inventory = zyn::CreateInventoryComponent(*hero, Data(packer::InventoryDataContents{}));
    ASSERT_NE(player->inventory, nullptr);
  }
  void TearDown() override {
    zyn::GetPlayerList().Clear();
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
    InventoryWorld::TearDown();
  }

  // A held item of the type with a drawable; the grapple answers its rope and records messages.
  Instance& HeldItem(uint32_t uniqueId, int32_t itemType) {
    // Only the grapple gets the recording handlers, so g_itemMessages cannot hold anything that
    // was sent to another item.
    Instance& item = itemType == kGrappleItemType ? world.Add(uniqueId, &RecordItemMessage, &AnswerRope)
                                                  : world.Add(uniqueId);
    item.objectData = Object(300 + static_cast<uint32_t>(itemType));
    EXPECT_NE(zyn::CreateInventoryMemberComponent(item, Definition(inventory_test::PlainItem(itemType))), nullptr);
    EXPECT_NE(zyn::InstanceDrawable::Create(item), nullptr);
    EXPECT_TRUE(player->inventory->AddItem(&item, true));
    return item;
  }
  static bool Hidden(const Instance& item) {
    return (zyn::InstanceDrawable::Of(&item)->flags & zyn::InstanceDrawable::kHidden) != 0;
  }
  // The event is a member because the handler can return its address, and tests compare the result
  // with &event. Null means the event was used up, non-null that it goes on to her state control.
  DeferredPlayerMessage* Handle(uint32_t id, uintptr_t data) {
    event = {id, data};
    return player->HandleAnimEvent(&event);
  }

  ::test::DrawableStage stage;
  test_player::PlayerRecordBytes record;
  Instance* hero = nullptr;
  Player* player = nullptr;
  DeferredPlayerMessage event{};
};

TEST_F(PlayerAnimEventsTest, HideAndShowEventsReachEveryHeldItemOrOneItemType) {
  Instance& bow = HeldItem(10, kBowItemType);
  Instance& grapple = HeldItem(11, kGrappleItemType);

  EXPECT_EQ(Handle(0x04289044u, 0), nullptr);
  EXPECT_TRUE(Hidden(bow));
  EXPECT_TRUE(Hidden(grapple));
  EXPECT_EQ(Handle(0x5e5fe696u, 0), nullptr);
  EXPECT_FALSE(Hidden(bow));
  EXPECT_FALSE(Hidden(grapple));

  // Here the data word is an item type, not a flag: 1 hides the bow and has to leave the grapple
  // visible.
  EXPECT_EQ(Handle(0x79ee9b4bu, kBowItemType), nullptr);
  EXPECT_TRUE(Hidden(bow));
  EXPECT_FALSE(Hidden(grapple)) << "only the named type";
  EXPECT_EQ(Handle(0xfd3af82cu, kBowItemType), nullptr);
  EXPECT_FALSE(Hidden(bow));

  // Types above 27 name no item, however their low bits read.
  EXPECT_EQ(Handle(0x79ee9b4bu, 0x100000000ull + kBowItemType), nullptr);
  // Zero minus one wraps to the largest value, far above 27. Cut down to a signed 32-bit number it
  // would read as -1 and slip under an upper limit, so the whole word has to be compared.
  EXPECT_EQ(Handle(0x79ee9b4bu, uintptr_t{0} - 1), nullptr);
  EXPECT_FALSE(Hidden(bow));
}

TEST_F(PlayerAnimEventsTest, GrappleEventsReachTheGrappleItemByTheStateOfItsRope) {
  HeldItem(11, kGrappleItemType);
  zyn::GrappleRope rope;
  struct Case {
    const char* name;
    uint32_t id;
    bool hasRope;
    uint32_t flags;
    bool forwarded;
    bool returned;
  };
  // The two rope-bound events differ when there is no rope: the one that needs a hooked rope is
  // dropped, while the one blocked only by a released rope still goes through. In each row an
  // event that reaches the item is also handed back.
  const Case cases[] = {
      {"plain grapple event", 0x3923cd66u, false, 0, true, true},
      {"while hooked, hooked", 0xe7412391u, true, zyn::GrappleRope::kHooked, true, true},
      {"while hooked, loose", 0xe7412391u, true, 0, false, false},
      {"while hooked, no rope", 0xe7412391u, false, 0, false, false},
      {"unless released, held", 0xa7c65f09u, true, zyn::GrappleRope::kHooked, true, true},
      {"unless released, no rope", 0xa7c65f09u, false, 0, true, true},
      {"unless released, released", 0xa7c65f09u, true, zyn::GrappleRope::kReleased, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rope and message list are set anew for each row, so a row sees neither the flags nor the
    // messages of the one before.
    rope.flags = c.flags;
    g_rope = c.hasRope ? &rope : nullptr;
    g_itemMessages.clear();
    DeferredPlayerMessage* back = Handle(c.id, 0x55);
    EXPECT_EQ(back != nullptr, c.returned);
    const std::vector<std::pair<uint32_t, uintptr_t>> expected =
        c.forwarded ? std::vector<std::pair<uint32_t, uintptr_t>>{{c.id, 0x55}}
                    : std::vector<std::pair<uint32_t, uintptr_t>>{};
    EXPECT_EQ(g_itemMessages, expected);
  }
}

TEST_F(PlayerAnimEventsTest, WithoutAGrappleItemOnlyTheRopeBoundEventsAreUsedUp) {
  HeldItem(10, kBowItemType);
  EXPECT_EQ(Handle(0x6949ff51u, 3), &event) << "still goes on to her state control";
  EXPECT_EQ(Handle(0xe7412391u, 3), nullptr);
  // With a grapple item but no rope this event was passed on in the test above; without the item
  // it is used up.
  EXPECT_EQ(Handle(0xa7c65f09u, 3), nullptr);
  EXPECT_EQ(Handle(0x18e6dec4u, 3), nullptr) << "used up doing nothing";
  EXPECT_EQ(Handle(0x12345678u, 3), &event) << "an event she does not know";
  EXPECT_TRUE(g_itemMessages.empty());
}

TEST_F(PlayerAnimEventsTest, HerDispatchGivesHerAnimationEventsTheFirstWord) {
  Instance& bow = HeldItem(10, kBowItemType);
  const uint32_t before = zyn::GetPlayerMessageCounts().dispatched;
  player->Dispatch(0x04289044u, 0);
  EXPECT_TRUE(Hidden(bow));
  player->Dispatch(0x5e5fe696u, 0);
  EXPECT_FALSE(Hidden(bow));
  // Both events are used up by her items, yet both count as dispatched, so the count covers events
  // that never reach her state control.
  EXPECT_EQ(zyn::GetPlayerMessageCounts().dispatched, before + 2);
}

}  // namespace player_anim_events_test
