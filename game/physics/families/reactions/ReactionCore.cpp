/*
 * Both statics are built on the first call, fallback before slot.
 */
#include "game/physics/families/reactions/ReactionCore.h"

namespace zyn {

ServiceSlot<ReactionCore>& ReactionCoreSlot() {
  static LeastReactionCore least;
  static ServiceSlot<ReactionCore> slot(least);
  return slot;
}

}  // namespace zyn
