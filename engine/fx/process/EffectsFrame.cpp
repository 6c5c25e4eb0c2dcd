/*
 * Clears the effect state left from the last frame, then moves the effect anchor to the instance
 * being followed.
 */
#include "engine/fx/process/EffectsFrame.h"

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EffectAnchor.h"
#include "engine/instance/events/InstanceEffectsFrame.h"

namespace zyn {

void BeginEffectsFrame(const Instance* follow) {
  ResetInstanceEffectsFrame();
  ClearEffectsViews();
  GetEmitterCommandQueue().Reset();
  MoveEffectAnchor(follow);
}

}  // namespace zyn
