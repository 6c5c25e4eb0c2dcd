/*
 * Advances a portable object's animation, delivers its finished notice, refreshes navigation where
 * the family data asks for it, and ends with the shared family steps.
 */
#include "game/physics/families/thrown/PortableFamily.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/FamilySharedProcess.h"

namespace zyn {

namespace {

bool KeepsNavigationRecord(const Instance& instance) {
  // Without family data there is no byte to read, and the object counts as keeping no navigation
  // record.
  if (instance.objectRecord == nullptr) return false;
  return static_cast<const uint8_t*>(instance.objectRecord)[kPortableNavigationByte] != 0;
}

}  // namespace

void PortableFamilyProcess(Instance& instance) {
  FamilyGameParts& parts = FamilyGamePartsSlot().Get();
  const bool animates =
      instance.objectData == nullptr || (instance.objectData->flagWord & PortableFlags::kNoHostAnimation) == 0;
  if (animates) {
    FamilyState* state = FindFamilyState(&instance);
    // This copy is taken before the step, so a done bit raised in the state during it is reported
    // on the next call.
    const uint32_t flags = state != nullptr ? state->stateFlags : 0;
    if ((flags & PortableFlags::kAnimationHeld) == 0) parts.StepInstanceAnimation(instance, GetFrameTimeScale().Get());
    if ((flags & PortableFlags::kAnimationDone) != 0) {
      Instance::SendMessage(&instance, kEventAnimationDone, nullptr);
      // Clearing the bit makes the notice a single one; state is not null here, since without it
      // flags would be 0.
      state->stateFlags &= ~PortableFlags::kAnimationDone;
    }
  }
  if (KeepsNavigationRecord(instance)) parts.UpdateNavigation(instance);
  FamilySharedProcess(instance);
}

}  // namespace zyn
