/*
 * Keeps one shared service slot that starts on the do-nothing service.
 */
#include "engine/script/natives/instances/InstanceScript.h"

namespace zyn {

ServiceSlot<InstanceScript>& InstanceScriptSlot() {
  static LeastInstanceScript least;
  static ServiceSlot<InstanceScript> slot(least);
  return slot;
}

}  // namespace zyn
