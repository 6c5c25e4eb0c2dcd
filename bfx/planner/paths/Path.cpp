/*
 * Builds a path by copying a list of area references into storage it owns.
 */
#include "bfx/planner/paths/Path.h"

#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

Path::Path(const AreaList& areas) : areas_(kCategoryPlanner) {
  if (areas.Count() > 0) areas_.Grow(areas.Count());
  for (Area* area : areas) areas_.Push(area);
}

}  // namespace bfx
