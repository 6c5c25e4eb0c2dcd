#pragma once
// Where a seize puts both characters when it starts: a move with a placement record
// applies it (SeizePlacement.h); a move without one keeps the defender where it stands and
// brings the attacker to the move's stand distance in front of it, both facing each other,
// through the "sync_anim_*" variables the animation graph aligns them by. The reset of those
// variables is here too.
//
//   zyn::SetupSeizePlacement(attacker, defender, session);
//   zyn::ResetSyncAnimVariables(character, false);

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct SeizeSession;

/// "sync_anim_pos" and "sync_anim_rot" := the character's own, "sync_anim_time" := 15,
/// "sync_anim_wait" := wait, "sync_anim_height_adjusted" := 0.
void ResetSyncAnimVariables(Instance* character, bool wait);
/// The session move's placement: its placement record applied, else the stand placement with
/// the active id and the normalised meter published on both.
void SetupSeizePlacement(Instance* attacker, Instance* defender, SeizeSession* session);
/// The point `distance` from `to` towards `from` (horizontally, at `to`'s height; in front of
/// `to` when they share x and y); with `snap`, raised onto ground higher than `to` found there
/// (`adjusted` set when the ground differs from `to`'s height).
Vector3 ComputeSeizeStandPoint(const Instance& from, const Instance& to, float distance, bool snap, bool* adjusted);
/// The attacker's target: the stand point, facing the defender.
void SetAttackerSyncVariables(Instance* attacker, Instance* defender, float distance, float seconds, bool snap,
                              bool wait);
/// The defender's target: where it stands at the stand point's height, facing the attacker.
void SetDefenderSyncVariables(Instance* attacker, Instance* defender, float distance, float seconds, bool snap,
                              bool wait);

}  // namespace zyn
