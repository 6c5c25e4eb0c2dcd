#pragma once
// The inventory as a save keeps it: the slots' object ids with their weapons' clip values, the
// selected slot, the ammunition counts and the activation listener. The record is read from a
// save, so its counts are checked before the restore walks them.
//
//   zyn::SavedInventoryRecord record = ...;            // as read from the save
//   if (!zyn::CheckSavedInventory(record, objectId)) return;   // refused and logged
//   for (int32_t i = 0; i < record.slotCount; ++i) ... record.objectIds[i] ...

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Slots and ammunition entries the record holds; an inventory must not hold more.
inline constexpr int32_t kSavedInventorySlots = 50;
inline constexpr int32_t kSavedInventoryAmmo = 64;

struct SavedAmmoEntry {
  uint32_t key;
  uint16_t count;
  uint16_t unused;
};
static_assert(sizeof(SavedAmmoEntry) == 8);

struct SavedInventoryRecord {
  uint32_t callerWords[6];                  ///< +0 kept by the caller
  int32_t slotCount;                        ///< +24
  uint32_t selectedKey;                     ///< +28
  uint32_t objectIds[kSavedInventorySlots];     ///< +32
  int32_t weaponValues[kSavedInventorySlots];   ///< +232 the slots' weapon clip counts
  int32_t ammoCount;                            ///< +432
  SavedAmmoEntry ammo[kSavedInventoryAmmo];     ///< +436
  uint32_t activationListener;              ///< +948 the listener's word; 0 none (never an address)
};
static_assert(sizeof(SavedInventoryRecord) == 952);
static_assert(offsetof(SavedInventoryRecord, slotCount) == 24 && offsetof(SavedInventoryRecord, objectIds) == 32 &&
              offsetof(SavedInventoryRecord, weaponValues) == 232 && offsetof(SavedInventoryRecord, ammoCount) == 432 &&
              offsetof(SavedInventoryRecord, ammo) == 436 && offsetof(SavedInventoryRecord, activationListener) == 948);

/// True when the record's slot count lies in 0..kSavedInventorySlots and its ammunition count
/// in 0..kSavedInventoryAmmo; otherwise the load is refused and logged, naming the owner's
/// object id.
bool CheckSavedInventory(const SavedInventoryRecord& record, uint32_t ownerObjectId);

/// Reads a record from `size` bytes of a save into `record` and checks it: false (logged) when
/// the bytes are too few for the record or CheckSavedInventory refuses it.
bool ReadSavedInventory(const void* bytes, size_t size, uint32_t ownerObjectId, SavedInventoryRecord* record);

}  // namespace zyn
