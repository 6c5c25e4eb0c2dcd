#pragma once
// A character and carried items for one fuzz input: an empty instance array and inventory
// arrays, instances with object data of their own, emptied again when the input is done. No
// object is resident and loads are only counted, so the grants of starting items, kits and
// restored slots wait until the inventory goes.
//
//   fuzz::InventoryFuzzWorld world;
//   zyn::InventoryComponent* inventory = world.Character(data);
//   zyn::Instance& item = world.Item(2, objectId, definition);

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryGrants.h"
#include "tests/support/InstanceFixtures.h"

namespace fuzz {

/// Objects of which none is resident; load requests are counted.
class NoGrantObjects final : public zyn::InventoryGrantObjects {
 public:
  uint32_t requests = 0;
  const zyn::ObjectData* LoadedObject(uint32_t) override { return nullptr; }
  void HoldLoaded(uint32_t) override {}
  bool RequestLoad(uint32_t) override {
    ++requests;
    return true;
  }
  zyn::Instance* BirthAttached(zyn::Instance&, const zyn::ObjectData&) override { return nullptr; }
  uint32_t FindObjectIdByName(const char*) override { return 0; }
};

class InventoryFuzzWorld {
 public:
  InventoryFuzzWorld() { EmptyArrays(); }
  ~InventoryFuzzWorld() {
    EmptyArrays();
    for (zyn::Instance* instance : made_) zyn::ForgetInstanceRemoval(*instance);
  }
  InventoryFuzzWorld(const InventoryFuzzWorld&) = delete;
  InventoryFuzzWorld& operator=(const InventoryFuzzWorld&) = delete;

  /// Load requests the grants made.
  uint32_t LoadRequests() const { return objects_.requests; }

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

  NoGrantObjects objects_;
  zyn::ScopedService<zyn::InventoryGrantObjects> useObjects_{zyn::InventoryGrantObjectsSlot(), objects_};
  ::test::InstanceWorld world_;
  zyn::ObjectData ownerObject_;
  std::deque<zyn::ObjectData> itemObjects_;  // instances point at their object data: never moved
  std::vector<zyn::Instance*> made_;
};

}  // namespace fuzz
