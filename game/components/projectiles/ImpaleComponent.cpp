#include "game/components/projectiles/ImpaleComponent.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn {

namespace {

// The pull: the projectile's body weighs twice the whole ragdoll, as a solid sphere whose
// radius is this many times the pinned body's size.
constexpr float kPullMassFactor = 2.0f;
constexpr float kPullRadiusFactor = 10.0f;
// Bits of a body's first collision entry: tests against the static world, pairs with bodies.
constexpr uint8_t kEntryTestsStatic = CollisionGeomEntry::kTestsStatic;
constexpr uint8_t kEntryDynamicPairs = CollisionGeomEntry::kDynamicPairs;

const Vector3 kStill = {0.0f, 0.0f, 0.0f, 0.0f};

void StopBody(PhysicsBody& body) {
  body.SetLinearVelocity(kStill);
  body.SetAngularVelocity(kStill);
}

// The first collision entry of a body, or null.
CollisionGeomEntry* FirstEntry(const PhysicsBody& body) {
  return body.shapes != nullptr ? body.shapes->collisionEntry : nullptr;
}

void SetEntryBits(PhysicsBody& body, uint8_t bits, bool set) {
  CollisionGeomEntry* entry = FirstEntry(body);
  if (entry == nullptr) return;
  entry->SetFlags(static_cast<uint8_t>(set ? entry->flags | bits : entry->flags & ~bits));
}

// The body's mass properties set again from its own mass and inertia.
void RenewMass(PhysicsBody& body) {
  MassProperties own;
  own.Set(body.mass, body.inertia);
  body.SetMassProperties(own);
}

// A ragdoll joint goes slack: a softer warm start and soft rows (no longer springs).
void LoosenRagdollJoint(PhysicsJoint& joint) {
  joint.SetBlend(ImpaleComponent::kLooseJointBlend);
  const float softness[kMaxJointRows] = {ImpaleComponent::kLooseJointSoftness, ImpaleComponent::kLooseJointSoftness,
                                         ImpaleComponent::kLooseJointSoftness, ImpaleComponent::kLooseJointSoftness,
                                         ImpaleComponent::kLooseJointSoftness, ImpaleComponent::kLooseJointSoftness};
  joint.SetRowSoftness(softness);
}

// The world frees the joint with either of its bodies: the component holding it forgets it
// instead of handing a reused joint back later.
void ForgetImpaleJoint(void* /*projectile*/, PhysicsJoint* joint) {
  ImpaleComponentStore& array = ImpaleComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    ImpaleComponent* impale = array.Find(slot, array.OwnerOf(slot));
    if (impale != nullptr && impale->joint == joint) impale->joint = nullptr;
  }
}

// The frame's impale pass.
class ImpaleUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    ImpaleComponentStore& array = ImpaleComponentArray();
    if (ImpaleComponent* impale = array.Find(slot, array.OwnerOf(slot))) impale->CheckValid();
  }
};

}  // namespace

void ImpaleComponent::Init(Instance& victim) {
  owner = &victim;
  loosened = 0;
  savedValues.clear();
  bodyOverride = 0;
  joint = nullptr;
  jointWorld_ = nullptr;
  ClearPull();
}

Ragdoll* ImpaleComponent::VictimRagdoll() const {
  const RagdollComponent* ragdoll = FindRagdollComponent(owner);
  return ragdoll != nullptr ? ragdoll->GetRagdoll() : nullptr;
}

bool ImpaleComponent::PinnedBodyIsLive() const {
  // The ragdoll may have been rebuilt since the pull began: only its current body is touched.
  Ragdoll* ragdoll = VictimRagdoll();
  const RagdollBone* bone = ragdoll != nullptr ? ragdoll->GetBone(bodyIndex) : nullptr;
  return pinnedBody != nullptr && bone != nullptr && bone->body == pinnedBody;
}

void ImpaleComponent::ClearPull() {
  bodyIndex = -1;
  pinnedBone = -1;
  pinnedBody = nullptr;
  state = kIdle;
  projectile = InstanceHandle{0, 0};
  anchorPoint = kStill;
  anchorNormal = kStill;
}

