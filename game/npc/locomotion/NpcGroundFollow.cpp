// The NPC's ground follow: the body kept on the ground its probe finds below it.

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcAnimationModes.h"
#include "game/npc/locomotion/NpcGroundProbes.h"

namespace {

/// Beyond this many fall thresholds the drop is the falling's, not the ground follow's.
constexpr float kFollowReach = 1.25f;
const char* const kGroundFollowLabel = "update ground follow";

}  // namespace

// `least` is declared before the slot that refers to it, so it is built first and destroyed last.
zyn::ServiceSlot<NpcGroundProbes>& NpcGroundProbesSlot() {
  static LeastNpcGroundProbes least;
  static zyn::ServiceSlot<NpcGroundProbes> slot(least);
  return slot;
}

zyn::ServiceSlot<NpcAnimationModes>& NpcAnimationModesSlot() {
  static LeastNpcAnimationModes least;
  static zyn::ServiceSlot<NpcAnimationModes> slot(least);
  return slot;
}

void NpcComponent::UpdateGroundFollow(float dt, bool force, bool refreshProbe) {
  if (instance == nullptr || npcData == nullptr) return;
  NpcGroundHit hit;
  if (!GetNpcGroundProbes().Probe(*instance, npcData->groundProbe, refreshProbe, &hit)) return;
  zyn::Matrix frame;
  instance->GetWorldMatrix(frame);
  const zyn::Vector3 up = {frame.m[2][0], frame.m[2][1], frame.m[2][2], 0.0f};
  const float diff = hit.height - instance->position.z;
  // The height gap is projected on the body's up axis: with up.z at 0.8, a gap of 10 gives a step
  // of 8 along that axis.
  float h = diff * up.z;
  // Written as a negated comparison so that a NaN step is turned away too; `force` does not get
  // past this reach.
  if (!(std::fabs(h) < npcData->fallThreshold * kFollowReach)) return;
  // The probe has been asked by now even when the follow is off.
  if (!force && !locomotion.groundFollow) return;
  const float most = npcData->groundFollowSpeed * dt;
  // At a speed of 60 a 0.05 s frame moves the body at most 3 units either way.
  h = std::fmin(std::fmax(h, -most), most);
  const zyn::Vector3 to = {instance->position.x + up.x * h, instance->position.y + up.y * h,
                           instance->position.z + up.z * h, 0.0f};
  CorrectPosition(to, kNpcSourceGroundFollow, kGroundFollowLabel);
}
