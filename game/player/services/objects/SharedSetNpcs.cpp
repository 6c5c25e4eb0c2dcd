#include "game/player/services/objects/SharedSetNpcs.h"

namespace zyn {

// No NPC until the NPC behaviour installs its own.
ServiceSlot<SharedSetNpcs>& SharedSetNpcsSlot() {
  static LeastSharedSetNpcs least;
  static ServiceSlot<SharedSetNpcs> slot(least);
  return slot;
}

}  // namespace zyn
