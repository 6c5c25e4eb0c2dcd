/*
 * Holds an object to the ground after physics: it picks a probe depth from the fall just seen and
 * the fall predicted, probes, then shifts the segment matrices by however far the probe moved the
 * object. Objects flagged against settling, without a transform or attached to a parent leave
 * before the probe.
 */
#include "game/components/families/FamilySettle.h"

#include <algorithm>

#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/families/FamilyGround.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/FamilyState.h"

namespace zyn {

namespace {

bool AttachedToParent(const Instance& instance) {
  return (instance.flags & Instance::kAttached) != 0 && instance.parent != nullptr;
}

// The instance whose motion predicts the fall: the one its links name when that one is live.
Instance& MotionSource(Instance& instance) {
  const HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links == nullptr || links->linkedPlacementId == 0) return instance;
  Instance* linked = FindInstanceByIntroID(links->linkedPlacementId);
  return linked != nullptr ? *linked : instance;
}

}  // namespace

// Takes the larger of the two falls, each at least 160. An object that rose has a negative
// difference, which the floor lifts to 160. With a velocity z of -6000, no acceleration and a
// frame time of 1/30, the predicted reach is 64 + 200 = 264. Without a known motion the prediction
// stays at 160.
float SettleReach(Instance& instance) {
  const float fall = std::max(instance.previousPosition.z - instance.position.z, kLeastSettleReach);
  float predicted = kLeastSettleReach;
  Vector3 velocity = {};
  Vector3 acceleration = {};
  if (GetFamilyGround().FindMotion(MotionSource(instance), velocity, acceleration)) {
    const float dt = GetShellNeighbour().FrameTime();
    predicted = std::max(kSettleMotionLead - dt * (velocity.z + dt * acceleration.z), kLeastSettleReach);
  }
  return std::max(fall, predicted);
}

void SettleOnGround(Instance& instance) {
  const FamilyState* state = FindFamilyState(&instance);
  if (state != nullptr && (state->stateFlags & FamilyState::kDoNotSettle) != 0) return;
  if (TransformComponent::Of(&instance) == nullptr || AttachedToParent(instance)) return;
  FamilyGround& ground = GetFamilyGround();
  // Copied before the probe, which can change the position; taken afterwards, the movement would
  // come out as zero and the segment matrices would stay behind.
  const Vector3 before = instance.position;
  const uint32_t result = ground.ProbeGround(instance, SettleReach(instance), kSettleProbeFlags, kSettleSlopeLimit);
  const Vector3 movement = {instance.position.x - before.x, instance.position.y - before.y,
                            instance.position.z - before.z, 0.0f};
  const bool moved = movement.x != 0.0f || movement.y != 0.0f || movement.z != 0.0f;
  // On a carrier ride the matrices have already been moved, so shifting them here would apply the
  // movement twice.
  if ((result & kSettleCarrierRide) == 0 && moved) ground.ShiftSegmentMatrices(instance, movement);
}

void SettleOnGroundAfterPhysics(Instance* instance, void*) {
  if (instance != nullptr) SettleOnGround(*instance);
}

}  // namespace zyn
