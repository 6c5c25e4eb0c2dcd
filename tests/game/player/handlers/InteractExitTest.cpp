// The exit of entry 273: the interaction record, her interact goal and her cooldown are reset
// whatever the object's fate; offline the network is left alone and a pick-up item goes
// straight into her inventory; on the host the object's network interaction component hears
// that she left, her idle master network player drops its index, and with a network inventory
// only her master peer adds the item. Her interaction proxy bit follows the entry's mode, and
// an object that held her lets go when the entry had a hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/hash/NameHash.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/handlers/InteractExit.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/PlayerInteractionServices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/traversal/InteractionSync.h"
#include "tests/game/player/SessionNetwork.h"
#include "tests/game/player/handlers/CarryFixtures.h"
#include "tests/game/player/handlers/FakeInteractionServices.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"

namespace interact_exit_test {

using namespace zyn;

using FakeExitServices = test_interaction::FakeInteractionServices;

constexpr uint32_t kNow = 40000;
constexpr uint32_t kInteractChannel = 6;
constexpr uint32_t kPickUpId = 5322;

class InteractExitTest : public testing::Test {
 protected:
  InteractExitTest() : rig(true), useServices_(PlayerInteractionServicesSlot(), services) {
    rig.clock.playMs = kNow;
    record = &GetActivityData(rig.sc)->interaction;
  }

  /// A live object with an interact component, and the record naming it with the entry.
  Instance& StartInteraction(uint32_t id) {
    Instance& object = rig.Object(id);
    InteractComponent* interact = InteractComponentArray().Add(object.handle.slotIndex, object.handle.uniqueId);
    EXPECT_NE(interact, nullptr);
    interact->owner = &object;
    interact->currentUser = rig.hero->handle;
    *record = {};
    record->object = object.handle;
    record->entry = &entry;
    record->entryIndex = 7;
    record->valid = 1;
    record->started = 1;
    record->waitDeadline = kNow + 500;
    return object;
  }
  /// An item that is portable: an inventory member of kind 4 with a portable component.
  Instance& StartPickUp() {
    Instance& item = StartInteraction(kPickUpId);
    rig.MakeItem(item, 4);
    EXPECT_NE(CreatePortableComponent(item, nullptr), nullptr);
    return item;
  }
  /// Her own inventory, made from placed data, for the local pick-up.
  InventoryComponent* MakeInventory() {
    packer::ByteLayout layout;
    packer::AppendInventoryData(layout, packer::InventoryDataContents{});
    inventoryData_ = std::make_unique<test::LowPlacedLayout>(layout);
    InventoryComponent* inventory = CreateInventoryComponent(*rig.hero, inventoryData_->As<InventoryData>(0));
    EXPECT_NE(inventory, nullptr);
    rig.player->inventory = inventory;
    return inventory;
  }
  void ExpectEnded() {
    EXPECT_EQ(record->valid, 0);
    EXPECT_EQ(record->entry, nullptr);
    EXPECT_EQ(record->entryIndex, PlayerInteractionRecord::kNoEntryIndex);
    EXPECT_EQ(record->started, 0);
    EXPECT_EQ(record->waitDeadline, kNow);
    EXPECT_EQ(rig.player->interact.nextInteractMs, kNow + kInteractExitCooldownMs);
    AnimatedComponent* animated = FindAnimatedComponent(*rig.hero);
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->GetAnimGoal(kInteractChannel), NameHash("animgoalinteract", "Default").Value());
  }

  test_carry::CarryRig rig;
  FakeExitServices services;
  InteractProfile entry{};
  PlayerInteractionRecord* record = nullptr;

 private:
  ScopedService<PlayerInteractionServices> useServices_;
  std::unique_ptr<test::LowPlacedLayout> inventoryData_;
};

TEST_F(InteractExitTest, IsTheExitOfEntry273InControllerZeroOnly) {
  EXPECT_EQ(test_activities::BoundHandler(0, 273, test_activities::Role::kExit), &InteractExit_Exit);
  for (uint32_t set = 1; set < 4; ++set)
    EXPECT_NE(test_activities::BoundHandler(set, 273, test_activities::Role::kExit), &InteractExit_Exit) << set;
  EXPECT_EQ(test_activities::BoundHandler(0, 273, test_activities::Role::kEnter), &InteractEntry_Begin);
  EXPECT_EQ(test_activities::BoundHandler(0, 273, test_activities::Role::kUpdate), &InteractEntry_Update);
  EXPECT_EQ(test_activities::BoundHandler(0, 275, test_activities::Role::kEnter), &InteractSync_Begin);
}

TEST_F(InteractExitTest, OfflineEndsTheEntryAndPutsThePickUpIntoHerInventory) {
  InventoryComponent* inventory = MakeInventory();
  Instance& item = StartPickUp();
  rig.MakeWeapon(item);
  EXPECT_EQ(InteractExit(rig.sc), -1);
  ExpectEnded();
  EXPECT_EQ(FindInteractComponent(&item)->currentUser, (InstanceHandle{0, 0})) << "the entry ended on the object";
  EXPECT_EQ(inventory->SlotCount(), 1u) << "picked up locally";
  EXPECT_EQ(services.calls, (std::vector<std::string>{"listeners 5322 entry", "weapon idle"}))
      << "offline nothing goes to the network";
  RemoveInventoryComponent(*rig.hero);
  rig.player->inventory = nullptr;
}

