/*
 * Turns the primitives of a collision set into physics shapes, either attached to a body or held
 * in an instance's static list, and later moves and frees them. Both creation paths give a shape a
 * user record with its instance and primitive, and build the geometry through the same helper. The
 * record keeps the primitive's address, which UpdateStaticShapes reads and RemoveInstanceShape
 * compares, so the collision set must stay in place while its shapes exist. The static list lasts
 * from CreateStaticShapes until RemoveInstance, or until RemoveInstanceShape takes its last shape.
 */
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/multibody/MultibodyClient.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/ShapeGroupMasks.h"
#include "game/physics/collision/ShapeUserRecords.h"
#include "game/physics/collision/StaticShapeList.h"

namespace zyn {

namespace {

/// Collision classes of the client's shapes.
constexpr uint8_t kStaticShapeClass = 1;
constexpr uint8_t kBodyShapeClass = 2;
/// Collision flags: static shapes, solid static shapes, and body shapes (with bit 0 when
/// the instance's first mask word has bit 0).
constexpr uint8_t kStaticShapeFlags = 6;
// 70 is the static value 6 with bit 0x40 added.
constexpr uint8_t kSolidStaticShapeFlags = 70;
constexpr uint8_t kBodyShapeFlags = 6;
constexpr uint8_t kMaskedBodyShapeBit = 0x01;
constexpr uint8_t kSweptStaticBit = 0x08;
constexpr uint8_t kSweptDynamicBit = 0x10;
constexpr uint32_t kFirstMaskBit = 0x1;

void SetCollisionFlags(PhysicsShape* shape, uint8_t flags) {
  if (shape->collisionEntry != nullptr) shape->collisionEntry->SetFlags(flags);
}

// Makes the shape's geometry of the primitive's kind at a local pose.
void MakeGeometry(PhysicsShape* shape, const CollisionPrimRef& primitive, const Vector3& at, const Quaternion& turn) {
  switch (primitive.Kind()) {
    case kPrimSphere:
      shape->SetSphere(PrimitiveRadius(primitive), at);
      break;
    case kPrimBox:
      // The box is passed as half extents, so full dimensions of 2, 4 and 6 go in as 1, 2 and 3.
      shape->SetBox(phys::Scale(PrimitiveBoxDimensions(primitive), 0.5f), at, turn);
      break;
    case kPrimCapsule:
      shape->SetCapsule(PrimitiveRadius(primitive), PrimitiveLength(primitive), at, turn);
      break;
    default:
      // Kinds other than the three above are read as convex records: the pose is set on the shape
      // first, then the geometry goes on its collision entry, if there is one.
      shape->SetLocalPose(at, turn);
      if (shape->collisionEntry != nullptr) {
        shape->collisionEntry->SetGeometry(ConvexRecordGeom(primitive.data.Get()), at, turn, false);
        shape->PlaceCollisionObject();
      }
      break;
  }
}

ShapeUserRecord* NewUserRecord(Instance& instance, const CollisionPrimRef* primitive) {
  return new ShapeUserRecord{&instance, primitive, nullptr, nullptr};
}

// How many shapes the set can make at most: what the static list is sized for.
uint32_t EligibleStaticPrimitives(const CollisionSet& set, bool physicsOnly) {
  uint32_t count = 0;
  const CollisionPrimRef* primitives = set.entries;
  for (uint32_t i = 0; i < set.count; ++i) {
    const CollisionPrimRef& primitive = primitives[i];
    if (!PrimitiveCanBeShape(primitive)) continue;
    if (physicsOnly && !PrimitiveIsPhysical(primitive)) continue;
    ++count;
  }
  return count;
}

}  // namespace

// Must run before the shape goes back to the world, because the record is reached through the
// shape.
void FreeShapeUserRecord(PhysicsShape* shape) {
  ShapeUserRecord* record = GetShapeUserRecord(shape);
  if (record == nullptr) return;
  // A record with a contact listener lives inside that listener (a proxy).
  if (record->contactListener == nullptr) delete record;
  shape->user = nullptr;
}

// Returns null for a primitive that cannot be a shape or is not physical, and also when the world
// has no shape to give; the caller attaches what it gets.
PhysicsShape* MultibodyClient::CreateShape(const CollisionPrimRef& primitive, const Vector3& offset,
                                           const BodyParams& params, Instance& instance) {
  if (!PrimitiveCanBeShape(primitive) || !PrimitiveIsPhysical(primitive)) return nullptr;
  PhysicsShape* shape = world_.AllocShape();
  if (shape == nullptr) return nullptr;
  shape->SetOwner(NewUserRecord(instance, &primitive));
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  Vector3 at = phys::Add(PrimitiveCentre(primitive), offset);
  // Segment 0 gets no rest position. For another segment, a centre of (0, 0, 1), an offset of (0,
  // 0, -3) and a bone resting at (0, 0, 5) put the shape at (0, 0, 3).
  if (primitive.segment != 0) at = phys::Add(at, links.BoneRestPosition(instance, primitive.segment));
  MakeGeometry(shape, primitive, at, PrimitiveOrientation(primitive));
  shape->restitution = params.restitution;
  shape->friction = params.friction;
  // Zeroed first because GetGroupMasks leaves the words alone when it returns false, and its
  // result is not checked here.
  uint32_t masks[3] = {};
  links.GetGroupMasks(instance, masks);
  SetShapeGroupMasks(shape, masks);
  const bool firstMask = (masks[0] & kFirstMaskBit) != 0;
  // With the first mask bit and both swept options set, the flags become 6 | 1 | 8 | 16 = 31.
  // Without the mask bit the static sweep option has no effect, which leaves 6 | 16 = 22.
  uint8_t flags = firstMask ? kBodyShapeFlags | kMaskedBodyShapeBit : kBodyShapeFlags;
  if ((params.flags & BodyParams::kSweptStaticWhenMasked) != 0 && firstMask) flags |= kSweptStaticBit;
  if ((params.flags & BodyParams::kSweptDynamicShapes) != 0) flags |= kSweptDynamicBit;
  SetCollisionFlags(shape, flags);
  shape->SetCollisionClass(kBodyShapeClass);
  return shape;
}

void MultibodyClient::AddBoneShapes(PhysicsBody* body, const CollisionSet& set, uint32_t bone, const Vector3& offset,
                                    const BodyParams& params, Instance& instance) {
  const CollisionPrimRef* primitives = set.entries;
  if (primitives == nullptr) return;
  for (uint32_t i = 0; i < set.count; ++i) {
    // The body gets only this bone's primitives, whereas AddShapes does not look at the segment.
    if (primitives[i].segment != bone) continue;
    if (PhysicsShape* shape = CreateShape(primitives[i], offset, params, instance)) body->AttachShape(shape);
  }
}

void MultibodyClient::AddShapes(PhysicsBody* body, const CollisionSet& set, const Vector3& offset,
                                const BodyParams& params, Instance& instance) {
  const CollisionPrimRef* primitives = set.entries;
  if (primitives == nullptr) return;
  for (uint32_t i = 0; i < set.count; ++i) {
    if (PhysicsShape* shape = CreateShape(primitives[i], offset, params, instance)) body->AttachShape(shape);
  }
}

void MultibodyClient::CreateStaticShapes(Instance& instance, uint32_t setIndex, const float* surface,
                                         bool physicsOnly) {
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  StaticShapeList** field = links.StaticShapesField(instance);
  const CollisionSet* set = links.FindCollisionSet(instance, setIndex);
  // A list already in place ends the call, so the shapes are built once until that list is
  // removed.
  if (field == nullptr || *field != nullptr || set == nullptr || set->entries == nullptr) return;
  // The surface holds restitution, then friction; without one the shapes get 1 and 0.
  const float restitution = surface != nullptr ? surface[0] : 1.0f;
  const float friction = surface != nullptr ? surface[1] : 0.0f;
  // Static shapes are attached to no body, so their poses are worked out in world space from the
  // instance's rotation and position.
  Matrix m;
  MatrixFromEulerZYX(&m, instance.rotation);
  m.SetTranslation(instance.position);
  Quaternion turn;
  turn.FromMatrix(m);
  uint32_t masks[3] = {};
  links.GetGroupMasks(instance, masks);
  StaticShapeList* list = StaticShapeList::Create(EligibleStaticPrimitives(*set, physicsOnly));
  *field = list;
  const CollisionPrimRef* primitives = set->entries;
  for (uint32_t i = 0; i < set->count; ++i) {
    const CollisionPrimRef& primitive = primitives[i];
    if (!PrimitiveCanBeShape(primitive)) continue;
    if (physicsOnly && !PrimitiveIsPhysical(primitive)) continue;
    PhysicsShape* shape = world_.AllocShape();
    if (shape == nullptr) {
      if (primitive.Kind() == kPrimCapsule) DebugDump();
      // Shapes made so far stay in the list, which then holds fewer than it was sized for.
      break;
    }
    shape->SetOwner(NewUserRecord(instance, &primitive));
    shape->SetCollisionClass(kStaticShapeClass);
    Quaternion shapeTurn;
    QuaternionMultiply(&shapeTurn, turn, PrimitiveOrientation(primitive));
    MakeGeometry(shape, primitive, TransformPoint(PrimitiveCentre(primitive), m), shapeTurn);
    shape->restitution = restitution;
    shape->friction = friction;
    SetCollisionFlags(shape, PrimitiveSolidFlag(primitive) != 0 ? kSolidStaticShapeFlags : kStaticShapeFlags);
    SetShapeGroupMasks(shape, masks);
    // The segment is kept beside the shape so that UpdateStaticShapes can look up its matrix.
    list->Append(shape, primitive.segment);
  }
}

void MultibodyClient::UpdateStaticShapes(Instance& instance) {
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  StaticShapeList** field = links.StaticShapesField(instance);
  if (field == nullptr || *field == nullptr) return;
  const StaticShapeList& list = **field;
  for (uint32_t i = 0; i < list.count; ++i) {
    PhysicsShape* shape = list.shapes[i];
    const ShapeUserRecord* record = GetShapeUserRecord(shape);
    Matrix b;
    // A shape without a record, a primitive or a segment matrix keeps the pose it has.
    if (record == nullptr || record->primitive == nullptr || !links.GetSegmentMatrix(instance, list.categories[i], &b)) {
      continue;
    }
    const CollisionPrimRef& primitive = *record->primitive;
    const Vector3 centre = PrimitiveCentre(primitive);
    if (primitive.Kind() == kPrimSphere) {
      // A sphere sweeps from where last frame's matrix had it to where this one has it.
      Matrix previous;
      // With no previous matrix, both ends of the sweep coincide.
      if (!links.GetPreviousSegmentMatrix(instance, list.categories[i], &previous)) previous = b;
      const Vector3 to = TransformPoint(centre, b);
      shape->localPosition = to;
      if (shape->collisionEntry != nullptr) shape->collisionEntry->SetPose(TransformPoint(centre, previous), to);
      continue;
    }
    Quaternion turn;
    turn.FromMatrix(b);
    Quaternion shapeTurn;
    QuaternionMultiply(&shapeTurn, turn, PrimitiveOrientation(primitive));
    shape->SetLocalPose(TransformPoint(centre, b), shapeTurn);
  }
}

// Frees the instance's body and its static shapes, and nulls both pointers so that a repeated call
// finds nothing to free.
void MultibodyClient::RemoveInstance(Instance& instance) {
  if (RigidbodyComponent* rigid = FindRigidbodyComponent(&instance); rigid != nullptr && rigid->body != nullptr) {
    DestroyBody(rigid->body);
    rigid->body = nullptr;
  }
  StaticShapeList** field = GetMultibodyInstanceLinks().StaticShapesField(instance);
  if (field == nullptr || *field == nullptr) return;
  StaticShapeList* list = *field;
  for (uint32_t i = 0; i < list->count; ++i) {
    FreeShapeUserRecord(list->shapes[i]);
    world_.FreeShape(list->shapes[i]);
  }
  StaticShapeList::Destroy(list);
  *field = nullptr;
}

void MultibodyClient::RemoveInstanceShape(Instance& instance, const CollisionPrimRef* primitive) {
  StaticShapeList** field = GetMultibodyInstanceLinks().StaticShapesField(instance);
  if (field == nullptr || *field == nullptr) return;
  StaticShapeList* list = *field;
  for (uint32_t i = 0; i < list->count; ++i) {
    const ShapeUserRecord* record = GetShapeUserRecord(list->shapes[i]);
    if (record == nullptr || record->primitive != primitive) continue;
    FreeShapeUserRecord(list->shapes[i]);
    world_.FreeShape(list->shapes[i]);
    list->RemoveAt(i);
    if (list->count == 0) {
      StaticShapeList::Destroy(list);
      *field = nullptr;
    }
    // RemoveAt has changed the list, which may even be destroyed by now, so the loop must not go
    // on; one call removes one shape at most.
    return;
  }
}

void MultibodyClient::RemoveInstances(Instance* const* instances, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (instances[i] != nullptr) RemoveInstance(*instances[i]);
  }
}

}  // namespace zyn
