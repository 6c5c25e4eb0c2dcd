/*
 * Sets up a player who carries objects and evaluates condition handlers on her. The constructor
 * empties the shared component arrays and gives her the rig's inventory; a test then adds objects,
 * equips them with components built over packed data, and puts one in the first slot, where a zero
 * handle means none. The rig owns that packed data, so the components must not outlive it.
 */
#include "tests/game/player/handlers/CarryFixtures.h"

#include <gtest/gtest.h>

#include "engine/instance/components/PortableComponent.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace test_carry {

namespace carry_fixtures {

void ConstructArrays() {
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  zyn::InventoryComponentArray().Construct("InventoryComponentArray");
  zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
  zyn::PortableComponentArray().Construct("PortableComponentArray");
  zyn::InteractComponentArray().Construct("InteractComponentArray");
}

}  // namespace carry_fixtures

CarryRig::CarryRig(bool animated) : ActivityRig({}, animated), useReads_(zyn::PlayerCarryReadsSlot(), reads) {
  carry_fixtures::ConstructArrays();
  // Instances keep pointers to these elements, so the vector must not reallocate: the reserve
  // covers 16 MakeItem calls for each rig.
  objects_.reserve(16);
  player->inventory = &inventory;
  sc->checkStamp = 1;
}

CarryRig::~CarryRig() {
  // The inventory is a member and is destroyed before the base's player, so she must let go of it
  // here; one that a test put in its place is left alone.
  if (player->inventory == &inventory) player->inventory = nullptr;
  // Empties the arrays while placed_ still holds the data their components were created over.
  carry_fixtures::ConstructArrays();
}

zyn::Instance& CarryRig::Object(uint32_t id) { return p.rig.world.Add(id); }

void CarryRig::Carry(const zyn::Instance* object) {
  inventory.slotReferences[0] = object != nullptr ? object->handle : zyn::InstanceHandle{0, 0};
}

zyn::WeaponComponent* CarryRig::MakeWeapon(zyn::Instance& instance) {
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, packer::WeaponDataContents{});
  // Held by pointer, so earlier layouts stay where they are when the vector grows.
  placed_.push_back(std::make_unique<test::LowPlacedLayout>(layout));
  zyn::WeaponComponent* weapon = zyn::CreateWeaponComponent(instance.handle.slotIndex, instance.handle.uniqueId,
                                                            placed_.back()->As<zyn::WeaponData>(0));
  EXPECT_NE(weapon, nullptr);
  return weapon;
}

void CarryRig::MakeItem(zyn::Instance& instance, int32_t itemKind, uint16_t firstSegment, uint16_t secondSegment) {
  packer::ItemDefinitionContents contents;
  contents.fields.itemKind = itemKind;
  contents.fields.reattachBone = firstSegment;
  contents.fields.secondReattachBone = secondSegment;
  contents.fields.stowed = packer::PlainStateRecord();
  contents.fields.equipped = packer::PlainStateRecord();
  contents.fields.holstered = packer::PlainStateRecord();
  packer::ByteLayout layout;
  packer::AppendItemDefinition(layout, contents);
  placed_.push_back(std::make_unique<test::LowPlacedLayout>(layout));
  // The inventory files an item under its object id.
  zyn::ObjectData& data = objects_.emplace_back();
  data.objectId = instance.uniqueId;
  data.objectType = static_cast<uint16_t>(instance.uniqueId);
  instance.objectData = &data;
  EXPECT_NE(zyn::CreateInventoryMemberComponent(instance, placed_.back()->As<zyn::ItemDefinition>(0)), nullptr);
}

bool CarryRig::Check(zyn::ConditionHandler handler, const zyn::StateControlCondition& cond) {
  // The cache belongs to the condition's entry, so repeated checks of one entry share its edge
  // history.
  return handler(sc, &sc->Entry(cond.HandlerEntry()).cache, &cond);
}

zyn::StateControlCondition Cond(int16_t entry, uint32_t test, bool negate) {
  return test::ConditionRecord(entry, test, negate);
}

}  // namespace test_carry
