// How a family-50 portable hangs from its carrier: attached at a bone by its own grip
// segment or, for objects that keep their grip, at the point of its body nearest the bone;
// the grab callback (now or once the carrier is born); a non-player carrier's insert and the
// hand-over to a new carrier; and placing a body at a holder's hold point.
#include <cfloat>
#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/core/math/Quaternion.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/AttachmentCorrection.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/BirthWaits.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/components/ModifiableComponent.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/FamilyObstacle.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/families/portable/PortableBirth.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/reactions/ReactionDefs.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/reactions/ReactionState.h"

namespace zyn {

namespace portable_attach {

constexpr uint32_t kMsgInsertRespond = 0x4CDE55BA;
constexpr uint32_t kMsgUninsertRespond = 0x2055703C;
constexpr uint32_t kHoldQuery = 382;
constexpr uint16_t kNoOwnSegment = 0x8000;
constexpr uint32_t kKeepGrip = 2;
// The player's animation layer that holds her carry pose.
constexpr uint32_t kCarryPoseLayer = 2;
// Modifiable states whose object is out of play: it is detached instead of taken.
constexpr uint16_t kOutOfPlay = ReactionStateDef::kKillsObject | ReactionStateDef::kRemoveFromPlay;

PhysicsBody* BodyOf(const Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

bool HasOwnGripSegment(const Portable& state) {
  return state.hasRecord && (static_cast<uint16_t>(state.record.gripSegment) & kNoOwnSegment) == 0;
}

bool KeepsGrip(const Portable& state) { return state.hasRecord && state.record.attachMode == kKeepGrip; }

bool IsPlayer(const Instance& instance) { return (instance.flags & Instance::kPlayerFlag) != 0; }

// The player holds the portable in its carry pose, played on her carry layer.
void RunCarryPose(Instance& portable, Instance& player) {
  uint16_t command[2];
  if (FindCarryAnimation(portable, PortableRecord::kCarryPoseKey, command))
    GetFamilyAnimPlayer().ExecuteLayerCommand(player, kCarryPoseLayer, command);
}

// Her carry layer goes back to her object's default animation.
void EndCarryPose(Instance& player) {
  const uint16_t row = player.objectData != nullptr ? player.objectData->defaultAnimation : kNoDefaultAnimation;
  GetFamilyAnimPlayer().PlayLayerAnim(player, kCarryPoseLayer, row == kNoDefaultAnimation ? 0 : row);
}

// The rotation of angles in either order (0, or 21 rewritten as order 0 first).
Matrix RotationOf(const Euler& angles) {
  Euler fixed = angles;
  if (angles.order == kEulerOrderXYZr) EulerFromXYZr(&fixed, angles);
  Matrix m;
  m.FromEuler(fixed);
  return m;
}

// The grip as a matrix of the portable's model frame.
Matrix GripMatrix(const PortableGrip& grip) {
  Matrix m = RotationOf(Euler{grip.rotation[0], grip.rotation[1], grip.rotation[2], kEulerOrderXYZr});
  m.m[3][0] = grip.position[0];
  m.m[3][1] = grip.position[1];
  m.m[3][2] = grip.position[2];
  return m;
}

// Hangs the portable from the bone by its grip point: the grip lands on the bone.
void AttachAtGrip(HierarchyComponent& hierarchy, Instance& carrier, int16_t bone, const PortableGrip& grip) {
  hierarchy.AttachTo(&carrier, kSegmentBone, bone, kSegmentBone, kNoSegment);
  MatrixOrthoInverse(&hierarchy.offset, GripMatrix(grip));
  hierarchy.attachFlags = kAttachApplyOffset;
}

// A grip from the carrier's bone: the body's point nearest the bone and the bone's rotation,
// both in the portable's model frame; false when the bone or the body is missing.
bool MakeGrip(Instance& portable, Instance& carrier, int16_t bone, PortableGrip* grip) {
  Matrix boneWorld;
  const PhysicsBody* body = BodyOf(portable);
  if (body == nullptr || !FindInstanceSegmentMatrix(&carrier, kSegmentBone, bone, boneWorld)) return false;
  const Vector3 bonePosition = {boneWorld.m[3][0], boneWorld.m[3][1], boneWorld.m[3][2], 0.0f};
  Vector3 nearest;
  if (!NearestBodyPoint(bonePosition, *body, &nearest)) return false;
  Matrix model, toModel, local;
  model.m[3][3] = 1.0f;  // GetWorldMatrix keeps the corner word
  portable.GetWorldMatrix(model);
  MatrixOrthoInverse(&toModel, model);
  const Vector3 at = TransformPoint(nearest, toModel);
  boneWorld.m[3][0] = boneWorld.m[3][1] = boneWorld.m[3][2] = 0.0f;
  toModel.m[3][0] = toModel.m[3][1] = toModel.m[3][2] = 0.0f;
  MatrixMultiply(&local, toModel, boneWorld);  // the bone's rotation in the model frame
  Euler rotation;
  MatrixToEulerXYZr(&rotation, local);
  grip->position[0] = at.x, grip->position[1] = at.y, grip->position[2] = at.z;
  grip->rotation[0] = rotation.x, grip->rotation[1] = rotation.y, grip->rotation[2] = rotation.z;
  grip->point = PortableGrip::kMadePoint;
  return true;
}

// The nearest point of one collision shape to p (its entry's sphere, capsule or box).
bool NearestShapePoint(const PhysicsShape& shape, const Vector3& p, Vector3* out) {
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (entry == nullptr) return false;
  Vector3 centre;
  Quaternion turn;
  shape.GetWorldPose(&centre, &turn);
  Quaternion back = turn;
  back.x = -back.x, back.y = -back.y, back.z = -back.z;
  Vector3 local = p;
  local.SubAssign(centre);
  local = QuaternionRotate(back, local);  // p in the shape's frame
  Vector3 near = {};
  switch (entry->type) {
    case kEntrySphere:
    case kEntryCapsule: {
      const float half = entry->type == kEntryCapsule ? entry->length * 0.5f : 0.0f;
      const Vector3 axis = {0.0f, 0.0f, local.z < -half ? -half : local.z > half ? half : local.z, 0.0f};
      Vector3 out_ = local;
      out_.SubAssign(axis);
      const float length = out_.Length();
      if (length > entry->radius) out_.MulAssign(entry->radius / length);
      near = axis;
      near += out_;
      break;
    }
    case kEntryBox: {
      const float h[3] = {entry->size.x * 0.5f, entry->size.y * 0.5f, entry->size.z * 0.5f};
      float* c[3] = {&near.x, &near.y, &near.z};
      const float v[3] = {local.x, local.y, local.z};
      for (int i = 0; i < 3; ++i) *c[i] = v[i] < -h[i] ? -h[i] : v[i] > h[i] ? h[i] : v[i];
      break;
    }
    default:
      return false;
  }
  *out = QuaternionRotate(turn, near);
  *out += centre;
  return true;
}

void WhenCarrierBorn(Instance* portable, Instance* carrier, uintptr_t bone) {
  if (portable != nullptr && carrier != nullptr) OnPortableGrabbed(*portable, carrier, static_cast<int16_t>(bone));
}

}  // namespace portable_attach

using namespace portable_attach;

bool NearestBodyPoint(const Vector3& point, const PhysicsBody& body, Vector3* out) {
  float best = FLT_MAX;
  for (const PhysicsShape* shape = body.shapes; shape != nullptr; shape = shape->nextOnBody) {
    Vector3 near;
    if (!NearestShapePoint(*shape, point, &near)) continue;
    Vector3 gap = near;
    gap.SubAssign(point);
    const float distance = Dot3(gap, gap);
    if (distance < best) {  // the first of equals stays
      best = distance;
      *out = near;
    }
  }
  return best < FLT_MAX;
}

bool GetSegmentWorldTransform(Instance& instance, int16_t segment, Vector3* position, Euler* rotation) {
  Matrix world;
  if (!FindInstanceSegmentMatrix(&instance, kSegmentBone, segment, world)) return false;
  *position = {world.m[3][0], world.m[3][1], world.m[3][2], 0.0f};
  rotation->FromMatrix(world);
  return true;
}

void AttachPortableToCarrier(Instance* carrier, Instance& portable, int16_t bone) {
  Portable* state = FindPortable(&portable);
  if (state == nullptr) return;
  HierarchyComponent* hierarchy = HierarchyComponent::Of(&portable);
  if (hierarchy != nullptr && portable.parent != nullptr) hierarchy->Detach();
  state->carrier = carrier != nullptr ? carrier->handle : InstanceHandle{0, 0};
  if (carrier == nullptr) return;
  const bool ownSegment = HasOwnGripSegment(*state);
  const bool keepsGrip = KeepsGrip(*state);
  if (!keepsGrip && IsPlayer(*carrier)) RunCarryPose(portable, *carrier);
  if (hierarchy != nullptr && (!keepsGrip || ownSegment)) {
    hierarchy->AttachTo(carrier, kSegmentBone, bone, kSegmentModel, ownSegment ? state->record.gripSegment : kNoSegment);
  } else if (hierarchy != nullptr && bone >= 0 && MakeGrip(portable, *carrier, bone, &state->grip)) {
    AttachAtGrip(*hierarchy, *carrier, bone, state->grip);
  }
  // Carried, it blocks nobody's way.
  if (IsPortableObstacle(portable)) SetFamilyObstacle(portable, false);
}

void DetachPortableFromCarrier(Instance& portable) {
  Portable* state = FindPortable(&portable);
  if (state == nullptr) return;
  if (Instance* carrier = GetInstance(state->carrier); carrier != nullptr && IsPlayer(*carrier)) EndCarryPose(*carrier);
  state->carrier = {0, 0};
  HierarchyComponent* hierarchy = HierarchyComponent::Of(&portable);
  if (hierarchy != nullptr && portable.parent != nullptr) hierarchy->Detach();
  state->grip.point = 0;  // the grip point made for the carrier goes with it
  if (IsPortableObstacle(portable)) SetFamilyObstacle(portable, true);
}

void OnPortableGrabbed(Instance& portable, Instance* carrier, int16_t bone) {
  Portable* state = FindPortable(&portable);
  if (state == nullptr) return;
  if (carrier == nullptr || !IsPlayer(*carrier)) {
    Vector3 at;
    Euler turned = portable.rotation;
    if (carrier != nullptr && bone >= 0 && GetSegmentWorldTransform(*carrier, bone, &at, &turned)) {
      portable.position = at;
      portable.SetRotation(turned);
    }
    Instance::SendMessage(&portable, kObjectInsertId, carrier);
    return;
  }
  HierarchyComponent* hierarchy = HierarchyComponent::Of(&portable);
  if ((state->carryState & Portable::kStowed) != 0) {
    SetPortableHidden(portable, true);
    if (hierarchy != nullptr) {
      if (portable.parent != nullptr) hierarchy->Detach();
      hierarchy->AttachTo(carrier, kSegmentBone, kNoSegment, kSegmentBone, kNoSegment);
    }
    SetPortablePhysicsMode(portable, kPortableStowed);
  } else {
    SetPortablePhysicsMode(portable, kPortableHeld);
    if (state->grip.point != 0 && hierarchy != nullptr) {
      if (portable.parent != nullptr) hierarchy->Detach();
      AttachAtGrip(*hierarchy, *carrier, state->carryBone, state->grip);
      RunCarryPose(portable, *carrier);
    } else {
      AttachPortableToCarrier(carrier, portable, state->carryBone);
      if (KeepsGrip(*state)) RunCarryPose(portable, *carrier);  // the attach poses the others
    }
  }
  state->carrier = carrier->handle;
}

void OnPortableGrabbedWhenBorn(Instance& portable, int32_t carrierIntroId, int16_t bone) {
  GetBirthWaits().RunWhenInstanceExists(&portable, static_cast<uint32_t>(carrierIntroId), &WhenCarrierBorn,
                                        static_cast<uint16_t>(bone));
}

void InsertPortable(Instance& portable, Instance* carrier) {
  Portable* state = FindPortable(&portable);
  if (state == nullptr) return;
  const ModifiableComponent* modifiable = FindModifiableComponent(&portable);
  const ReactionStateDef* current =
      modifiable != nullptr && modifiable->state != nullptr ? modifiable->state->ActiveState() : nullptr;
  if (current != nullptr && (current->flags & kOutOfPlay) != 0) {
    DetachPortableFromCarrier(portable);
    return;
  }
  if (PhysicsBody* body = BodyOf(portable)) body->Wake();
  if (carrier == nullptr) return;
  if (state->hasRecord && state->record.grab != 0) {
    if (const auto* hold = reinterpret_cast<const PortableHoldRecord*>(Instance::Query(carrier, kHoldQuery)))
      PlaceHeldBody(portable, *carrier, *hold);
  }
  state->carrier = carrier->handle;
  Instance::SendMessage(carrier, kMsgInsertRespond, &portable);
  state->carryState = (state->carryState & ~(Portable::kCarried | Portable::kRetrieved)) | Portable::kHeldByOther;
}

void UninsertPortable(Instance& portable, const HolderMessage* message) {
  Portable* state = FindPortable(&portable);
  if (state == nullptr || message == nullptr || message->holder == nullptr) return;
  Instance* old = GetInstance(state->carrier);
  DetachPortableFromCarrier(portable);
  if (old != nullptr) {
    const InstancePairMessage pair = {message->holder, &portable};
    Instance::SendMessage(old, kMsgUninsertRespond, &pair);
  }
  state->carryBone = message->bone;
  AttachPortableToCarrier(message->holder, portable, state->carryBone);
  SetPortablePhysicsMode(portable, kPortableHeld);
  PresentPortableEvent(portable, kPortableEventUninserted);
  state->carryState = (state->carryState & ~Portable::kHeldByOther) | Portable::kCarried;
}

void PlaceHeldBody(Instance& portable, Instance& holder, const PortableHoldRecord& hold) {
  Matrix local = RotationOf(hold.rotation);
  Matrix holderWorld, world, before;
  local.m[3][0] = hold.position.x, local.m[3][1] = hold.position.y, local.m[3][2] = hold.position.z;
  holderWorld.m[3][3] = before.m[3][3] = 1.0f;  // GetWorldMatrix keeps the corner word
  holder.GetWorldMatrix(holderWorld);
  MatrixMultiply(&world, holderWorld, local);  // the hold point in the holder's frame
  portable.GetWorldMatrix(before);
  portable.position = {world.m[3][0], world.m[3][1], world.m[3][2], 0.0f};
  Euler turned;
  turned.FromMatrix(world);
  portable.SetRotation(turned);
  PhysicsBody* body = BodyOf(portable);
  if (body == nullptr) return;
  // The body's own point keeps its place in the portable's frame.
  Matrix toModel;
  MatrixOrthoInverse(&toModel, before);
  body->SetPosition(TransformPoint(TransformPoint(body->position, toModel), world));
  Quaternion orientation;
  QuaternionFromMatrix(&orientation, world);
  body->SetOrientation(orientation);
}

void PresentPortableEvent(Instance& portable, uint32_t mask) {
  ModifiableComponent* modifiable = FindModifiableComponent(&portable);
  if (modifiable == nullptr || modifiable->state == nullptr) return;
  const StimulusRecord stimulus = {mask, 0, 0, -1.0f};
  HandleReactionMessage(*modifiable->state, portable, kEventPresentStimulus, &stimulus);
}

}  // namespace zyn
