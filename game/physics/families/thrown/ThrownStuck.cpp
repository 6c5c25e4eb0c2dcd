/*
 * Keeps an object attached to a moving target. The stuck point is stored once in the target's
 * frame, then turned back into a world position each frame with the target's current matrix, so
 * the object follows turns as well as movement. The two functions share the offset through the
 * object's family state.
 */
#include "game/physics/families/thrown/ThrownStuck.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

void StoreAttachOffset(Instance& target, Instance& object) {
  FamilyState* state = FindFamilyState(&object);
  if (state == nullptr) return;
  const Vector3 point = state->pinDepth > 0.0f ? state->pinPoint : object.position;
  Matrix world;
  target.GetWorldMatrix(world);
  state->stuckOffset = DirectionInFrame(world, target.position, point);
  state->stuckOffset.w = 0.0f;
}

void FollowStuckTarget(Instance& object, float frameTime) {
  FamilyState* state = FindFamilyState(&object);
  if (state == nullptr || !state->attachHandle.IsSet()) return;
  Instance* attached = GetInstance(state->attachHandle);
  if (attached == nullptr) return;
  const Matrix* world = attached->FindWorldMatrix();
  ThrownObjectParts& parts = ThrownObjectPartsSlot().Get();
  const ThrownObjectFamilyData* data = parts.FamilyData(object);
  if (world == nullptr || data == nullptr) return;
  if (data->kind != ThrownObjectFamilyData::kStickyKind && data->kind != ThrownObjectFamilyData::kGrappleKind) return;
  // Added before the first-frame test below: starting from 0, attachTime then equals frameTime and
  // no release is sent.
  state->attachTime += frameTime;
  Vector3 stuck = TransformPoint(state->stuckOffset, *world);
  stuck.w = 0.0f;
  const Vector3 moved = phys::Sub(object.position, object.previousPosition);
  // The step needed now minus the last step. On one axis, previous 10, position 12 and stuck 15
  // give 3 - 2 = 1, while a steady target gives 0. It must be computed before the position is
  // overwritten.
  const Vector3 jerk = phys::Sub(phys::Sub(stuck, object.position), moved);
  if (state->holdPosition == 0) object.position = stuck;
  // The first frame's movement is the stick itself, not a jerk.
  if (data->kind != ThrownObjectFamilyData::kGrappleKind || !(frameTime < state->attachTime)) return;
  Instance* owner = parts.Owner(object);
  OwnerGrapple grapple;
  if (owner == nullptr || !parts.FindOwnerGrapple(*owner, &grapple)) return;
  if (grapple.releaseThreshold < jerk.Length()) {
    if (EventManager* events = GetEventManager()) events->SendMessage(owner, kGrappleReleaseEvent, kGrappleReleaseJerked);
  }
}

}  // namespace zyn
