/*
 * Holds the markup line parts slot, built on first use around a static default that outlives it.
 */
#include "game/components/markups/MarkupLineParts.h"

#include "engine/instance/Instance.h"

namespace zyn {

Vector3 LeastMarkupLineParts::PrimitivePosition(Instance& owner, int32_t) { return owner.position; }

ServiceSlot<MarkupLineParts>& MarkupLinePartsSlot() {
  static LeastMarkupLineParts least;
  static ServiceSlot<MarkupLineParts> slot(least);
  return slot;
}

}  // namespace zyn
