#include "engine/world/WorldLayer.h"

#include <cstdio>
#include <cstring>

#include "engine/core/statics/Replaceable.h"
#include "engine/instance/ObjectList.h"
#include "engine/instance/ObjectTable.h"
#include "engine/world/StreamUnit.h"

namespace zyn {

namespace {
Replaceable<WorldLayer> g_world;
RunnableHolder g_runnableHolderStorage;
RunnableHolder* g_runnableHolder = nullptr;
}  // namespace

void WorldLayer::PushStartPointName(const char* name) {
  if (startPointName[0] != '\0') std::memcpy(previousStartPointName, startPointName, kStartPointNameSize);
  std::snprintf(startPointName, kStartPointNameSize, "%s", name);
}

void WorldLayer::ResetAndUnloadUnit(StreamUnit& unit) { unit = StreamUnit{}; }

bool WorldLayer::PumpResourceLoading() { return zyn::PumpResourceLoading(); }

void WorldLayer::LoadObjListFile(bool clear) {
  if (IsUnitNameListLoaded()) return;
  if (clear) ResetStreamUnits();
  ReadObjectList();
  LoadUnitNameList();
}

uint32_t WorldLayer::FindObjectIDByName(const char* name) const { return zyn::FindObjectIDByName(name); }

WorldLayer& GetWorldLayer() { return g_world.Get(); }
void SetWorldLayer(WorldLayer* layer) { g_world.Set(layer); }

RunnableHolder* GetRunnableHolder() { return g_runnableHolder; }
void CreateRunnableHolder() { g_runnableHolder = &g_runnableHolderStorage; }

}  // namespace zyn
