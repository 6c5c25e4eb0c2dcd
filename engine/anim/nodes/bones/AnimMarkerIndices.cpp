/*
 * Holds the marker lookup slot, whose initial service answers -1 for every id.
 */
#include "engine/anim/nodes/bones/AnimMarkerIndices.h"

namespace zyn {

ServiceSlot<AnimMarkerIndices>& AnimMarkerIndicesSlot() {
  static NoAnimMarkerIndices none;
  static ServiceSlot<AnimMarkerIndices> slot(none);
  return slot;
}

}  // namespace zyn
