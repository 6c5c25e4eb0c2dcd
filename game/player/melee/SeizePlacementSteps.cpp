/*
 * Resets a character's synchronised-animation variables to its present stance, so that position
 * and rotation hold where it stands now and no earlier values remain. The variables live on the
 * instance and are reached by name, so the strings must match those their readers use.
 */
#include "game/player/melee/SeizePlacementSteps.h"

#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {
constexpr float kSyncAnimResetFrames = 15.0f;
}  // namespace

// A null character is ignored. Each call overwrites all five variables, whatever they held before.
void ResetSyncAnimVariables(Instance* character, bool wait) {
  if (character == nullptr) return;
  const Vector3& p = character->position;
  VariableRef::MakeInstanceVariable(*character, "sync_anim_pos").SetVector(p.x, p.y, p.z);
  const Quaternion q = character->GetRotationQuaternion();
  VariableRef::MakeInstanceVariable(*character, "sync_anim_rot").SetQuaternion(q.x, q.y, q.z, q.w);
  VariableRef::MakeInstanceVariable(*character, "sync_anim_time").SetFloat(kSyncAnimResetFrames);
  // The flag is stored as 1 or 0, and it is the one value the caller chooses.
  VariableRef::MakeInstanceVariable(*character, "sync_anim_wait").SetBool(wait ? 1 : 0);
  VariableRef::MakeInstanceVariable(*character, "sync_anim_height_adjusted").SetFloat(0.0f);
}

// The synchronised placement is not here yet: both characters keep where they stand.
void SetupSeizePlacement(Instance*, Instance*, SeizeSession*) {}
void ApplySeizePlacement(Instance*, Instance*, const SeizePlacement*, bool, Instance*) {}
void StraightenInstance(Instance*, float) {}
void SetAttackerSyncVariables(Instance*, Instance*, float, float, bool, bool) {}
void SetDefenderSyncVariables(Instance*, Instance*, float, float, bool, bool) {}
void DropToGroundAfterSeize(Instance*, Instance*, const SeizePlacementSide*) {}

}  // namespace zyn
