/*
 * Function-local statics build the fallback drawing before the slot that refers to it, on the
 * first call.
 */
#include "engine/navigation/debug/NavDebugDraw.h"

#include "engine/navigation/debug/LeastNavDebugDraw.h"

namespace zyn {

ServiceSlot<NavDebugDraw>& NavDebugDrawSlot() {
  static LeastNavDebugDraw least;
  static ServiceSlot<NavDebugDraw> slot(least);
  return slot;
}

NavDebugDraw& GetNavDebugDraw() { return NavDebugDrawSlot().Get(); }

}  // namespace zyn
