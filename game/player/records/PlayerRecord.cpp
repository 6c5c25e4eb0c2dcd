/*
 * Checks a player record once, at construction, and keeps its address only on success; a refused
 * view keeps the reason and reads zeros.
 */
#include "game/player/records/PlayerRecord.h"

#include "engine/instance/Instance.h"

namespace zyn {

const char* CheckPlayerRecord(const void* record, uint32_t size) {
  if (record == nullptr) return "the player object has no record";
  // The size first: the tag is read only from a record that holds it.
  if (size < kPlayerRecordSize) return "the player record is shorter than its fields";
  if (FamilyOfRecord(record) != PlayerObjectRecord::kFamily) return "the record is not a player record";
  return nullptr;
}

// A null instance or null object data becomes a null record of size 0, which the check refuses.
PlayerRecordView::PlayerRecordView(const Instance* instance)
    : PlayerRecordView(instance != nullptr && instance->objectData != nullptr ? instance->objectData->familyRecord : nullptr,
                       instance != nullptr && instance->objectData != nullptr ? instance->objectData->familyRecordSize : 0) {}

PlayerRecordView::PlayerRecordView(const void* record, uint32_t size) {
  problem_ = CheckPlayerRecord(record, size);
  if (problem_ != nullptr) return;
  bytes_ = static_cast<const uint8_t*>(record);
  // May exceed kPlayerRecordSize: Holds and HoldsText also accept data packed after the fields, up
  // to this size.
  size_ = size;
}

}  // namespace zyn
