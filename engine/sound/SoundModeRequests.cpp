/*
 * Keeps the request slot, built on first use after its least service.
 */
#include "engine/sound/SoundModeRequests.h"

namespace zyn {

ServiceSlot<SoundModeRequests>& SoundModeRequestsSlot() {
  static LeastSoundModeRequests least;
  static ServiceSlot<SoundModeRequests> slot(least);
  return slot;
}

}  // namespace zyn
