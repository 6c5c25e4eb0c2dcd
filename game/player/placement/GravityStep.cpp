// The player's gravity step on a grounded frame: a moving platform with a body carries her;
// elsewhere gravity holds her falling speed and snaps her down onto the ground.
#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/placement/GroundTracker.h"

namespace zyn {

namespace gravity_step {

// The force-table slot of gravity.
constexpr uint32_t kGravitySlot = 0;

bool HasPhysicsBody(Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr && rigid->body != nullptr;
}

void LeaveParent(Instance& instance) {
  HierarchyComponent* links = HierarchyParentOf(&instance) != nullptr ? HierarchyComponent::Of(&instance) : nullptr;
  if (links != nullptr) links->Detach();
}

}  // namespace gravity_step

void Player::ApplyGravityStep(const GroundContactResult& contact) {
  namespace gs = gravity_step;
  if (instance == nullptr) return;
  Instance* platform = contact.kind == GroundContactResult::kInstancePart ? GetInstance(contact.other) : nullptr;
  if (platform != nullptr && gs::HasPhysicsBody(*platform) && IsMovingPlatform(platform)) {
    LinkTo(platform, link.bone, link.keepsOffset);
    return;
  }
  if ((flagWord & kFlagGravity) == 0) {
    gs::LeaveParent(*instance);
    return;
  }
  const bool gravityUp = forceTable.GetForce(gs::kGravitySlot, PlayerForceTable::kFrameWorld).z > 0.0f;
  if (!(flying != 0 && gravityUp)) {
    Vector3 velocity = forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
    velocity.z = std::clamp(velocity.z, minimumFallSpeed, 0.0f);
    forceTable.SetBodyVelocity(velocity, PlayerForceTable::kFrameWorld, "Gravity step: fall speed");
  }
  gs::LeaveParent(*instance);
  const float dx = instance->position.x - instance->previousPosition.x;
  const float dy = instance->position.y - instance->previousPosition.y;
  const float d = std::max(std::sqrt(dx * dx + dy * dy), kGroundSnap);
  // The snap stops at the ground the probe found: below it, the tracker would lift her straight
  // back out, the two moving her against each other every frame she stands.
  float z = std::max(-d, minimumFallSpeed);
  if (contact.contact != 0) z = std::max(z, std::min(0.0f, contact.point.z - instance->position.z));
  const Vector3 snap = {0.0f, 0.0f, z, 0.0f};
  MoveBy(snap, kSourceGroundSnap);
  snapAccumulator.x += snap.x;
  snapAccumulator.y += snap.y;
  snapAccumulator.z += snap.z;
}

}  // namespace zyn
