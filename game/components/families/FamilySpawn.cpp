/*
 * Births an object for an owner once it is known to be resident and of a thrown family, then
 * zeroes its velocity and acceleration. When its record carries the once-per-owner flag, the
 * owner's older copies are despawned. That comes after the birth has succeeded, so a failed birth
 * leaves the existing copy in place.
 */
#include "game/components/families/FamilySpawn.h"

#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/families/FamilyDespawn.h"
#include "game/components/families/FamilyObjectRecord.h"
#include "game/components/neighbours/HudNeighbour.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

namespace {

constexpr uint32_t kThrownFamilies[] = {21, 48};

// Residency is tested before the record's facts are read, so an object that is not resident is
// refused whatever its family.
bool IsThrownObject(const ObjectRecord* record) {
  if (record == nullptr || record->state != kObjectResident) return false;
  for (const uint32_t family : kThrownFamilies)
    if (IsObjectDataOfObject(&record->facts, family)) return true;
  return false;
}

// Every other live instance of the same object that the same owner made goes.
void DespawnOlderCopies(Instance& born, Instance* owner, ThrownObjectParts& parts) {
  for (Instance& other : UsedInstances()) {
    // Sharing the same object data is what makes two instances copies of one object. The new
    // instance must be skipped or it would remove itself, and a dying one needs no second despawn.
    if (&other == &born || other.objectData != born.objectData || other.IsDying()) continue;
    if (parts.Owner(other) == owner) Despawn(other);
  }
}

}  // namespace

Instance* SpawnFamilyObject(Instance* owner, uint32_t placementWord, uint32_t objectId, const Matrix& placement) {
  if (!IsThrownObject(FindObjectRecord(objectId))) return nullptr;
  Instance* born = GetHudNeighbour().BirthThrownObject(owner, placementWord, objectId, placement);
  if (born == nullptr) return nullptr;
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  parts.SetVelocity(*born, {});
  parts.SetAcceleration(*born, {});
  if ((ReadFamilyObjectRecord(*born).flags & FamilyObjectRecord::kOncePerOwner) != 0)
    DespawnOlderCopies(*born, owner, parts);
  return born;
}

}  // namespace zyn
