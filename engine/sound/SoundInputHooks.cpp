/*
 * Builds the do-nothing hooks first, then the slot around them.
 */
#include "engine/sound/SoundInputHooks.h"

namespace zyn {

ServiceSlot<SoundInputHooks>& SoundInputHooksSlot() {
  static LeastSoundInputHooks least;
  static ServiceSlot<SoundInputHooks> slot(least);
  return slot;
}

}  // namespace zyn
