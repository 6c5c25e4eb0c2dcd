/*
 * Maps a game mode's entry to a strategy kind and holds the slot from which the session manager
 * gets its team assignment maker.
 */
#include "game/net/session/machine/TeamAssignmentSeam.h"

#include "game/net/session/machine/StrategyTeamAssignment.h"

namespace zyn {

TeamAssignmentKind TeamAssignmentKindOf(uint32_t entryKind) {
  switch (entryKind) {
    case static_cast<uint32_t>(TeamAssignmentKind::kBalanceOnCountdown):
      return TeamAssignmentKind::kBalanceOnCountdown;
    case static_cast<uint32_t>(TeamAssignmentKind::kRandomlyOnArrival):
      return TeamAssignmentKind::kRandomlyOnArrival;
    default:
      return TeamAssignmentKind::kOrderOfArrival;
  }
}

ServiceSlot<TeamAssignmentMaker>& TeamAssignmentMakerSlot() {
  // Declared before the slot that refers to it, so it is also destroyed after the slot.
  static StrategyTeamAssignmentMaker strategies;
  static ServiceSlot<TeamAssignmentMaker> slot(strategies, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
