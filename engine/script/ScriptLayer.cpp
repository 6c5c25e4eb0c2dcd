#include "engine/script/ScriptLayer.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<ScriptLayer> g_scriptLayer;
}  // namespace

ScriptLayer& GetScriptLayer() { return g_scriptLayer.Get(); }
void SetScriptLayer(ScriptLayer* layer) { g_scriptLayer.Set(layer); }

}  // namespace zyn
