/*
 * Gives out the world layer in force and a runnable holder kept in static storage.
 */
#include "engine/world/WorldLayer.h"

#include "engine/world/LeastWorldLayer.h"

namespace zyn {

namespace {
RunnableHolder g_runnableHolderStorage;
RunnableHolder* g_runnableHolder = nullptr;
}  // namespace

ServiceSlot<WorldLayer>& WorldLayerSlot() {
  static LeastWorldLayer least;
  static ServiceSlot<WorldLayer> slot(least);
  return slot;
}

WorldLayer& GetWorldLayer() { return WorldLayerSlot().Get(); }

RunnableHolder* GetRunnableHolder() { return g_runnableHolder; }
// Only the pointer is set, so calling this again keeps the holder's contents.
void CreateRunnableHolder() { g_runnableHolder = &g_runnableHolderStorage; }

}  // namespace zyn
