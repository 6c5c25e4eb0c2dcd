#include "game/player/senses/PlayerSenseStamp.h"

#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/senses/PlayerSenses.h"

namespace zyn {

void PlayerSenseStamp::TakeSenseTarget(float seconds, int32_t index) {
  constexpr float kMsPerSecond = 1000.0f;
  Instance* current = senses_->GetSenseTarget(index);
  if (current == nullptr) return;
  target = current->handle;
  // The clock wraps, so the sum wraps with it; a negative duration marks a time past.
  const int32_t offsetMs = TruncateSaturated(seconds * kMsPerSecond);
  timeMs = GetShellNeighbour().GameClockMs() + static_cast<uint32_t>(offsetMs);
}

}  // namespace zyn
