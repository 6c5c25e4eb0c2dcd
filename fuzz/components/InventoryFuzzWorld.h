#pragma once
// A character and carried items for one fuzz input: an empty instance array and inventory
// arrays, instances with object data of their own, emptied again when the input is done.
//
//   fuzz::InventoryFuzzWorld world;
//   zyn::InventoryComponent* inventory = world.Character(data);
//   zyn::Instance& item = world.Item(2, objectId, definition);

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/inventory/InventoryArrays.h"
#include "tests/support/InstanceFixtures.h"

namespace fuzz {

class InventoryFuzzWorld {
 public:
  InventoryFuzzWorld() { EmptyArrays(); }
  ~InventoryFuzzWorld() {
    EmptyArrays();
    for (zyn::Instance* instance : made_) zyn::ForgetInstanceRemoval(*instance);
  }
  InventoryFuzzWorld(const InventoryFuzzWorld&) = delete;
  InventoryFuzzWorld& operator=(const InventoryFuzzWorld&) = delete;

  /// A character (with capabilities) whose inventory has the data; null when refused.
  zyn::InventoryComponent* Character(const zyn::InventoryData* data) {
    zyn::Instance& owner = Make(1, ownerObject_);
    zyn::CreateCapabilitiesComponent(owner, nullptr);
    return zyn::CreateInventoryComponent(owner, data);
  }
  /// An item of the object (its id and type) with a member of the definition.
  zyn::Instance& Item(uint32_t uniqueId, uint32_t objectId, const zyn::ItemDefinition* definition) {
    itemObjects_.push_back(zyn::ObjectData{});
    itemObjects_.back().objectId = objectId;
    itemObjects_.back().objectType = static_cast<uint16_t>(objectId);
    zyn::Instance& item = Make(uniqueId, itemObjects_.back());
    zyn::CreateInventoryMemberComponent(item, definition);
    return item;
  }

 private:
  static void EmptyArrays() {
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
  }
  zyn::Instance& Make(uint32_t uniqueId, const zyn::ObjectData& object) {
    zyn::Instance& instance = world_.Add(uniqueId);
    instance.objectData = &object;
    made_.push_back(&instance);
    return instance;
  }

  ::test::InstanceWorld world_;
  zyn::ObjectData ownerObject_;
  std::deque<zyn::ObjectData> itemObjects_;  // instances point at their object data: never moved
  std::vector<zyn::Instance*> made_;
};

}  // namespace fuzz
