/*
 * Owns the storage of all inventories and carried-item members and gives each instance its
 * component by create, find and remove calls. Both arrays live in one object built on first use,
 * which fixes their order of destruction. The member array carries an updater that runs each
 * member's per-frame step; the inventories have none set here. The weapon access service slot is
 * also kept here, starting on an implementation without weapons.
 */
#include "game/components/inventory/InventoryArrays.h"

#include "engine/instance/Instance.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/ItemWeaponAccess.h"

namespace zyn {

namespace inventory_arrays {

// The per-frame walk of the members.
class MemberUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase& array, uint16_t slot, ComponentPass pass, float, void*) override {
    // The updater is called for other passes too; without this test a member would be stepped more
    // than once a frame.
    if (pass != ComponentPass::kUpdate) return;
    UpdateInventoryMember(*static_cast<InventoryMemberComponentStore&>(array).FindUnchecked(slot));
  }
};

// A multi-slot mode of 0 starts the member multi-slot.
constexpr uint32_t kMultiSlotAtStart = 0;

// Both arrays in one object: the inventories (whose removal releases members) go first at exit.
struct Arrays {
  // The array keeps a pointer to the updater, which is declared before it and so outlives it.
  Arrays() { members.updater = &memberUpdater; }
  MemberUpdater memberUpdater;
  InventoryMemberComponentStore members;
  InventoryComponentStore inventories;
};

Arrays& TheArrays() {
  static Arrays arrays;
  return arrays;
}

}  // namespace inventory_arrays

InventoryComponentStore& InventoryComponentArray() { return inventory_arrays::TheArrays().inventories; }

InventoryMemberComponentStore& InventoryMemberComponentArray() { return inventory_arrays::TheArrays().members; }

InventoryComponent* CreateInventoryComponent(Instance& instance, const InventoryData* data) {
  if (data == nullptr) return nullptr;
  InventoryComponent* inventory = AddFor(InventoryComponentArray(), instance);
  // Init can grant starting items at once, so it runs after the component has its place in the
  // array.
  if (inventory != nullptr) inventory->Init(&instance, data);
  return inventory;
}

InventoryMemberComponent* CreateInventoryMemberComponent(Instance& instance, const ItemDefinition* definition) {
  if (definition == nullptr) return nullptr;
  // The first instance tells AddFor whose component this is; the second goes to the new member
  // with the definition.
  InventoryMemberComponent* member = AddFor(InventoryMemberComponentArray(), instance, &instance, definition);
  if (member != nullptr) member->multiSlot = definition->multiSlotMode == inventory_arrays::kMultiSlotAtStart ? 1 : 0;
  return member;
}

InventoryComponent* FindInventoryComponent(const Instance* instance) {
  return FindFor(InventoryComponentArray(), instance);
}

InventoryMemberComponent* FindInventoryMemberComponent(const Instance* instance) {
  return FindFor(InventoryMemberComponentArray(), instance);
}

// The inventory's destructor runs Reset, so its held items are released in kill mode.
void RemoveInventoryComponent(const Instance& instance) { RemoveFor(InventoryComponentArray(), instance); }

void RemoveInventoryMemberComponent(const Instance& instance) { RemoveFor(InventoryMemberComponentArray(), instance); }

ServiceSlot<ItemWeaponAccess>& ItemWeaponAccessSlot() {
  static NoItemWeapons least;
  static ServiceSlot<ItemWeaponAccess> slot(least);
  return slot;
}

}  // namespace zyn
