/*
 * Backs a markup line with real physics. CreateJoint ties the attached body to the owner's in the
 * owner's world, while CreateRope, StepRope and DestroyRope carry one loose piece through its life
 * as a heap-allocated MarkupRopePiece. Handles travel as void* and are cast back unchecked, so a
 * joint may go only to FreeJoint and a rope only to StepRope or DestroyRope.
 */
#include "game/components/markups/PhysicsMarkupLineParts.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

/// The joint flags a line decides; the rest stay as the set-up left them.
constexpr uint32_t kLineJointFlags = PhysicsJoint::kKeepColliding | PhysicsJoint::kLimitLookAhead;

PhysicsBody* BodyOf(const Instance* instance) {
  const RigidbodyComponent* rigid = instance != nullptr ? FindRigidbodyComponent(instance) : nullptr;
  return rigid != nullptr ? rigid->body : nullptr;
}

}  // namespace

void* PhysicsMarkupLineParts::CreateJoint(const MarkupJointRequest& request) {
  PhysicsBody* ownerBody = BodyOf(request.owner);
  if (ownerBody == nullptr || ownerBody->world == nullptr) return nullptr;
  PhysicsJoint* joint = ownerBody->world->AllocJoint();
  if (joint == nullptr) return nullptr;
  joint->SetAnchor(BodyOf(request.attached), ownerBody, request.point);
  joint->SetRowSoftness(request.limits);
  // Only the two line bits come from the request: the left mask clears them on the joint, the
  // right one drops any other requested bit.
  joint->flags = (joint->flags & ~kLineJointFlags) | (request.jointFlags & kLineJointFlags);
  joint->user = request.user;
  joint->removalCallback = request.broken;
  return joint;
}

void PhysicsMarkupLineParts::FreeJoint(void* joint) {
  auto* held = static_cast<PhysicsJoint*>(joint);
  // The joint's world is reached through bodyB, so a joint without that body or its world is left
  // untouched.
  if (held == nullptr || held->bodyB == nullptr || held->bodyB->world == nullptr) return;
  // Letting go on purpose is no break: the notice is for the physics removing it.
  held->removalCallback = nullptr;
  held->bodyB->world->FreeJoint(held);
}

void* PhysicsMarkupLineParts::CreateRope(const MarkupRopeRequest& request) {
  constexpr uint8_t kLoose = 0;  // both ends fall freely; the update pins the first piece
  RopeSim* rope = RopeSim::CreateFromDesc(static_cast<const uint8_t*>(request.parameters), kRopeDescriptionSize,
                                          request.from, Vector3{}, kLoose, request.to, Vector3{}, kLoose);
  if (rope == nullptr) return nullptr;
  // A length of zero or less keeps the length the rope was created with.
  if (request.length > 0.0f) rope->SetLength(request.length);
  // Without an owner or a renderable the piece is still made and simulated, just never drawn.
  RopeRenderable* drawable = request.owner != nullptr ? CreateRopeRenderable(request.owner) : nullptr;
  if (drawable != nullptr) {
    drawable->SetVisible(0);
    drawable->Commit();
  }
  return new MarkupRopePiece{rope, drawable};
}

void PhysicsMarkupLineParts::StepRope(void* rope, const Vector3* pin, float frames) {
  auto* piece = static_cast<MarkupRopePiece*>(rope);
  if (piece == nullptr) return;
  RopeSim& sim = *piece->rope;
  const int32_t count = sim.ParticleCount();
  // The pin is applied before the step, so the simulation advances from the pinned place. With 10
  // particles it drives index 9; the count test keeps an empty rope from asking for index -1.
  if (pin != nullptr && count > 0) sim.DriveParticle(count - 1, *pin, Vector3{});
  sim.Step(frames);
  if (piece->drawable == nullptr) return;
  // The particle count must stay within kMaxParticles, the size of this stack array.
  Vector3 points[RopeSim::kMaxParticles];
  for (int32_t i = 0; i < count; ++i) points[i] = sim.Particle(i).position;
  piece->drawable->SetPolyline(static_cast<uint32_t>(count), points);
  piece->drawable->SetVisible(1);
  piece->drawable->Commit();
}

void PhysicsMarkupLineParts::DestroyRope(void* rope) {
  auto* piece = static_cast<MarkupRopePiece*>(rope);
  if (piece == nullptr) return;
  // The rope leaves the global list while it still exists, and only then is it freed.
  piece->rope->Unlink();
  delete piece->rope;
  if (piece->drawable != nullptr) piece->drawable->Destroy();
  delete piece;
}

void InstallPhysicsMarkupLineParts() {
  // Static because the slot goes on using the parts after this function returns.
  static PhysicsMarkupLineParts parts;
  MarkupLinePartsSlot().Install(parts);
}

}  // namespace zyn
