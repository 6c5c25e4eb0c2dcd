// How the NPC's mover faces while it moves: along its movement (oriented) or free, or toward a
// point; the speed mode is re-applied after each change, since it reads whether a point is
// faced, and the master station shares the mode with the NPC's replicated object.

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"

namespace {

constexpr const char* kOrientedVariable = "npc_usingorientedmovement";
/// The mover's facing modes.
constexpr int32_t kFacingFree = 0;
constexpr int32_t kFacingAlongMovement = 1;
constexpr int32_t kFacingPoint = 2;
/// A point this near (squared) the one the mover already faces is the same.
constexpr float kSameFacingPointSquared = 0.1f;

void SetOrientedVariable(const NpcComponent& npc, bool on) {
  zyn::VariableRef(npc.instance->handle, kOrientedVariable).SetBool(on ? 1 : 0);
}

}  // namespace

void NpcComponent::SetOrientedMovement(bool on, bool clearVariable, uint8_t value) {
  locomotion.orientedMovement = value != 0;
  if (!RunsNpcMovement()) {
    if (clearVariable) SetOrientedVariable(*this, false);
    return;
  }
  zyn::NavMover* mover = locomotion.mover.get();
  if (mover == nullptr || (mover->GetFacingMode() == kFacingAlongMovement) == on) return;
  mover->SetOrientedMovement(on);
  commands.facingPoint = false;
  SetSpeedMode(commands.walkMode, false);
  SetOrientedVariable(*this, false);
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(*instance)) network.ShareFacingMode(*instance, on ? kFacingAlongMovement : kFacingFree);
}

void NpcComponent::FaceTowards(const zyn::Vector3& point, bool setVariable) {
  locomotion.orientedMovement = false;
  if (!RunsNpcMovement()) {
    if (setVariable) SetOrientedVariable(*this, true);
    return;
  }
  zyn::NavMover* mover = locomotion.mover.get();
  if (mover == nullptr) return;
  const bool same = mover->GetFacingMode() == kFacingPoint &&
                    zyn::vec::Sub(mover->GetFacingPoint(), point).LengthSquared() <= kSameFacingPointSquared;
  if (!same) mover->FacePoint(point);
  commands.facingPoint = true;
  SetSpeedMode(commands.walkMode, false);
  locomotion.facingTarget = point;
  SetOrientedVariable(*this, true);
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(*instance)) network.ShareFacingMode(*instance, kFacingPoint);
}
