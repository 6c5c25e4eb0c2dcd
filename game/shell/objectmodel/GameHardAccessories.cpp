/*
 * Connects the hard-accessory component array to the animation's accessory sets through one
 * forwarding object in the services slot.
 */
#include "game/shell/objectmodel/GameHardAccessories.h"

#include "engine/anim/layered/bones/HardAccessorySet.h"
#include "game/physics/cloth/HardAccessoryComponentArray.h"

namespace zyn {

namespace {

class AccessorySets final : public HardAccessoryServices {
 public:
  // The set travels as an untyped pointer: what SetUp returns is what Update and Destroy expect
  // back.
  void* SetUp(Instance& owner, const void* definition) override { return SetUpHardAccessorySet(owner, definition); }
  void Update(void* accessory, float dt) override { UpdateHardAccessorySet(accessory, dt); }
  void Destroy(void* accessory) override { DestroyHardAccessorySet(accessory); }
};

}  // namespace

void InstallGameHardAccessories() {
  static AccessorySets sets;
  HardAccessoryServicesSlot().Install(sets);
}

}  // namespace zyn
