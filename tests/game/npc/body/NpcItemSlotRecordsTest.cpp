// The NPC's item slots: filled and emptied by instance, each change marked on the replicated
// object only where this station masters it, and the slots' replicated handles.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Fills, empties and reads an NPC's item slots directly on its component. SetItemSlot and
// ClearItemSlot change the slots, while GetItemInstance, ItemNetHandle and ItemFlag derive their
// answers from them. The fake network counts in fullUpdates how often a change was marked for
// sending, which happens only while its masters field is set.
constexpr uint32_t kBowNetHandle = 0x4401;

TEST(NpcItemSlotRecordsTest, SlotsTakeAndDropItemsAndMarkTheMasteredObject) {
  NpcWorld world;
  StepLog log;
  StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  zyn::Instance& bow = world.AddInstance(20, {0, 0, 0, 0});
  bow.netHandle = kBowNetHandle;

  npc->SetItemSlot(0, &bow);
  EXPECT_EQ(npc->GetItemInstance(0), &bow);
  EXPECT_EQ(network.fullUpdates, 0) << "not the master: nothing to send";
  EXPECT_EQ(npc->ItemNetHandle(0), kBowNetHandle);
  EXPECT_EQ(npc->ItemNetHandle(1), 0u) << "an empty slot";
  EXPECT_EQ(npc->ItemNetHandle(7), 0u) << "no such slot";

  network.masters = true;
  // The same bow now sits in slots 0 and 2, which prepares the clearing by instance below.
  npc->SetItemSlot(2, &bow);
  EXPECT_EQ(network.fullUpdates, 1);
  npc->SetItemSlot(3, &bow);
  EXPECT_EQ(network.fullUpdates, 1) << "a slot outside 0-2 holds nothing";

  // Clears by item and not by index: both slots holding the bow are emptied, which takes the count
  // from 1 to 3.
  npc->ClearItemSlot(bow);
  EXPECT_EQ(npc->GetItemInstance(0), nullptr);
  EXPECT_EQ(npc->GetItemInstance(2), nullptr);
  EXPECT_EQ(network.fullUpdates, 3) << "each emptied slot is marked";
  npc->ClearItemSlot(bow);
  EXPECT_EQ(network.fullUpdates, 3) << "nothing held: nothing marked";

  // Null is a valid item and means an empty slot.
  npc->SetItemSlot(1, nullptr);
  EXPECT_EQ(npc->GetItemInstance(1), nullptr);
}

TEST(NpcItemSlotRecordsTest, TheItemFlagIsTheFirstFlagByteOfTheWeaponsInventoryDefinition) {
  NpcWorld world;
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->ItemFlag(), 0) << "an empty slot 0";
  zyn::Instance& bow = world.AddInstance(20, {0, 0, 0, 0});
  npc->SetItemSlot(0, &bow);
  EXPECT_EQ(npc->ItemFlag(), 0) << "an item that is no inventory member";
  zyn::ItemDefinition definition = {};
  // A value with several bits set shows that the whole byte is returned and not just whether it is
  // nonzero.
  definition.flagByte = 0x5A;
  ASSERT_NE(zyn::CreateInventoryMemberComponent(bow, &definition), nullptr);
  EXPECT_EQ(npc->ItemFlag(), 0x5A);
  npc->SetItemSlot(0, nullptr);
  // The bow keeps its flagged definition, so the zero that follows is due to the slot alone.
  npc->SetItemSlot(1, &bow);
  EXPECT_EQ(npc->ItemFlag(), 0) << "only slot 0 is read";
  // The component was given the address of the local definition, so it is removed before that goes
  // out of scope.
  zyn::RemoveInventoryMemberComponent(bow);
}

}  // namespace
}  // namespace test
