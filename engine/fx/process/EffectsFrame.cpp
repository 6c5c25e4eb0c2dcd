#include "engine/fx/process/EffectsFrame.h"

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EffectAnchor.h"

namespace zyn {

void BeginEffectsFrame(const Instance* follow) {
  ClearEffectsViews();
  GetEmitterCommandQueue().Reset();
  MoveEffectAnchor(follow);
}

}  // namespace zyn
