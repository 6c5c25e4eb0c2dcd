/*
 * Builds the score display's service slot on first call, over the do-nothing default.
 */
#include "game/ui/match/HudMatchScores.h"

namespace zyn {

ServiceSlot<HudMatchScores>& HudMatchScoresSlot() {
  static LeastHudMatchScores least;
  static ServiceSlot<HudMatchScores> slot(least);
  return slot;
}

}  // namespace zyn
