/*
 * Numbers spaces from 0 upward, keeps them in creation order and deletes them newest first.
 */
#include "bfx/runtime/system/World.h"

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Space.h"

namespace bfx {

World::World() : spaces(kCategorySystem) {}

World::~World() {
  // Done by hand because members are destroyed after this body, when the default space would
  // already be gone.
  defaultSpaceHandle.Reset();
  for (int32_t i = spaces.Count(); i-- > 0;) delete spaces[i];
}

Space* World::CreateSpace(const ModuleRegistry& modules) {
  Space* space = new (kCategorySystem) Space(nextSpaceId++, modules);
  spaces.Push(space);
  return space;
}

}  // namespace bfx
