/*
 * Advances an instance's family state by one frame: timers first, then at most one of two light
 * jobs, then the optional second timer. The layered animation steps last, even for an instance
 * without a family state.
 */
#include "game/physics/families/FamilySharedProcess.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/LightFade.h"

namespace zyn {

void FamilySharedProcess(Instance& instance) {
  FamilyGameParts& parts = FamilyGamePartsSlot().Get();
  if (FamilyState* state = FindFamilyState(&instance)) {
    const float frameTime = GetFrameTimeScale().Get();
    parts.StepStateTimers(instance, frameTime);
    // A fade takes precedence: while its flag is set, the light operation waits.
    if ((state->stateFlags & LightFadeFlags::kFading) != 0) {
      FadeDynamicLight(instance, frameTime);
    } else if ((state->stateFlags & SharedProcessFlags::kLightOperation) != 0) {
      const uintptr_t light = Instance::Query(&instance, kQueryLight);
      // With no light to work on, the flag stays set and the operation is tried again next time.
      if (light != 0 && parts.RunLightOperation(instance, light, kFullLightValue, kFullLightValue)) {
        state->stateFlags &= ~SharedProcessFlags::kLightOperation;
      }
    }
    if ((state->stateFlags & SharedProcessFlags::kSecondTimer) != 0) parts.StepSecondTimer(instance);
  }
  parts.StepLayeredAnimation(instance);
}

}  // namespace zyn
