/*
 * Turns the word held by a controller entry into a record pointer after two filters: the value
 * must not be of a scalar kind, and the full span must lie in the owner's section. A refusal gives
 * null.
 */
#include "game/player/activities/EntryRecord.h"

#include "engine/core/Ptr32.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace entry_record {
// Scalar types hold a number, not the address of a record.
bool IsScalar(uint16_t type) {
  switch (type) {
    case StateControlValue::kNone:
    case StateControlValue::kBool:
    case StateControlValue::kFloat:
    case StateControlValue::kFloatAlt:
    case StateControlValue::kInt:
    case StateControlValue::kIntAlt: return true;
    // A type not listed above is taken as an address, so a new number kind belongs in the list.
    default: return false;
  }
}
}  // namespace entry_record

const void* EntryRecord(const StateControl* ctx, int16_t id, uint32_t size) {
  const StateControlValue* value = ctx->Entry(id).value;
  if (value == nullptr || entry_record::IsScalar(value->type)) return nullptr;
  const uint8_t* record = Ptr32<const uint8_t>::FromWord(value->payload).Get();
  if (record == nullptr || !ctx->Data().Section().Holds(record, 1, size)) return nullptr;
  return record;
}

}  // namespace zyn
