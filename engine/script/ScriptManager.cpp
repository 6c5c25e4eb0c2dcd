#include "engine/script/ScriptManager.h"

namespace zyn {

namespace {
ScriptManager* g_scriptManager = nullptr;
GarbageCollector* g_garbageCollector = nullptr;
}  // namespace

void ScriptManager::Create() {
  static ScriptManager manager;
  if (g_scriptManager == nullptr) g_scriptManager = &manager;
}

void GarbageCollector::Create() {
  static GarbageCollector collector;
  if (g_garbageCollector == nullptr) g_garbageCollector = &collector;
}

ScriptManager* GetScriptManager() { return g_scriptManager; }
void SetScriptManager(ScriptManager* manager) { g_scriptManager = manager; }
GarbageCollector* GetGarbageCollector() { return g_garbageCollector; }
void SetGarbageCollector(GarbageCollector* collector) { g_garbageCollector = collector; }

}  // namespace zyn
