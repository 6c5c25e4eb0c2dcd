/*
 * Turns raw save bytes into a record whose two counts can bound loops over its fixed arrays.
 * ReadSavedInventory tests the length, copies, then leaves the verdict to CheckSavedInventory.
 */
#include "game/components/inventory/SavedInventoryData.h"

#include <cstring>

#include "engine/core/log/Log.h"

namespace zyn {

bool CheckSavedInventory(const SavedInventoryRecord& record, uint32_t ownerObjectId) {
  // The count is signed, so negatives need their own test: 0 and 50 pass, -1 and 51 do not.
  if (record.slotCount < 0 || record.slotCount > kSavedInventorySlots) {
    Log("Saved inventory of object %u refused: %d slots (at most %d)", ownerObjectId, record.slotCount,
        kSavedInventorySlots);
    return false;
  }
  if (record.ammoCount < 0 || record.ammoCount > kSavedInventoryAmmo) {
    Log("Saved inventory of object %u refused: %d ammunition entries (at most %d)", ownerObjectId,
        record.ammoCount, kSavedInventoryAmmo);
    return false;
  }
  return true;
}

bool ReadSavedInventory(const void* bytes, size_t size, uint32_t ownerObjectId, SavedInventoryRecord* record) {
  if (bytes == nullptr || size < sizeof(SavedInventoryRecord)) {
    Log("Saved inventory of object %u refused: %zu bytes, the record needs %zu", ownerObjectId, size,
        sizeof(SavedInventoryRecord));
    return false;
  }
  // The copy precedes the count checks, so after a false answer the caller's record may hold
  // refused values.
  memcpy(record, bytes, sizeof(SavedInventoryRecord));
  return CheckSavedInventory(*record, ownerObjectId);
}

}  // namespace zyn
