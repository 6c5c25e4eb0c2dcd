#pragma once
// The navigation world made by `bfx::Start`: its spaces in creation order and the default
// space, which every call that names no space works in.
//
//   for (bfx::Space* space : bfx::g_system->world->spaces) ...

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Space;

class World : public MemoryObject {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// A new space with the next id, appended to the spaces.
  Space* CreateSpace(const class ModuleRegistry& modules);

  Array<Space*> spaces;
  int32_t nextSpaceId = 0;
  Space* defaultSpace = nullptr;
  /// A counted reference to the default space.
  ResourceHandle defaultSpaceHandle;
};

}  // namespace bfx