void ImpaleComponent::ReturnJoint() {
  if (joint == nullptr) return;
  PhysicsJoint* held = joint;
  joint = nullptr;
  if (jointWorld_ != nullptr) jointWorld_->FreeJoint(held);
}

void ImpaleComponent::Start(Instance& pulling, const Vector3& pinPoint, int32_t bone, const Vector3& /*pullVelocity*/) {
  if (state != kIdle) return;
  const RagdollComponent* component = FindRagdollComponent(owner);
  Ragdoll* ragdoll = component != nullptr ? component->GetRagdoll() : nullptr;
  if (ragdoll == nullptr) return;
  int32_t index = bone >= 0 ? component->FindBoneSlot(*owner, bone) : -1;
  const RagdollBone* record = ragdoll->GetBone(index);
  if (record == nullptr || record->body == nullptr) index = component->FindNearestBone(pinPoint, false);
  // Without a body to drag the component stays idle, as empty as an idle one is.
  if (index < 0) return;
  projectile = pulling.handle;
  pinnedBone = bone;
  bodyIndex = index;

  ReturnJoint();
  jointWorld_ = ragdoll->Setup().world;
  joint = jointWorld_ != nullptr ? jointWorld_->AllocJoint() : nullptr;
  if (joint == nullptr) {
    state = kPulling;  // nothing is dragged; Finish still ends it
    return;
  }
  if (pinnedBody == nullptr) pinnedBody = ragdoll->GetBone(bodyIndex)->body;
  PhysicsBody* pullingBody = ProjectileComponent::BodyOf(&pulling);
  const CollisionGeomEntry* entry = FirstEntry(*pinnedBody);
  const float radius = kPullRadiusFactor * (entry != nullptr ? entry->GetSize() : 0.0f);
  if (pullingBody != nullptr) {
    MassProperties sphere;
    sphere.SetSphere(kPullMassFactor * ragdoll->GetTotalMass(), radius);
    pullingBody->SetMassProperties(sphere);
  }
  joint->SetAnchor(pullingBody, pinnedBody, pinPoint);
  joint->flags &= ~PhysicsJoint::kKeepColliding;
  joint->user = &pulling;
  joint->removalCallback = &ForgetImpaleJoint;
  BeginBodyOverride();
  LoosenRagdoll();
  state = kPulling;
}

void ImpaleComponent::BeginBodyOverride() {
  if (bodyOverride == 0) {
    RenewMass(*pinnedBody);
    bodyOverride = 1;
  }
  SetEntryBits(*pinnedBody, kEntryDynamicPairs, false);
}

void ImpaleComponent::EndBodyOverride() {
  if (!PinnedBodyIsLive()) return;
  if (bodyOverride != 0) {
    RenewMass(*pinnedBody);
    bodyOverride = 0;
  }
  SetEntryBits(*pinnedBody, kEntryDynamicPairs, true);
}

void ImpaleComponent::LoosenRagdoll() {
  if (loosened != 0) return;
  if (Ragdoll* ragdoll = VictimRagdoll()) {
    savedValues.assign(static_cast<size_t>(ragdoll->BoneCount()), ImpaleSavedContact{0.0f, 0.0f});
    for (int32_t i = 0; i < ragdoll->BoneCount(); ++i) {
      RagdollBone& bone = *ragdoll->GetBone(i);
      if (bone.joint != nullptr) LoosenRagdollJoint(*bone.joint);
      PhysicsShape* shape = bone.body != nullptr ? bone.body->shapes : nullptr;
      if (shape == nullptr) continue;
      savedValues[static_cast<size_t>(i)] = {shape->restitution, shape->friction};
      shape->restitution = 0.0f;
      shape->friction = 0.0f;
    }
  }
  loosened = 1;
}

