// What carries the player and what she weighs on it.
#include <algorithm>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/BonePointVelocity.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"

namespace zyn {

namespace player_carriers {
// The body of an instance's rigid-body component; null without one.
PhysicsBody* BodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = instance != nullptr ? FindRigidbodyComponent(instance) : nullptr;
  return rigid != nullptr ? rigid->body : nullptr;
}
// What a carried object weighs: its portable record's mass when above 0, else its rigid
// body's; 0 for neither.
float CarriedMass(const Instance* instance) {
  if (instance == nullptr) return 0.0f;
  const Portable* portable = FindPortable(instance);
  // A record mass of 0 does not make the object weightless; the body's mass is asked for instead.
  if (portable != nullptr && portable->hasRecord && portable->record.mass > 0.0f) return portable->record.mass;
  const PhysicsBody* body = BodyOf(instance);
  return body != nullptr ? body->mass : 0.0f;
}
// A carrier's velocity over at most this many frame steps counts as its motion.
constexpr float kMaxCarrierSteps = 2.0f;
// A bone carries her only while its instance holds this frame's and last frame's poses.
bool HasBothPoses(const Instance* instance) {
  const TransformComponent* transform = TransformComponent::Of(instance);
  return transform != nullptr && transform->current != nullptr && transform->previous != nullptr;
}
}  // namespace player_carriers

// Looks for a carrier in a fixed order: the caller's record, the link, the active markup's owner,
// then the hierarchy's linked placement. The first that resolves wins, and without one the result
// is zero. The record is written only on success, so a caller that passes it again tries the same
// carrier first.
Vector3 Player::GetCarrierVelocity(CarrierRecord* record) {
  namespace pc = player_carriers;
  Instance* carrier = record != nullptr ? GetInstance(record->handle) : nullptr;
  int32_t bone = record != nullptr ? record->bone : -1;
  if (carrier == nullptr && link.handle.IsSet()) {
    carrier = GetInstance(link.handle);
    bone = link.bone;
    // Checked before the carrier is asked for a body, so a linked instance lacking either pose
    // gives zero even if it has one. The call ends here without trying the markup.
    if (carrier != nullptr && !pc::HasBothPoses(carrier)) {
      ReleaseLinkedInstance();
      return {};
    }
  }
  if (carrier == nullptr) {
    Markup* markup = GetCurrentMarkup();
    // An active markup settles the matter even without an owner; the hierarchy is asked only when
    // no markup is active.
    if (markup != nullptr && markup->IsActive()) {
      if (markup->owner == nullptr) return {};
      if (!pc::HasBothPoses(markup->owner)) {
        // Clears the owner on the markup itself, so later calls stop at the owner test above until
        // one is set again.
        markup->owner = nullptr;
        return {};
      }
      carrier = markup->owner;
      bone = markup->data != nullptr ? markup->data->boneIndex : -1;
    } else if (const HierarchyComponent* hierarchy = HierarchyComponent::Of(instance)) {
      // LinkTo stores this id and ReleaseLinkedInstance sets it back to 0, so 0 means there is
      // nothing to look up.
      if (hierarchy->linkedPlacementId != 0) carrier = FindInstanceByIntroID(hierarchy->linkedPlacementId);
      bone = hierarchy->linkedBone;
    }
  }
  if (carrier == nullptr) return {};
  Vector3 velocity;
  // A body gives the velocity at her position directly; the bone then plays no part in it, though
  // it still goes into the record.
  if (const PhysicsBody* body = pc::BodyOf(carrier)) {
    body->GetPointVelocity(&velocity, instance->position);
  } else {
    // A frame of 5 steps is passed on as 2.
    const float steps = std::min(GetShellNeighbour().FrameTime(), pc::kMaxCarrierSteps);
    GetCarriedPointVelocity(&velocity, instance, carrier, bone, steps);
  }
  if (record != nullptr) *record = {carrier->handle, bone};
  return velocity;
}

// Leaves in carriedMotion a distance for this frame, not a velocity.
void Player::UpdateCarrierMotion(const Markup* target) {
  namespace pc = player_carriers;
  // Cleared first, so each early return below leaves no motion from an earlier call.
  carriedMotion = {};
  Instance* owner = target != nullptr ? target->owner : nullptr;
  if (owner == nullptr) return;
  if (const PhysicsBody* body = pc::BodyOf(owner)) {
    Vector3 velocity;
    // Taken at her attach point, where GetCarrierVelocity uses her position.
    body->GetPointVelocity(&velocity, attachPoint);
    const float steps = std::min(GetShellNeighbour().FrameTime(), pc::kMaxCarrierSteps);
    // A velocity of 3 along x in a frame of 4 steps gives 6, as the steps stop at 2.
    carriedMotion = {velocity.x * steps, velocity.y * steps, velocity.z * steps, 0.0f};
    return;
  }
  TransformComponent* transform = TransformComponent::Of(owner);
  const Matrix* now = transform != nullptr ? transform->RootMatrix() : nullptr;
  const Matrix* before = transform != nullptr ? transform->PreviousRootMatrix() : nullptr;
  if (now == nullptr || before == nullptr) return;
  const Vector3 a = now->GetTranslation();
  const Vector3 b = before->GetTranslation();
  // The root's change of place is already a whole frame's motion, so it is neither scaled nor
  // capped; a root that only turns gives zero.
  carriedMotion = {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

float Player::GetMassWithCarried() const {
  namespace pc = player_carriers;
  // Empty hands add 0: a record mass of 60 with one carried object of 15 gives 75.
  return data.F32(PlayerRecordField::kMass) + pc::CarriedMass(GetCarriedPortable()) + pc::CarriedMass(GetSecondCarriedPortable());
}

}  // namespace zyn
