/*
 * Creates the calm fallback first, because the slot refers to it.
 */
#include "engine/fx/WindField.h"

namespace zyn {

ServiceSlot<WindField>& WindFieldSlot() {
  static LeastWindField least;
  static ServiceSlot<WindField> slot(least);
  return slot;
}

}  // namespace zyn