bool ImpaleComponent::AttachRope(const Vector3& point, const Vector3& normal) {
  const bool hasBody = PinnedBodyIsLive();
  if (hasBody) StopBody(*pinnedBody);
  anchorPoint = point;
  anchorNormal = normal;
  ReturnJoint();
  if (Ragdoll* ragdoll = VictimRagdoll()) {
    // A pull that found no free joint has no body to anchor: it is only marked anchored.
    jointWorld_ = ragdoll->Setup().world;
    joint = hasBody && jointWorld_ != nullptr ? jointWorld_->AllocJoint() : nullptr;
    if (hasBody) {
      pinnedBody->SetPosition(point);
      StopBody(*pinnedBody);
    }
    if (joint != nullptr) {
      joint->SetAnchor(nullptr, pinnedBody, point);
      joint->flags |= PhysicsJoint::kKeepColliding;
      joint->removalCallback = &ForgetImpaleJoint;
      if (const Instance* arrow = projectile.IsSet() ? GetInstance(projectile) : nullptr) {
        joint->user = const_cast<Instance*>(arrow);
        joint->anchorA = arrow->position;  // the world side holds the body at the arrow
      }
    }
    state = kAnchored;
    if (hasBody) SetEntryBits(*pinnedBody, kEntryTestsStatic, false);
  } else {
    const HealthComponent* health = FindHealthComponent(owner);
    if (health != nullptr && health->currentHealth > 0) Finish();
    state = kAnchored;
  }
  return true;
}

void ImpaleComponent::Finish() {
  if (state == kPulling) {
    Ragdoll* ragdoll = VictimRagdoll();
    const RagdollBone* bone = ragdoll != nullptr ? ragdoll->GetBone(bodyIndex) : nullptr;
    if (bone != nullptr && bone->body != nullptr) bone->body->SetLinearVelocity(kStill);
  }
  EndBodyOverride();
  ClearPull();
}

void ImpaleComponent::Release(Instance& pulling, float pullMass, const Vector3& pinPoint, const Vector3& pullVelocity) {
  if (PhysicsBody* body = ProjectileComponent::BodyOf(&pulling)) StopBody(*body);
  Ragdoll* ragdoll = VictimRagdoll();
  if (ragdoll == nullptr) return;
  const float mass = ragdoll->GetTotalMass();
  // Two massless sides share no momentum (and no division by zero).
  const float total = mass + pullMass;
  if (!(total > 0.0f)) return;
  const float share = mass * pullMass / total;
  const Vector3 push = {pullVelocity.x * share, pullVelocity.y * share, pullVelocity.z * share, 0.0f};
  // A linear push: the body nearest the pin point moves on without turning.
  if (push.IsNearZero()) return;
  if (PhysicsBody* nearest = ragdoll->NearestBody(pinPoint)) {
    nearest->Wake();
    nearest->ApplyImpulse(push);
  }
}

void ImpaleComponent::CheckValid() {
  if (state == kIdle) return;
  if (owner != nullptr && projectile.IsSet() && GetInstance(projectile) != nullptr) return;
  Finish();
}

void ImpaleComponent::Destroy() {
  Finish();
  // A joint kept after the pull would hold the removed victim's body to the wall or arrow.
  ReturnJoint();
  std::vector<ImpaleSavedContact>().swap(savedValues);
}

ImpaleComponentStore& ImpaleComponentArray() {
  static ImpaleUpdater updater;
  static ImpaleComponentStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}

ImpaleComponent* CreateImpaleComponent(Instance& victim) {
  ImpaleComponent* impale = ImpaleComponentArray().Add(victim.handle.slotIndex, victim.handle.uniqueId);
  if (impale != nullptr) impale->Init(victim);
  return impale;
}

ImpaleComponent* FindImpaleComponent(const Instance* instance) {
  return instance != nullptr ? ImpaleComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId)
                             : nullptr;
}

void RemoveImpaleComponent(const Instance& instance) {
  ImpaleComponentStore& array = ImpaleComponentArray();
  ImpaleComponent* impale = array.Find(instance.handle.slotIndex, instance.handle.uniqueId);
  if (impale == nullptr) return;
  impale->Destroy();
  array.Remove(instance.handle.slotIndex);
}

void UpdateAllImpales() { RunComponentPass(&ImpaleComponentArray(), ComponentPass::kUpdate, 0.0f, nullptr); }

}  // namespace zyn
