#include "game/player/activities/JumpTuning.h"

#include "engine/core/Ptr32.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace jump_tuning {
constexpr int16_t kEntryJumpTuning = 103;

// Scalar types hold a number, not the address of a record.
bool IsScalar(uint16_t type) {
  switch (type) {
    case StateControlValue::kNone:
    case StateControlValue::kBool:
    case StateControlValue::kFloat:
    case StateControlValue::kFloatAlt:
    case StateControlValue::kInt:
    case StateControlValue::kIntAlt: return true;
    default: return false;
  }
}
}  // namespace jump_tuning

const JumpTuning* JumpTuningOf(const StateControl* ctx) {
  const StateControlValue* value = ctx->Entry(jump_tuning::kEntryJumpTuning).value;
  if (value == nullptr || jump_tuning::IsScalar(value->type)) return nullptr;
  const JumpTuning* record = Ptr32<const JumpTuning>::FromWord(value->payload).Get();
  // Loaded data: the record must lie whole inside the owner's object section.
  if (record == nullptr || !ctx->Data().Section().Holds(record, 1, sizeof(JumpTuning))) return nullptr;
  return record;
}

}  // namespace zyn
