/*
 * Gives a part object its bodies: one compound body while it is whole, and one body per part after
 * release. GivePartPhysics must run for a part first, because the body pointer lives in its
 * rigid-body component. BuildCompoundBody then writes the same pointer into the object's component
 * and into each part's, while CreatePartBody swaps a part's shared pointer for a body of its own.
 * The object owns the compound body, so parts drop the pointer and never free it.
 */
#include "game/components/families/partobject/PartObjectBody.h"

#include <cstdio>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/physics/collision/BodyParams.h"
#include "game/components/parts/PartList.h"
#include "game/components/parts/PieceDefinitions.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/InstanceCollision.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace part_object_body {

// The collision model the parts' segments are taken from.
constexpr uint32_t kCollisionSet = 0;

const BodyParams& ParamsOf(const RigidbodyComponent& rigid) {
  const BodyParams* params = rigid.GetBodyParams();
  return params != nullptr ? *params : kDefaultBodyParams;
}

/// The body is named after the object, cut to the name's room.
void NameAfterObject(PhysicsBody& body, const Instance& instance) {
  const char* name = instance.objectData != nullptr ? PeekObjectName(instance.objectData->objectId) : nullptr;
  char text[PhysicsBody::kNameSize];
  std::snprintf(text, sizeof text, "%s", name != nullptr ? name : "");
  body.SetName(text);
}

}  // namespace part_object_body

void GiveRigidbodyComponent(const Instance& owner, Instance& target) {
  // An existing component is kept, so a repeated call changes nothing. Owner and target may be the
  // same instance, as when Rebuild restores the object's own component.
  if (FindRigidbodyComponent(&target) != nullptr) return;
  const ObjectComponent* object = GetObjectComponent(&owner);
  const void* physical = object != nullptr ? object->block.Definition(ComponentWord::kPhysical) : nullptr;
  if (physical != nullptr) CreateRigidbodyComponent(target, static_cast<const uint8_t*>(physical));
}

void GivePartPhysics(const Instance& owner, Instance& part) {
  if (FindCollideComponent(&part) == nullptr) CreateInstanceCollision(part);
  GiveRigidbodyComponent(owner, part);
}

// Only the pointers are cleared here and no body is freed. A part that still held the pointer
// would be left with a removed body.
void UnsharePartBodies(PartList& parts) {
  for (uint32_t i = 0; i < parts.Size(); ++i) {
    if (RigidbodyComponent* rigid = FindRigidbodyComponent(parts.pieces[i])) rigid->body = nullptr;
  }
}

PhysicsBody* BuildCompoundBody(Instance& instance, PartList& parts, std::span<const PieceDefinition> definitions) {
  MultibodySystem& physics = GetMultibodyClient();
  UnsharePartBodies(parts);
  physics.RemoveInstance(instance);
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  const CollisionSet* set = GetMultibodyInstanceLinks().FindCollisionSet(instance, part_object_body::kCollisionSet);
  PhysicsWorld* world = physics.World();
  if (rigid == nullptr || set == nullptr || world == nullptr) return nullptr;
  MassProperties mass;
  mass.Reset();
  // Part i pairs with definition i. If only 5 of 8 parts could be born, the first 5 definitions
  // supply the mass and the shapes.
  const uint32_t count = parts.Size() < definitions.size() ? parts.Size() : static_cast<uint32_t>(definitions.size());
  for (uint32_t i = 0; i < count; ++i) {
    MassProperties segment;
    physics.ComputeBoneMass(*set, definitions[i].pieceId, &segment);
    if (segment.mass > 0.0f) mass.Add(segment);
  }
  // The mass is settled before a body is allocated, so this return has nothing to give back.
  if (!mass.IsValid()) return nullptr;
  PhysicsBody* body = world->AllocBody();
  if (body == nullptr) return nullptr;
  body->owner = &instance;
  part_object_body::NameAfterObject(*body, instance);
  // The centre is copied because the mass is shifted below. Placement needs it still in model
  // space, so PlaceBodyAtInstance comes before Translate. Shapes then move by the negated centre:
  // with the centre at height 2, a shape at height 3 sits at height 1 in the body.
  const Vector3 centre = mass.centre;
  physics.PlaceBodyAtInstance(body, mass, instance);
  mass.Translate(phys::Neg(centre));
  body->SetMassProperties(mass);
  const BodyParams& params = part_object_body::ParamsOf(*rigid);
  physics.ApplyBodyParams(body, params);
  for (uint32_t i = 0; i < count; ++i) {
    physics.AddBoneShapes(body, *set, definitions[i].pieceId, phys::Neg(centre), params, instance);
  }
  rigid->centreOfMass = centre;
  rigid->body = body;
  // This loop covers the whole list rather than `count`, so a part without a definition shares the
  // body too.
  for (uint32_t i = 0; i < parts.Size(); ++i) {
    if (RigidbodyComponent* shared = FindRigidbodyComponent(parts.pieces[i])) shared->body = body;
  }
  return body;
}

void DistributePartValue(Instance& instance, PartList& parts, float value, bool released) {
  // Written as a negated test so that a NaN is turned away along with zero and negative values.
  if (!(value > 0.0f)) return;
  if (released) {
    SetTotalPieceMass(parts, value);
    return;
  }
  // Before release the parts' components all point at one body, so a list of them would name it
  // once per part. A list holding just the object names it once.
  PartList own = {};
  own.pieces[0] = &instance;
  own.count = 1;
  SetTotalPieceMass(own, value);
}

PhysicsBody* CreatePartBody(Instance& part, uint8_t segment) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(&part);
  if (rigid == nullptr) return nullptr;
  // Cleared before the attempt, so a failure leaves the part with no body instead of the shared
  // one.
  rigid->body = nullptr;  // the shared body stays the object's
  Matrix centre;
  PhysicsBody* body = GetMultibodyClient().CreateBoneBody(part, part_object_body::kCollisionSet, segment,
                                                          &part_object_body::ParamsOf(*rigid), &centre);
  if (body == nullptr) return nullptr;
  // The matrix keeps its translation in row 3, so a row of (0.5, 0, 1) gives a centre of (0.5, 0,
  // 1, 0).
  rigid->centreOfMass = {centre.m[3][0], centre.m[3][1], centre.m[3][2], 0.0f};
  rigid->body = body;
  return body;
}

}  // namespace zyn
