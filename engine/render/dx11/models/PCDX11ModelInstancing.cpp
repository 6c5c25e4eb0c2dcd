/*
 * Forwards the passes' two instancing questions, whether drawables may merge and how many
 * instances come next, to the model merge test and the state manager.
 */
#include "engine/render/dx11/models/PCDX11ModelInstancing.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/models/PCDX11ModelDrawable.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"

namespace zyn {

// Both casts are unchecked, so only model drawables may be passed.
bool PCDX11ModelInstancing::CanInstanceTogether(uint32_t functionSet, const InstancedRenderDrawable& last,
                                                const InstancedRenderDrawable& next) const {
  return CanMergeModelDrawables(functionSet, static_cast<const PCDX11ModelDrawable*>(&last),
                                static_cast<const PCDX11ModelDrawable*>(&next));
}

// A count of 0 is ignored, leaving the earlier count in force.
void PCDX11ModelInstancing::SetInstanceCount(uint32_t count) {
  PCDX11StateManager* states = manager_->GetStateManager();
  if (states != nullptr && count > 0) states->SetInstanceCount(static_cast<int32_t>(count));
}

}  // namespace zyn
