/*
 * Makes, tracks and tears down the joints an instance owns, working from its table of joint
 * definitions. CreateJoint picks a builder by the definition's type and keeps the result in live_,
 * while the instance at the other end notes it in incoming_, so the link can be undone from either
 * side. A kept joint points back at its component, which lets the world report a removal. Update
 * feeds rope and pulley segments to the rope scene, and range watches placed on the owner's rigid
 * body come back as events.
 */
#include "game/physics/components/PhysicsJointComponent.h"

#include <cstring>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/components/JointKindServices.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/components/PhysicsComponentParts.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/RopeObject.h"
#include "game/physics/components/RopeScene.h"

namespace zyn {

namespace {

/// A gear between the other side's slider and the owner's hinge turns its ratio to radians.
constexpr float kGearDegreesToRadians = 0.017453292f;

Vector3 AnchorTranslation(const Matrix& m) {
  const Vector3 t = m.GetTranslation();
  return Vector3{t.x, t.y, t.z, 0.0f};
}

PhysicsBody* JointSideBody(Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

// The body a side is anchored on: a ragdoll part's for a spec of kind 1, else the rigid body's.
PhysicsBody* ResolveJointBody(Instance* instance, const JointAnchorSpec& spec) {
  // Kinds 0 and 2 share the rigid body, and so would an unknown kind; it is ResolveJointAnchor
  // that turns an unknown kind down.
  if (spec.kind != JointAnchorSpec::kRagdollMarker) return JointSideBody(instance);
  const RagdollComponent* ragdoll = FindRagdollComponent(instance);
  if (ragdoll == nullptr || ragdoll->GetRagdoll() == nullptr) return nullptr;
  const RagdollBone* bone = ragdoll->GetRagdoll()->GetBone(spec.ragdollPart);
  return bone != nullptr ? bone->body : nullptr;
}

// Copies the bytes instead of casting the pointer, because kind 2's reference starts at byte 6 of
// the spec, which is not a multiple of four.
MarkerRef RefAt(const uint8_t* bytes) {
  MarkerRef ref;
  std::memcpy(&ref, bytes, sizeof(ref));
  return ref;
}

// The world matrix a side is anchored at; false when its marker cannot be found.
bool ResolveJointAnchor(Instance& instance, const JointAnchorSpec& spec, Matrix* out) {
  Matrix instanceMatrix;
  instanceMatrix.SetIdentity();  // the instance keeps the matrix's last lane
  instance.GetWorldMatrix(instanceMatrix);
  switch (spec.kind) {
    case JointAnchorSpec::kModelMarker: {
      Matrix local;
      // Model 255 means that no model was chosen, so the marker lookup is not even asked.
      if (spec.model == JointAnchorSpec::kNoModel) return false;
      if (!PhysicsComponentPartsSlot().Get().ModelMarker(instance, spec.model, spec.marker, &local)) return false;
      MatrixMultiply(out, local, instanceMatrix);
      return true;
    }
    case JointAnchorSpec::kRagdollMarker:
      return GetMarkerMatrix(&instance, RefAt(spec.ragdollMarkerRef), out, false) != 0;
    case JointAnchorSpec::kBodyMarker:
      return GetMarkerMatrix(&instance, RefAt(spec.bodyMarkerRef), out, false) != 0;
    default:
      return false;
  }
}

// A model marker of the instance in world space.
bool ModelMarkerPoint(Instance& instance, uint32_t model, uint32_t marker, Vector3* out) {
  Matrix local;
  if (!PhysicsComponentPartsSlot().Get().ModelMarker(instance, model, marker, &local)) return false;
  Matrix instanceMatrix;
  instanceMatrix.SetIdentity();  // the instance keeps the matrix's last lane
  instance.GetWorldMatrix(instanceMatrix);
  Matrix world;
  MatrixMultiply(&world, local, instanceMatrix);
  *out = AnchorTranslation(world);
  return true;
}

// A null body stands for the world, whose anchors are already world points; a body's anchor is in
// its own frame and has to be carried out of it.
Vector3 WorldAnchor(const PhysicsBody* body, const Vector3& anchor) {
  if (body == nullptr) return anchor;
  Vector3 out;
  body->LocalToWorldPoint(&out, anchor);
  return out;
}

// The world side of a joint does not move, hence the zero velocity for a null body.
Vector3 LinearVelocityOf(const PhysicsBody* body) { return body != nullptr ? body->linearVelocity : Vector3{}; }

// Runs a destroy asked while the step was locked, once the step is over.
void ReplayDestroy(const InstanceHandle* handles, uint32_t, const void* payload) {
  // The owner is looked up again by slot and unique id, since it may have gone between the request
  // and the replay. The joint may have gone too, in which case DestroyJoint finds no entry and
  // returns.
  Instance* owner = FindInstance(handles[0].slotIndex, handles[0].uniqueId);
  PhysicsJointComponent* component = FindPhysicsJointComponent(owner);
  uint16_t jointIndex = 0;
  std::memcpy(&jointIndex, payload, sizeof(jointIndex));
  if (component != nullptr) component->DestroyJoint(jointIndex);
}

}  // namespace

// Can be null: BuildJoint then refuses, FreeJointOf skips the free, and DestroyJoint goes on
// without its lock test.
PhysicsWorld* JointWorld() { return GetMultibodyClient().World(); }

PhysicsJointComponent::~PhysicsJointComponent() {
  // The owner's rigid body may outlive this component: its watches of our ranges go first.
  if (RigidbodyComponent* rigid = FindRigidbodyComponent(owner)) {
    for (const RangeWatch& w : watches_) {
      // The arguments repeat those EnableJointRange used when it added the watch, the range index
      // serving as the last one as well, so that the same watch is matched.
      rigid->RemoveJointWatches(w.mode, w.jointIndex, w.range, w.axis, static_cast<int64_t>(w.range));
    }
  }
  // Joints other instances made to this one are dropped from their makers' lists first; ReleaseAll
  // then handles the joints made here.
  DropIncoming();
  ReleaseAll();
}

// Stopping at the first match is enough: EnableJointRange forgets a key before it stores it, so a
// key is in the list at most once.
void PhysicsJointComponent::ForgetWatch(const RangeWatch& key) {
  for (uint32_t i = 0; i < watches_.Count(); ++i) {
    const RangeWatch& w = watches_[i];
    if (w.jointIndex == key.jointIndex && w.range == key.range && w.axis == key.axis && w.mode == key.mode) {
      watches_.EraseAt(i);
      return;
    }
  }
}

// An index has at most one entry, because CreateJoint refuses an index that is already live. The
// pointer leads into live_, so look it up again after anything that may change the list.
PhysicsJointEntry* PhysicsJointComponent::Find(uint16_t jointIndex) {
  for (PhysicsJointEntry& entry : live_) {
    if (entry.jointIndex == jointIndex) return &entry;
  }
  return nullptr;
}

const PhysicsJointEntry* PhysicsJointComponent::FindEntry(uint16_t jointIndex) const {
  for (const PhysicsJointEntry& entry : live_) {
    if (entry.jointIndex == jointIndex) return &entry;
  }
  return nullptr;
}

// Null has two meanings here: no entry for the index, or an entry whose joint the world has
// already removed.
PhysicsJoint* PhysicsJointComponent::FindJoint(uint16_t jointIndex) const {
  const PhysicsJointEntry* entry = FindEntry(jointIndex);
  return entry != nullptr ? entry->joint : nullptr;
}

void PhysicsJointComponent::Send(uint32_t kind, uint32_t jointIndex, uint32_t rangeIndex) const {
  EventManager* events = GetEventManager();
  if (events == nullptr || owner == nullptr) return;
  PhysicsJointEventPayload payload{kind, jointIndex, rangeIndex, 0, {0, 0}};
  events->SendByName(kPhysicsJointEvent, owner, sizeof(payload), &payload, 0);
}

void PhysicsJointComponent::OnJointRemoved(void* self, PhysicsJoint* joint) {
  // The world frees a body's joints with the body: the entry stays, without its joint.
  for (PhysicsJointEntry& entry : static_cast<PhysicsJointComponent*>(self)->live_) {
    // The index stays taken until DestroyJoint runs, which still has the rope, the renderable and
    // the other side's record to release.
    if (entry.joint == joint) entry.joint = nullptr;
  }
}

// The joint stores this component's address, so the component must not move or go away while the
// link stands. FreeJointOf and DropEntry cut the link before they let go of an entry.
void PhysicsJointComponent::Keep(PhysicsJointEntry& entry, PhysicsJoint* joint) {
  entry.joint = joint;
  joint->user = this;
  joint->removalCallback = &PhysicsJointComponent::OnJointRemoved;
}

void PhysicsJointComponent::FreeJointOf(PhysicsJointEntry& entry) {
  PhysicsJoint* joint = entry.joint;
  // Cleared before anything else, so a second call for the same entry finds nothing to free.
  entry.joint = nullptr;
  if (joint == nullptr) return;
  // A free the locked world defers must not call back into an entry that is gone by then.
  joint->user = nullptr;
  joint->removalCallback = nullptr;
  // The sound manager knows the joint by its address, so it has to forget it before the world
  // takes the joint back.
  if (PhysicsSoundManager* sounds = PhysicsSoundManager::Get()) sounds->UnregisterJoint(joint);
  if (PhysicsWorld* world = JointWorld()) world->FreeJoint(joint);
}

// The entry owns its renderable and its rope simulation. Both pointers are nulled after release,
// so a repeated call does nothing; the joint itself is left to FreeJointOf.
void PhysicsJointComponent::ReleaseParts(PhysicsJointEntry& entry) {
  if (entry.renderable != nullptr) RopeSceneSlot().Get().ReleaseEntity(entry.renderable);
  entry.renderable = nullptr;
  if (entry.rope != nullptr) {
    entry.rope->Unlink();
    delete entry.rope;
  }
  entry.rope = nullptr;
}

bool PhysicsJointComponent::CreateJoint(const JointRequest& request, Instance* other, const Vector3* pointA,
                                        const Vector3* pointB) {
  // Refuses a component without definitions, an index past the table and an index already live.
  // Later code relies on this: a live entry's index is below the table's count.
  if (definitions == nullptr || request.jointIndex >= definitions->count || Find(request.jointIndex) != nullptr) {
    return false;
  }
  const JointDef& def = definitions->definitions.Get()[request.jointIndex];
  // The class settles what request.other points at: a 16-bit joint index for class 3 (gear), a
  // JointAnchorSpec for the rest. A class 0 request for a rope, whose class is 1, ends here,
  // before a builder reads the pointer as the wrong thing.
  if (request.requestClass != RequestClassOf(def.type)) return false;
  PhysicsJointEntry entry;
  entry.other = other;
  entry.jointIndex = request.jointIndex;
  Vector3 effectsAt{};
  if (!BuildJoint(def, request, other, pointA, pointB, entry, &effectsAt)) {
    FreeJointOf(entry);  // a joint made before the failure goes back
    ReleaseParts(entry);
    return false;
  }
  // The other side records the joint first: without its record the joint could not be torn
  // down from there, so a full array fails the creation whole.
  if (other != nullptr && other != owner) {
    PhysicsJointComponent* mirror = FindPhysicsJointComponent(other);
    // An instance without a joint component gets one just to hold the record, which its
    // DropIncoming needs when that side goes away first.
    if (mirror == nullptr) mirror = CreatePhysicsJointComponent(*other, nullptr);
    if (mirror == nullptr) {
      FreeJointOf(entry);
      ReleaseParts(entry);
      return false;
    }
    mirror->AddIncoming(request.jointIndex, owner);
  }
  const JointType type = static_cast<JointType>(def.type);
  // BuildGear is given no effectsAt to fill, so a gear has no point to play effects at, and it
  // takes no sound either.
  if (type != JointType::kGear) {
    AddSound(def, *entry.joint);
    if (def.playEffects != 0 && def.effects.Get() != nullptr) {
      Instance* at = type == JointType::kPulley ? other : owner;
      if (at != nullptr) JointKindServicesSlot().Get().PlayEffects(*at, def.effects.Get(), effectsAt);
    }
  }
  Send(PhysicsJointEventPayload::kCreated, request.jointIndex, 0);
  // From here the list's entry owns the joint, rope and renderable; the local one must not be
  // released as on the failure paths above.
  live_.PushBack(entry);
  return true;
}

bool PhysicsJointComponent::BuildJoint(const JointDef& def, const JointRequest& request, Instance* other,
                                       const Vector3* pointA, const Vector3* pointB, PhysicsJointEntry& entry,
                                       Vector3* effectsAt) {
  // Checked once for all builders, which then use owner and JointWorld() without a test of their
  // own.
  if (owner == nullptr || JointWorld() == nullptr) return false;
  switch (static_cast<JointType>(def.type)) {
    case JointType::kGear: return BuildGear(def, request, other, entry);
    case JointType::kRope: return BuildRope(def, request, other, pointA, entry, effectsAt);
    case JointType::kPulley: return BuildPulley(def, request, other, pointA, pointB, entry, effectsAt);
    // Types 0 to 9 end up here; a table that passed validation has no type 10.
    default: return BuildGeneric(def, other, entry, effectsAt);
  }
}

// Couples two joints that already exist: one of the owner's, named by the definition, and one of
// the other instance's, named by the request. Both must be live with their joints still present,
// so gears have to be created after the joints they connect.
bool PhysicsJointComponent::BuildGear(const JointDef& def, const JointRequest& request, Instance* other,
                                      PhysicsJointEntry& entry) {
  if (other == nullptr || other == owner || request.other == nullptr) return false;
  PhysicsJointComponent* otherJoints = FindPhysicsJointComponent(other);
  uint16_t otherIndex = 0;
  std::memcpy(&otherIndex, request.other, sizeof(otherIndex));
  PhysicsJoint* own = FindJoint(def.Half(JointDef::kGearOwnIndex));
  PhysicsJoint* driven = otherJoints != nullptr ? otherJoints->FindJoint(otherIndex) : nullptr;
  if (own == nullptr || driven == nullptr) return false;
  PhysicsJoint* joint = JointWorld()->AllocJoint();
  if (joint == nullptr) return false;
  Keep(entry, joint);
  float ratio = def.Float(JointDef::kRatio);
  // Just this pairing is converted: a slider on the other side driving the owner's hinge. A stored
  // ratio of 90 becomes about 1.571; with the two kinds swapped, or with two hinges, the ratio is
  // used as stored.
  if (driven->kind == static_cast<uint8_t>(JointKind::kSlider) && own->kind == static_cast<uint8_t>(JointKind::kHinge)) {
    ratio *= kGearDegreesToRadians;
  }
  joint->SetupGear(driven, own, ratio);
  JointKindServicesSlot().Get().ApplyParameters(*joint, JointKind::kGear, def.Parameters());
  return true;
}

// Joins the owner's anchor to a point on another body or in the world. The far point is pointA
// when there is no other instance and a point was given. Otherwise it comes from the request's
// spec, resolved on the other instance, or on the owner when there is none.
bool PhysicsJointComponent::BuildRope(const JointDef& def, const JointRequest& request, Instance* other,
                                      const Vector3* pointA, PhysicsJointEntry& entry, Vector3* effectsAt) {
  // A rope from the owner to itself also counts as tied to the world: its far body stays null,
  // though its far point is still resolved from the request's spec.
  const bool toWorld = other == nullptr || other == owner;
  PhysicsBody* otherBody = nullptr;
  if (!toWorld) {
    if (request.other == nullptr) return false;
    otherBody = ResolveJointBody(other, *static_cast<const JointAnchorSpec*>(request.other));
  }
  const JointAnchorSpec spec = def.Anchor();
  PhysicsBody* ownBody = ResolveJointBody(owner, spec);
  if (ownBody == nullptr) return false;
  Matrix ownAnchor;
  if (!ResolveJointAnchor(*owner, spec, &ownAnchor)) return false;
  Vector3 otherPoint;
  if (other == nullptr && pointA != nullptr) {
    otherPoint = *pointA;
  } else {
    Matrix otherAnchor;
    if (request.other == nullptr) return false;
    Instance& side = other != nullptr ? *other : *owner;
    if (!ResolveJointAnchor(side, *static_cast<const JointAnchorSpec*>(request.other), &otherAnchor)) return false;
    otherPoint = AnchorTranslation(otherAnchor);
  }
  const Vector3 ownPoint = AnchorTranslation(ownAnchor);
  PhysicsJoint* joint = JointWorld()->AllocJoint();
  if (joint == nullptr) return false;
  // Kept as soon as it exists, so that entry.joint is what CreateJoint frees if a build fails
  // later.
  Keep(entry, joint);
  // The other side goes in first and the owner second; the rope simulation below is given its ends
  // in the same order.
  joint->SetupRope(otherBody, ownBody, otherPoint, ownPoint, 0.0f);
  JointKindServicesSlot().Get().ApplyParameters(*joint, JointKind::kRope, def.Parameters());
  // Offset 52 counts from the start of the record, which is byte 32 of the parameter block (52 -
  // 20). The same block, 176 bytes long (196 - 20), then describes the simulation.
  if (def.Byte(JointDef::kMakesRope) != 0) {
    entry.rope = RopeSim::CreateFromDesc(def.Parameters(), JointDef::kParameterBytes, otherPoint,
                                         LinearVelocityOf(otherBody), 1, ownPoint, LinearVelocityOf(ownBody), 1);
  }
  entry.renderable = RopeObject::CreateRopeRenderable(owner);
  // Hidden until Update has given it a first segment; before that it has no end points to show. A
  // null renderable is accepted, and the joint then works without being drawn.
  if (entry.renderable != nullptr) RopeSceneSlot().Get().SetVisible(entry.renderable, false);
  *effectsAt = ownPoint;
  return true;
}

// Needs a rigid body on both sides and four world points: for each side the anchor on the body and
// the fixed point its rope runs to. pointA replaces the owner's fixed point and pointB the
// other's, both taken as world points; without them the fixed points come from model markers.
bool PhysicsJointComponent::BuildPulley(const JointDef& def, const JointRequest& request, Instance* other,
                                        const Vector3* pointA, const Vector3* pointB, PhysicsJointEntry& entry,
                                        Vector3* effectsAt) {
  PhysicsBody* ownBody = JointSideBody(owner);
  PhysicsBody* otherBody = JointSideBody(other);
  if (ownBody == nullptr || otherBody == nullptr || request.other == nullptr) return false;
  const auto& spec = *static_cast<const JointAnchorSpec*>(request.other);
  Vector3 ownAnchor, ownFixed, otherAnchor, otherFixed;
  if (!ModelMarkerPoint(*owner, def.Byte(JointDef::kPulleyModel), def.Byte(JointDef::kPulleyAnchorMarker), &ownAnchor)) {
    return false;
  }
  if (pointA != nullptr) {
    ownFixed = *pointA;
  } else if (!ModelMarkerPoint(*owner, def.Byte(JointDef::kPulleyModel), def.Byte(JointDef::kPulleyFixedMarker), &ownFixed)) {
    return false;
  }
  if (!ModelMarkerPoint(*other, spec.model, spec.marker, &otherAnchor)) return false;
  if (pointB != nullptr) {
    otherFixed = *pointB;
  } else if (!ModelMarkerPoint(*other, spec.model, spec.bodyMarkerRef[0], &otherFixed)) {
    return false;
  }
  PhysicsJoint* joint = JointWorld()->AllocJoint();
  if (joint == nullptr) return false;
  Keep(entry, joint);
  // The set-up can refuse the points or the ratio. The joint is already in the entry by then, so
  // CreateJoint's failure path gives it back.
  if (!joint->SetupPulley(ownBody, otherBody, ownFixed, ownAnchor, otherFixed, otherAnchor, def.Float(JointDef::kRatio))) {
    return false;
  }
  JointKindServicesSlot().Get().ApplyParameters(*joint, JointKind::kPulley, def.Parameters());
  entry.renderable = RopeObject::CreateRopeRenderable(owner);
  if (entry.renderable != nullptr) RopeSceneSlot().Get().SetVisible(entry.renderable, false);
  *effectsAt = ownAnchor;
  return true;
}

// Handles the types that need a single anchor matrix. Without another instance, body A stays null
// and the owner's body is tied to the world; with one, the owner's rigid body is A and body B
// comes from the other instance. The anchor matrix is the owner's in both cases.
bool PhysicsJointComponent::BuildGeneric(const JointDef& def, Instance* other, PhysicsJointEntry& entry,
                                         Vector3* effectsAt) {
  const JointAnchorSpec spec = def.Anchor();
  Instance* sideB = other != nullptr ? other : owner;
  PhysicsBody* bodyB = ResolveJointBody(sideB, spec);
  if (bodyB == nullptr) return false;
  PhysicsBody* bodyA = nullptr;
  if (other != nullptr) {
    const RigidbodyComponent* rigid = FindRigidbodyComponent(owner);
    if (rigid == nullptr) return false;
    bodyA = rigid->body;
  }
  Matrix anchor;
  if (!ResolveJointAnchor(*owner, spec, &anchor)) return false;
  const JointKind kind = JointTypeToKind(def.type);
  PhysicsJoint* joint = JointKindServicesSlot().Get().CreateJointByKind(*JointWorld(), kind, bodyA, bodyB, anchor);
  if (joint == nullptr) return false;
  Keep(entry, joint);
  JointKindServicesSlot().Get().ApplyParameters(*joint, kind, def.Parameters());
  *effectsAt = AnchorTranslation(anchor);
  return true;
}

void PhysicsJointComponent::AddSound(const JointDef& def, PhysicsJoint& joint) const {
  uint32_t reference = 0;
  uint32_t parameter = 0;
  // The sound words sit at offsets that depend on the type: 20 for the generic ones, 52 for
  // pulleys, 124 for ropes, with the parameter 64 bytes further on. Reading a rope at 52 would
  // take its makes-rope byte for part of a sound reference.
  switch (static_cast<JointType>(def.type)) {
    case JointType::kRope:
      reference = def.Word(JointDef::kRopeSound);
      parameter = def.Word(JointDef::kRopeSoundParameter);
      break;
    case JointType::kPulley:
      reference = def.Word(JointDef::kPulleySound);
      parameter = def.Word(JointDef::kPulleySoundParameter);
      break;
    default:
      reference = def.Word(JointDef::kGenericSound);
      parameter = def.Word(JointDef::kGenericSoundParameter);
      break;
  }
  PhysicsSoundManager* sounds = PhysicsSoundManager::Get();
  if (reference == 0 || sounds == nullptr) return;
  const auto sound = Ptr32<const SoundDefinition>::FromWord(reference);
  // Limit reports are switched on here only when the registration succeeds; a zero reference means
  // no sound and has already returned.
  if (sounds->RegisterJoint(&joint, sound.Get(), parameter)) joint.flags |= PhysicsJoint::kReportLimits;
}

void PhysicsJointComponent::DestroyJoint(uint16_t jointIndex) {
  PhysicsWorld* world = JointWorld();
  // A locked world can't have its joints freed mid-step. The command names the owner by handle and
  // not by address, so that ReplayDestroy can tell when the instance is gone.
  if (world != nullptr && world->IsLocked() && owner != nullptr) {
    // Replayed once after the step, so a later joint of the same index is not destroyed too.
    world->Commands().PostGame(&ReplayDestroy, &owner->handle, 1, &jointIndex, sizeof(jointIndex));
    return;
  }
  PhysicsJointEntry* entry = Find(jointIndex);
  if (entry == nullptr) return;
  ReleaseParts(*entry);
  if (entry->other != nullptr && entry->other != owner) {
    if (PhysicsJointComponent* mirror = FindPhysicsJointComponent(entry->other)) mirror->RemoveIncoming(jointIndex, owner);
  }
  // Sent while the entry still holds its joint, so listeners can look it up; the rope and
  // renderable are already released.
  Send(PhysicsJointEventPayload::kDestroyed, jointIndex, 0);
  entry = Find(jointIndex);  // the event's listeners may have changed the list
  if (entry == nullptr) return;
  FreeJointOf(*entry);
  live_.EraseAt(static_cast<uint32_t>(entry - live_.begin()));
}

void PhysicsJointComponent::AddIncoming(uint16_t jointIndex, Instance* maker) {
  incoming_.PushBack(IncomingJoint{jointIndex, maker});
}

// Both fields are compared because indexes belong to their maker: two instances can each have a
// joint 0 attached to this one.
void PhysicsJointComponent::RemoveIncoming(uint16_t jointIndex, const Instance* maker) {
  for (uint32_t i = 0; i < incoming_.Count(); ++i) {
    if (incoming_[i].jointIndex == jointIndex && incoming_[i].maker == maker) {
      incoming_.EraseAt(i);
      return;
    }
  }
}

// Called by the other side's DropIncoming on the component that made the joint. It leaves that
// side's incoming_ alone, since the caller is walking the list and clears it afterwards. It sends
// no event and does not free the joint.
void PhysicsJointComponent::DropEntry(uint16_t jointIndex) {
  PhysicsJointEntry* entry = Find(jointIndex);
  if (entry == nullptr) return;
  ReleaseParts(*entry);
  // The joint goes with the body the world is removing; its callback must not find us.
  if (entry->joint != nullptr) {
    entry->joint->user = nullptr;
    entry->joint->removalCallback = nullptr;
  }
  live_.EraseAt(static_cast<uint32_t>(entry - live_.begin()));
}

// Entries stay in place during the loop and are cleared together at the end, so nothing shifts
// under the iteration. Unlike DestroyJoint, it sends no destroyed events and does not wait for a
// locked world.
void PhysicsJointComponent::ReleaseAll() {
  for (PhysicsJointEntry& entry : live_) {
    ReleaseParts(entry);
    if (entry.other != nullptr && entry.other != owner) {
      if (PhysicsJointComponent* mirror = FindPhysicsJointComponent(entry.other)) {
        mirror->RemoveIncoming(entry.jointIndex, owner);
      }
    }
    FreeJointOf(entry);
  }
  live_.Clear();
}

void PhysicsJointComponent::DropIncoming() {
  for (const IncomingJoint& record : incoming_) {
    if (record.maker == nullptr) continue;
    if (PhysicsJointComponent* maker = FindPhysicsJointComponent(record.maker)) maker->DropEntry(record.jointIndex);
  }
  incoming_.Clear();
}

void PhysicsJointComponent::SetJointLimits(uint16_t jointIndex, int32_t limitSet) {
  PhysicsJointEntry* entry = Find(jointIndex);
  const JointAxisSets* sets = definitions != nullptr ? definitions->limitSets.Get() : nullptr;
  // Set indexes are checked here, when used, and not at load. Validation caps the sets at 32767,
  // so the highest index, 32766, fits the 16-bit field below.
  if (entry == nullptr || sets == nullptr || limitSet < 0 || static_cast<uint32_t>(limitSet) >= sets->count) return;
  // Recorded even when the world has already removed the joint; the set is applied just to a joint
  // that is still there.
  entry->limitSet = static_cast<int16_t>(limitSet);
  if (entry->joint != nullptr) {
    JointKindServicesSlot().Get().ApplyLimitSet(*entry->joint, static_cast<JointKind>(entry->joint->kind),
                                                sets->sets[limitSet]);
  }
}

void PhysicsJointComponent::SetJointMotor(uint16_t jointIndex, int32_t motorSet, bool enable) {
  PhysicsJointEntry* entry = Find(jointIndex);
  const JointAxisSets* sets = definitions != nullptr ? definitions->motorSets.Get() : nullptr;
  if (entry == nullptr || sets == nullptr || motorSet < 0 || static_cast<uint32_t>(motorSet) >= sets->count) return;
  entry->motorSet = static_cast<int16_t>(motorSet);
  if (entry->joint != nullptr) {
    JointKindServicesSlot().Get().ApplyMotorSet(*entry->joint, static_cast<JointKind>(entry->joint->kind),
                                                sets->sets[motorSet]);
  }
  // Reached only with a valid set: a bad index returns above and leaves the motor's on or off
  // state as it was.
  EnableJointMotor(jointIndex, enable);
}

void PhysicsJointComponent::EnableJointMotor(uint16_t jointIndex, bool enable) {
  PhysicsJointEntry* entry = Find(jointIndex);
  if (entry == nullptr || entry->joint == nullptr) return;
  PhysicsJoint& joint = *entry->joint;
  if (enable) {
    // A sleeping body would not respond to the motor, so both ends are woken first. Switching the
    // motor off wakes nobody.
    if (joint.bodyA != nullptr) joint.bodyA->Wake();
    if (joint.bodyB != nullptr) joint.bodyB->Wake();
  }
  for (uint32_t axis = 0; axis < kJointAxes; ++axis) joint.SetMotorEnabled(axis, enable);  // driven axes only
}

void PhysicsJointComponent::EnableJointRange(uint16_t jointIndex, int32_t range, bool enable) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(owner);
  const PhysicsJointEntry* entry = Find(jointIndex);
  if (rigid == nullptr || entry == nullptr || definitions == nullptr || range < 0 ||
      static_cast<uint32_t>(range) >= definitions->rangeCount) {
    return;
  }
  const JointRangeDef& def = definitions->ranges.Get()[range];
  // In bounds because the entry was found, and CreateJoint admits no index at or past the table's
  // count.
  const uint8_t type = definitions->definitions.Get()[jointIndex].type;
  if (def.type != type) return;
  const uint32_t watchMode = def.selector;
  auto watch = [&](uint32_t axis, float low, float high) {
    const RangeWatch key{jointIndex, static_cast<uint32_t>(range), axis, watchMode};
    // Removing first serves both uses: enabling again replaces the old watch instead of adding a
    // second one, and disabling is the same path without the add.
    rigid->RemoveJointWatches(watchMode, jointIndex, key.range, axis, range);  // one watch per key
    ForgetWatch(key);
    if (enable) {
      // The callback gets the owner's slot and unique id instead of a pointer, so a report that
      // comes after the instance has gone can be recognised.
      rigid->AddJointWatch(watchMode, jointIndex, key.range, axis, low, high, key.range, &OnJointRangeChanged,
                           owner->handle.slotIndex, owner->handle.uniqueId);
      // Remembered so that the destructor can take the watch off the rigid body.
      watches_.PushBack(key);
    }
  };
  // The axis and bounds by joint type: hinges and sliders keep their low bound in the axis word.
  switch (static_cast<JointType>(type)) {
    case JointType::kHinge:
    case JointType::kSlider: {
      float low = 0.0f;
      // The word holds a float's bits, so they are copied and not converted. Bits 0x3F800000 give
      // 1.0; a cast from the integer would give 1065353216.0.
      std::memcpy(&low, &def.axis, sizeof(low));
      watch(0, low, def.words[0]);
      break;
    }
    case JointType::kCylinder:
    case JointType::kUniversal:
    case JointType::kPlanar:
    case JointType::kSlidingUniversal:
    case JointType::kOrientationLock: {
      const uint32_t axes = (type == static_cast<uint8_t>(JointType::kCylinder) ||
                             type == static_cast<uint8_t>(JointType::kUniversal)) ? 2 : 3;
      // As unsigned, a negative axis turns into a huge number (-1 becomes 4294967295) and fails
      // the test below. Axis 2 passes for a planar joint, which has three, and is ignored for a
      // universal one, which has two.
      const auto axis = static_cast<uint32_t>(def.axis);
      if (axis < axes) watch(axis, def.words[0], def.words[1]);
      break;
    }
    default:
      // Types without bounds of their own get one watch on axis 0 with both bounds zero; the
      // stored words are not read.
      watch(0, 0.0f, 0.0f);
      break;
  }
}

void PhysicsJointComponent::OnJointRangeChanged(uint32_t, uint32_t jointIndex, uint32_t range, uint32_t,
                                                uint32_t, uint32_t entered, uint32_t ownerSlot, uint32_t ownerId) {
  Instance* instance = FindInstance(ownerSlot, ownerId);
  if (const PhysicsJointComponent* component = FindPhysicsJointComponent(instance)) {
    component->Send(entered != 0 ? PhysicsJointEventPayload::kRangeEntered : PhysicsJointEventPayload::kRangeLeft,
                    jointIndex, range);
  }
}

void PhysicsJointComponent::Update() {
  for (PhysicsJointEntry& entry : live_) {
    const PhysicsJoint* joint = entry.joint;
    // Entries drop out here when the world has removed their joint or when they have nothing to
    // draw.
    if (joint == nullptr || entry.renderable == nullptr) continue;
    if (joint->kind != static_cast<uint8_t>(JointKind::kRope) && joint->kind != static_cast<uint8_t>(JointKind::kPulley)) {
      continue;
    }
    RopeScene& scene = RopeSceneSlot().Get();
    // The table needs no null test: an entry can exist only if CreateJoint found definitions.
    const JointDef& def = definitions->definitions.Get()[entry.jointIndex];
    // The anchors are converted anew at every update, because the bodies they are fixed to move.
    scene.SetSegment(entry.renderable, WorldAnchor(joint->bodyA, joint->anchorA), WorldAnchor(joint->bodyB, joint->anchorB),
                     def.Parameters());
    scene.SetVisible(entry.renderable, true);
    scene.Refresh(entry.renderable);
  }
}

uintptr_t PhysicsJointComponent::Answer(uint32_t queryId, uint32_t argument) const {
  // Just the low 16 bits count: an argument of 0x00020001 asks about 1.
  const uint16_t n = static_cast<uint16_t>(argument & 0xFFFFu);
  switch (queryId) {
    case kJointOfEntryQuery:
      // Goes by position in live_, not by joint index. With joints 5 and 7 live in that order, 1
      // gives joint 7 here, while the index query below gives 0 for it. Positions may change when
      // an entry is erased.
      return n < live_.Count() ? reinterpret_cast<uintptr_t>(live_[n].joint) : 0;
    case kJointOfIndexQuery:
      return reinterpret_cast<uintptr_t>(FindJoint(n));
    case kJointCountQuery:
      return live_.Count();
    default:
      return 0;
  }
}

}  // namespace zyn
