/*
 * Holds the screen quad service slot, built with the counting fallback.
 */
#include "engine/world/drawing/ScreenQuads.h"

namespace zyn {

ServiceSlot<ScreenQuads>& ScreenQuadsSlot() {
  static LeastScreenQuads least;
  static ServiceSlot<ScreenQuads> slot(least);
  return slot;
}

}  // namespace zyn