TEST_F(InteractExitTest, TheNoPickUpByteAndAnObjectThatIsNotPortableKeepItOutOfTheInventory) {
  InventoryComponent* inventory = MakeInventory();
  StartPickUp();
  services.noPickUp = 1;
  InteractExit(rig.sc);
  EXPECT_EQ(inventory->SlotCount(), 0u);
  Instance& lever = StartInteraction(5323);
  rig.MakeItem(lever, 4);  // an item, but not portable
  InteractExit(rig.sc);
  ExpectEnded();
  EXPECT_EQ(inventory->SlotCount(), 0u);
  RemoveInventoryComponent(*rig.hero);
  rig.player->inventory = nullptr;
}

TEST_F(InteractExitTest, ADestroyedObjectStillResetsTheRecordGoalAndCooldown) {
  // An invalid record: its handle is not read and the object is not told.
  Instance& chest = StartInteraction(5325);
  record->valid = 0;
  InteractExit(rig.sc);
  ExpectEnded();
  EXPECT_EQ(FindInteractComponent(&chest)->currentUser, rig.hero->handle);
  // A valid record whose object is gone (its slot freed: the handle no longer resolves).
  Instance& door = StartInteraction(5324);
  FreeInstanceSlot(door.handle.slotIndex);
  rig.clock.playMs = kNow;
  InteractExit(rig.sc);
  ExpectEnded();
  EXPECT_TRUE(services.calls.empty()) << "no object: no listeners, no weapon";
}

TEST_F(InteractExitTest, OnTheHostTheObjectHearsSheLeftAndHerMasterNetPlayerDropsItsIndex) {
  test::SessionNetwork host;
  ScopedService<PlayerNetwork> useHost(PlayerNetworkSlot(), host);
  services.IdleMaster();
  Instance& door = StartInteraction(5326);
  InteractExit(rig.sc);
  ExpectEnded();
  EXPECT_EQ(services.calls, (std::vector<std::string>{"clear index", "left 5326 entry 7", "listeners 5326 entry"}));
  EXPECT_EQ(FindInteractComponent(&door)->currentUser, (InstanceHandle{0, 0}));
  // A network player that is not an idle master keeps its index; a stale object is not told.
  services.calls.clear();
  services.net.pendingOperation = true;
  Instance& gone = StartInteraction(5327);
  FreeInstanceSlot(gone.handle.slotIndex);
  InteractExit(rig.sc);
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(InteractExitTest, WithANetworkInventoryOnlyHerMasterPeerAddsThePickUp) {
  InventoryComponent* inventory = MakeInventory();
  services.netInventory = true;
  StartPickUp();
  InteractExit(rig.sc);
  EXPECT_EQ(services.calls.front(), "net add 5322");
  EXPECT_EQ(inventory->SlotCount(), 0u) << "the network inventory adds it, not the local one";

  // A replica of her (her network object is not mastered here) adds nothing anywhere.
  services.calls.clear();
  StartInteraction(5328);
  rig.MakeItem(*GetInstance(record->object), 4);
  CreatePortableComponent(*GetInstance(record->object), nullptr);
  rig.hero->netHandle = 0x5320;
  InteractExit(rig.sc);
  rig.hero->netHandle = 0;
  EXPECT_EQ(services.calls, (std::vector<std::string>{"listeners 5328 entry"}));
  EXPECT_EQ(inventory->SlotCount(), 0u);
  RemoveInventoryComponent(*rig.hero);
  rig.player->inventory = nullptr;
}

TEST_F(InteractExitTest, HerInteractionProxyBitIsResetByTheEntryOrAlwaysWithoutAnObject) {
  constexpr uint32_t kBit = 1u << 9;
  ConstructProxyComponentArray();
  ProxyComponent* proxy = ProxyComponentArray().Add(rig.hero->handle.slotIndex, rig.hero->handle.uniqueId);
  ASSERT_NE(proxy, nullptr);
  struct Case {
    bool objectLives;
    uint32_t entryMode;  ///< the entry's proxy mask mode; 0: its proxy flag is clear
    uint32_t after;
  };
  const Case cases[] = {{true, 0, kBit}, {true, 1, 0}, {true, 2, 0}, {false, 0, 0}};
  uint32_t id = 5320;
  for (const Case& c : cases) {
    StartInteraction(id++);
    entry.alignmentMode = c.entryMode;
    if (!c.objectLives) record->object.uniqueId ^= 0x40000;  // a handle that no longer resolves
    proxy->mask = kBit;
    InteractExit(rig.sc);
    EXPECT_EQ(proxy->mask, c.after) << "object " << c.objectLives << " mode " << c.entryMode;
  }
  ProxyComponentArray().Reset();
}

TEST_F(InteractExitTest, AnObjectThatHeldHerLetsGoOnlyWithAHoldDeadline) {
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  HierarchyComponent* links = HierarchyComponent::Create(*rig.hero);
  ASSERT_NE(links, nullptr);
  for (uint32_t holdDeadline : {0u, kNow - 100}) {
    Instance& seat = StartInteraction(holdDeadline == 0 ? 5320 : 5321);
    record->holdDeadline = holdDeadline;
    HierarchyComponent* seatLinks = HierarchyComponent::Create(seat);
    ASSERT_NE(seatLinks, nullptr);
    links->AttachTo(&seat, kSegmentBone, 0, kSegmentBone, 0);
    ASSERT_EQ(links->parent, &seat);
    InteractExit(rig.sc);
    EXPECT_EQ(links->parent == &seat, holdDeadline == 0) << "hold deadline " << holdDeadline;
    links->Detach();
  }
  HierarchyComponentTable().Construct("HierarchyComponentArray");
}

}  // namespace interact_exit_test
