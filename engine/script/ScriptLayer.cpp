/*
 * Function-local statics build the least layer on first use, before the slot that refers to it.
 */
#include "engine/script/ScriptLayer.h"

#include "engine/script/LeastScriptLayer.h"

namespace zyn {

ServiceSlot<ScriptLayer>& ScriptLayerSlot() {
  static LeastScriptLayer least;
  static ServiceSlot<ScriptLayer> slot(least);
  return slot;
}

ScriptLayer& GetScriptLayer() { return ScriptLayerSlot().Get(); }

}  // namespace zyn
