#include "game/net/session/machine/TeamAssignmentSeam.h"

#include "game/net/session/NetSessionParams.h"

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

int32_t KeepTeamsAssignment::ChooseTeam(int32_t alliance) {
  const int32_t team = params_.AllianceToTeam(alliance);
  return team < 0 ? 0 : team;
}

std::unique_ptr<ITeamAssignment> LeastTeamAssignmentMaker::Make(TeamAssignmentKind /*kind*/, NetSessionParams& params) {
  return std::make_unique<KeepTeamsAssignment>(params);
}

ServiceSlot<TeamAssignmentMaker>& TeamAssignmentMakerSlot() {
  static LeastTeamAssignmentMaker least;
  static ServiceSlot<TeamAssignmentMaker> slot(least);
  return slot;
}

}  // namespace zyn
