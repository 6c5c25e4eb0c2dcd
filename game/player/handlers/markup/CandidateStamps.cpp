/*
 * Each function overwrites one stamp on the player's candidate record with the current game clock
 * in milliseconds, and does nothing when the context yields no player.
 */
#include "game/player/handlers/markup/CandidateStamps.h"

#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"

namespace zyn {

void Candidate_StampStart(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->candidateTarget.startStamp = GetShellNeighbour().GameClockMs();
}

void Candidate_StampEnd(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->candidateTarget.endStamp = GetShellNeighbour().GameClockMs();
}

}  // namespace zyn
