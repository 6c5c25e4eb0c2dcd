/*
 * Both function statics are built on the first call, the fallback first because the slot's
 * constructor takes it.
 */
#include "engine/script/types/ScriptOwnerKinds.h"

namespace zyn {

ServiceSlot<ScriptOwnerKinds>& ScriptOwnerKindsSlot() {
  static LeastScriptOwnerKinds least;
  static ServiceSlot<ScriptOwnerKinds> slot(least);
  return slot;
}

ScriptOwnerKinds& GetScriptOwnerKinds() { return ScriptOwnerKindsSlot().Get(); }

}  // namespace zyn
