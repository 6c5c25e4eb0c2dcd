/*
 * Holds the one arbitration slot, built on first use around the least form.
 */
#include "game/net/components/InteractArbitration.h"

namespace zyn {

ServiceSlot<InteractArbitration>& InteractArbitrationSlot() {
  static LeastInteractArbitration least;
  static ServiceSlot<InteractArbitration> slot(least);
  return slot;
}

}  // namespace zyn
