/*
 * Default hooks are built before the slot that refers to them, on first use.
 */
#include "engine/sound/SoundComponentHooks.h"

namespace zyn {

ServiceSlot<SoundComponentHooks>& SoundComponentHooksSlot() {
  static LeastSoundComponentHooks least;
  static ServiceSlot<SoundComponentHooks> slot(least);
  return slot;
}

}  // namespace zyn
