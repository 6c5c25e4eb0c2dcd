#include "engine/world/WorldLayer.h"

#include <cstdio>
#include <cstring>

#include "engine/world/StreamUnit.h"

namespace zyn {

namespace {
WorldLayer g_leastWorld;
WorldLayer* g_world = &g_leastWorld;
RunnableHolder g_runnableHolderStorage;
RunnableHolder* g_runnableHolder = nullptr;
}  // namespace

void WorldLayer::PushStartPointName(const char* name) {
  if (startPointName[0] != '\0') std::memcpy(previousStartPointName, startPointName, kStartPointNameSize);
  std::snprintf(startPointName, kStartPointNameSize, "%s", name);
}

void WorldLayer::ResetAndUnloadUnit(StreamUnit& unit) { unit = StreamUnit{}; }

WorldLayer& GetWorldLayer() { return *g_world; }
void SetWorldLayer(WorldLayer* layer) { g_world = layer != nullptr ? layer : &g_leastWorld; }

RunnableHolder* GetRunnableHolder() { return g_runnableHolder; }
void CreateRunnableHolder() { g_runnableHolder = &g_runnableHolderStorage; }

}  // namespace zyn
