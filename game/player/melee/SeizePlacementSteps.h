#pragma once
// The placement steps the seize calls: the reset of the synchronised-animation variables, and
// the least forms of the placement set-up, its per-frame part and the straightening, which do
// nothing until the synchronised placement lands here.
//
//   zyn::ResetSyncAnimVariables(character, false);

namespace zyn {

class Instance;
struct SeizePlacement;
struct SeizePlacementSide;
struct SeizeSession;

/// "sync_anim_pos" and "sync_anim_rot" := the character's own, "sync_anim_time" := 15,
/// "sync_anim_wait" := wait, "sync_anim_height_adjusted" := 0.
void ResetSyncAnimVariables(Instance* character, bool wait);
void SetupSeizePlacement(Instance* attacker, Instance* defender, SeizeSession* session);
void ApplySeizePlacement(Instance* attacker, Instance* defender, const SeizePlacement* placement, bool applying,
                         Instance* linked);
void StraightenInstance(Instance* character, float rate);
/// The stand-point placement of a pair without a seize placement: the attacker's and the
/// defender's "sync_anim_*" variables.
void SetAttackerSyncVariables(Instance* attacker, Instance* defender, float distance, float time, bool snap, bool wait);
void SetDefenderSyncVariables(Instance* attacker, Instance* defender, float distance, float time, bool snap, bool wait);
/// Puts a character whose placement side asks for it back on the ground at the detach.
void DropToGroundAfterSeize(Instance* character, Instance* ignore, const SeizePlacementSide* side);

}  // namespace zyn
