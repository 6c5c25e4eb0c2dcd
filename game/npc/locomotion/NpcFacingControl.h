#pragma once
// The facing controls of the NPC state tables (entries 189 to 199): while a state holds one,
// its Update handler turns the NPC every frame toward its attack target, the source of its
// last damage, the explosive it flees or faces, or along its navigation helper; at once (the
// snapping control, motion source 11, snapped to front or back or in 45-degree steps) or by at
// most the state's turn rate a frame (the rate-limited control, source 5). The state's
// properties choose the ticks it acts between, the lead on a moving target and the rate.
// Entering such a state saves the mover's facing mode; leaving it restores the mode.
//
//   {189, &npc_facing::SaveFacingMode, nullptr, &npc_facing::RestoreFacing, &npc_facing::Snap1, ...}

#include <cstdint>

namespace zyn {
class StateControl;
}

class NpcComponent;

namespace npc_facing {

/// What a facing state turns toward.
enum Kind : int32_t {
  kDamageSource = 0,
  kAttackTarget = 1,
  kHitDirection = 2,
  kFamilyElement = 3,
  kTurret = 4,
  kNavHelperTarget = 5,
  kAlongNavHelper = 6,
  kDesiredFacing = 7,
  kHelperPreOrient = 8,
};

/// The two controls, with the kind of the state's entry.
void SnapFacing(zyn::StateControl* ctx, int32_t kind);
void TurnFacing(zyn::StateControl* ctx, int32_t kind);

/// Enter handlers: the mover's facing mode is saved (0 without a mover); entries 197 and 198
/// also set the NPC's desired facing away from (toward) the explosive.
void SaveFacingMode(zyn::StateControl* ctx);
void FaceAwayFromExplosive(zyn::StateControl* ctx);
void FaceTowardExplosive(zyn::StateControl* ctx);
/// The Exit handler of every facing entry: the saved mode is restored.
void RestoreFacing(zyn::StateControl* ctx);

/// The Update handlers of the entries, one per entry and kind.
void Snap189(zyn::StateControl* ctx);
void Turn190(zyn::StateControl* ctx);
void Snap191(zyn::StateControl* ctx);
void Snap192(zyn::StateControl* ctx);
void Turn193(zyn::StateControl* ctx);
void Snap194(zyn::StateControl* ctx);
void Turn195(zyn::StateControl* ctx);
void Turn196(zyn::StateControl* ctx);
void Snap197(zyn::StateControl* ctx);
void Snap199(zyn::StateControl* ctx);

}  // namespace npc_facing

/// The mover's facing mode comes back: 0 or 3 free, 1 oriented along the movement, 2 facing
/// the locomotion's facing point; other values change nothing.
void RestoreNpcFacingMode(NpcComponent& npc, int32_t saved);
/// Turns the NPC along its navigation helper's transition at `rate` degrees a frame (while it
/// traverses one).
void TurnNpcAlongNavHelper(NpcComponent& npc, float rate);
