/*
 * Keeps the world's weapons in one static sparse array and ties them to the component pass and to
 * the default query and message routines. Lookups take a slot index together with the unique id of
 * its owner. Creation takes an element and then runs Init, while removal runs Deinit and then
 * gives the element back.
 */
#include "game/components/weapons/WeaponComponentArray.h"

#include "game/components/weapons/WeaponEffectParts.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/DefaultDispatchers.h"

namespace zyn {

namespace {

class WeaponUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    WeaponComponentStore& array = WeaponComponentArray();
    // The pass supplies only a slot, so the owner's id is read back from the array to give Find
    // its second key.
    if (WeaponComponent* weapon = array.Find(slot, array.OwnerOf(slot))) weapon->Update();
  }
};

}  // namespace

WeaponComponentStore& WeaponComponentArray() {
  // Declared before the array, so it is constructed first and destroyed last, and the pointer the
  // array keeps to it stays valid.
  static WeaponUpdater updater;
  static WeaponComponentStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}

WeaponComponent* FindWeaponComponent(const Instance* instance) {
  return instance != nullptr ? WeaponComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId)
                             : nullptr;
}

WeaponComponent* CreateWeaponComponent(uint32_t slotIndex, uint32_t uniqueId, const WeaponData* data) {
  Instance* instance = GetInstance(InstanceHandle{slotIndex, uniqueId});
  // Tested before Add, so a refused call takes no element.
  if (data == nullptr || instance == nullptr) return nullptr;
  WeaponComponent* weapon = WeaponComponentArray().Add(slotIndex, uniqueId);
  if (weapon != nullptr) weapon->Init(data, instance);
  return weapon;
}

void RemoveWeaponComponent(uint32_t slotIndex, uint32_t uniqueId) {
  WeaponComponentStore& array = WeaponComponentArray();
  WeaponComponent* weapon = array.Find(slotIndex, uniqueId);
  if (weapon == nullptr) return;
  // Deinit runs while the weapon still holds its element. Remove takes no id, so the Find above is
  // what confirms that this instance owns the slot.
  weapon->Deinit();
  array.Remove(slotIndex);
}

void InstallWeaponRoutines() {
  SetDefaultQueryRoutine(DefaultQuerySlot::kWeapon, [](Instance* instance, uint32_t queryId) -> uintptr_t {
    WeaponComponent* weapon = FindWeaponComponent(instance);
    return weapon != nullptr ? weapon->Query(queryId) : 0;
  });
  SetDefaultMessageRoutine(DefaultMessageSlot::kWeapon, [](Instance* instance, uint32_t messageId, const void* data) {
    if (WeaponComponent* weapon = FindWeaponComponent(instance)) weapon->DispatchMessage(messageId, data);
  });
  InstallWeaponItemAccess();
  InstallWeaponEffectParts();
}

void UpdateAllWeapons() { RunComponentPass(&WeaponComponentArray(), ComponentPass::kUpdate); }

void UpdateWeaponComponents() {
  // Both bits are required, hence the comparison with the whole mask: a weapon with kCarryAimed
  // alone gives a non-zero result but is skipped.
  constexpr uint16_t kStepping = kCarryAimed | kCarryAimStep;
  WeaponComponentStore& weapons = WeaponComponentArray();
  for (uint16_t slot = weapons.FirstUsedSlot(); slot != kNoLink; slot = weapons.NextUsedSlot(slot)) {
    WeaponComponent* weapon = weapons.Find(slot, weapons.OwnerOf(slot));
    if (weapon != nullptr && (weapon->carryFlags & kStepping) == kStepping) weapon->FrameStep(nullptr);
  }
}

}  // namespace zyn
