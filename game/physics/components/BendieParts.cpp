/*
 * Keeps the one BendieParts slot, built over the do-nothing LeastBendieParts.
 */
#include "game/physics/components/BendieParts.h"

namespace zyn {

ServiceSlot<BendieParts>& BendiePartsSlot() {
  static LeastBendieParts least;
  static ServiceSlot<BendieParts> slot(least);
  return slot;
}

}  // namespace zyn
