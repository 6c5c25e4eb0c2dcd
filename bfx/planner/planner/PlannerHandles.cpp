/*
 * Wraps planner areas and newly made objects in the handles that callers keep.
 */
#include "bfx/planner/planner/PlannerHandles.h"

#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/system/MiddlewareLock.h"

namespace bfx {

void MakeAreaHandle(AreaHandle* out, Space* space, Area* area) {
  *out = AreaHandle::To(area, GetPlanner(space));
}

void MakeResourceHandle(ResourceHandle* out, HandleTargetBase* object) {
  const MiddlewareLock lock;
  HandleBlock* block = HandleBlock::Create(HandleBlock::kOwning);
  block->Bind(object);
  // This is the reference that Adopt takes over; it keeps the block alive until `out` holds its
  // own.
  block->AddRef();
  *out = ResourceHandle::Adopt(block);  // the copy adds its reference as the adopted one goes
}

}  // namespace bfx
