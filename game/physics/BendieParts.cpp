/*
 * Hands out one shared slot that starts with a LeastBendieParts.
 */
#include "game/physics/BendieParts.h"

namespace zyn {

ServiceSlot<BendieParts>& BendiePartsSlot() {
  static LeastBendieParts least;
  static ServiceSlot<BendieParts> slot(least);
  return slot;
}

}  // namespace zyn
