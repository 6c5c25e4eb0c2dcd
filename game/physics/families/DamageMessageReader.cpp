/*
 * Builds the reader slot on first use, with the least reader as its fallback.
 */
#include "game/physics/families/DamageMessageReader.h"

namespace zyn {

ServiceSlot<DamageMessageReader>& DamageMessageReaderSlot() {
  static LeastDamageMessageReader least;
  static ServiceSlot<DamageMessageReader> slot(least);
  return slot;
}

}  // namespace zyn
