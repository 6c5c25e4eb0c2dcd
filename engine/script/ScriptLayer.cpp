#include "engine/script/ScriptLayer.h"

namespace zyn {

namespace {
ScriptLayer g_leastScriptLayer;
ScriptLayer* g_scriptLayer = &g_leastScriptLayer;
}  // namespace

ScriptLayer& GetScriptLayer() { return *g_scriptLayer; }
void SetScriptLayer(ScriptLayer* layer) { g_scriptLayer = layer != nullptr ? layer : &g_leastScriptLayer; }

}  // namespace zyn
