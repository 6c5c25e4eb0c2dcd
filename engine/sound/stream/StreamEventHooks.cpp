/*
 * Builds the hooks slot on first use, over hooks that do nothing.
 */
#include "engine/sound/stream/StreamEventHooks.h"

namespace zyn {

ServiceSlot<StreamEventHooks>& StreamEventHooksSlot() {
  static LeastStreamEventHooks least;
  static ServiceSlot<StreamEventHooks> slot(least);
  return slot;
}

}  // namespace zyn
