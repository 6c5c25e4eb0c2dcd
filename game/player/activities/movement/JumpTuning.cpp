/*
 * Finds a state's jump tuning record and turns its launch vector to a world heading.
 */
#include "game/player/activities/movement/JumpTuning.h"

#include "game/player/activities/EntryRecord.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace jump_tuning {
constexpr int16_t kEntryJumpTuning = 103;
}  // namespace jump_tuning

Vector3 LaunchAlongHeading(const JumpTuning& jump, float heading) {
  const Vector3 local = {jump.launchX, -jump.launchY, jump.launchZ, 0.0f};
  const float c = Cos(heading), s = Sin(heading);
  // Heading 0 launches along -y; with launchY 5, a quarter turn gives (5, 0).
  return {local.x * c - local.y * s, local.x * s + local.y * c, local.z, 0.0f};
}

const JumpTuning* JumpTuningOf(const StateControl* ctx) {
  return EntryRecordOf<JumpTuning>(ctx, jump_tuning::kEntryJumpTuning);
}

}  // namespace zyn
