/*
 * Holds a route as counted references to area handle blocks, taken on construction and dropped on
 * destruction. Queries go through the blocks, so they see the areas' present state and not that of
 * the time the path was made.
 */
#include "bfx/planner/paths/AreaHandlePath.h"

#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"

namespace bfx {

AreaHandlePath::AreaHandlePath(const AreaList& areas) : Path(areas), references_(kCategoryPaths) {
  const MiddlewareLock lock;
  if (areas.Count() > 0) references_.Grow(areas.Count());
  for (Area* area : areas) references_.Push(AreaHandleBlock::GetOrCreate(area));
}

AreaHandlePath::~AreaHandlePath() {
  const MiddlewareLock lock;
  for (AreaHandleBlock* block : references_) block->Drop();
}

bool AreaHandlePath::IsValid() const {
  const MiddlewareLock lock;
  for (const AreaHandleBlock* block : references_) {
    if (block->GetArea() == nullptr) return false;
  }
  return true;
}

Area* AreaHandlePath::GetArea(int32_t index) const {
  const MiddlewareLock lock;
  // The index must lie within the list the path was built from. The lock covers this lookup, not
  // the caller's later use of the area.
  return static_cast<Area*>(references_[index]->GetArea());
}

}  // namespace bfx
