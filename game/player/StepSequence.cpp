#include "game/player/StepSequence.h"

namespace zyn {

bool StepSequence::IsStepDone() const { return index >= count || elapsed >= duration; }

void StepSequence::Advance() {
  ++index;
  data = index < count ? steps[index].data : nullptr;
  duration = index < count ? steps[index].duration : 0.0f;
  elapsed = 0.0f;
}

void StepSequence::Start() {
  index = 0;
  elapsed = 0.0f;
  data = count != 0 ? steps[0].data : nullptr;
  duration = count != 0 ? steps[0].duration : 0.0f;
  // A step of no duration is over as it starts.
  while (duration == 0.0f && index < count) Advance();
}

}  // namespace zyn
