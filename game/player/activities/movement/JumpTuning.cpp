#include "game/player/activities/movement/JumpTuning.h"

#include "game/player/activities/EntryRecord.h"

namespace zyn {

namespace jump_tuning {
constexpr int16_t kEntryJumpTuning = 103;
}  // namespace jump_tuning

const JumpTuning* JumpTuningOf(const StateControl* ctx) {
  return EntryRecordOf<JumpTuning>(ctx, jump_tuning::kEntryJumpTuning);
}

}  // namespace zyn
