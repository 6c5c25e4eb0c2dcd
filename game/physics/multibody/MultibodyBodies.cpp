/*
 * Turns collision primitives into simulated bodies, sets their motion parameters and takes them
 * down again. Creation finds the collision set, allocates and names a body, sums the primitives'
 * mass, places the body at the centre of mass and then shifts mass and shapes by minus that
 * centre. CreateBody records the result in the instance's RigidbodyComponent, while CreateBoneBody
 * hands the body to its caller. The mass is still in instance or bone space when the body is
 * placed, and placement depends on that.
 */
#include <cstdio>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/multibody/MultibodyClient.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/ShapeUserRecords.h"

namespace zyn {

namespace {

/// What a body of invalid mass gets.
constexpr float kFallbackMass = 666.0f;
constexpr float kFallbackInertia = 66600000.0f;
/// Object names this long or longer do not name bodies.
constexpr size_t kLongestBodyObjectName = 127;
constexpr char kNameTooLong[] = "NAME TOO LONG";
/// Every body's sleep delay after a refresh.
constexpr float kRefreshedSleepDelay = 30.0f;

// Leaves mass->centre as it was, so the placement and shape offset that follow still use the
// summed centre. The inertia is the same about each axis, so it favours no direction of turning.
void SetFallbackMass(MassProperties* mass) {
  mass->mass = kFallbackMass;
  std::memset(&mass->inertia, 0, sizeof(mass->inertia));
  for (int i = 0; i < 3; ++i) mass->inertia.m[i][i] = kFallbackInertia;
  mass->inertia.m[3][3] = 1.0f;
}

Matrix InstanceMatrix(const Instance& instance) {
  Matrix m;
  MatrixFromEulerZYX(&m, instance.rotation);
  m.SetTranslation(instance.position);
  return m;
}

// The part of ApplyBodyParams that RefreshBodyParams shares.
void CopyMotionSettings(PhysicsBody* body, const BodyParams& params) {
  body->SetLinearDamping(params.linearDamping);
  body->SetAngularDamping(params.angularDamping);
  body->sleepLinearSpeed = params.linearSleepThreshold;
  body->sleepAngularSpeed = params.angularSleepThreshold;
  body->canSleep = (params.flags & BodyParams::kCanSleep) != 0 ? 1 : 0;
  body->wakeLevel = params.wakeLevel;
}

}  // namespace

// Builds the primitive's mass about its own origin, turns it, then moves it to the primitive's
// centre before adding it to the total. Turning after the move would act on a part that is already
// away from its origin. A primitive with no mass, or of a kind that bodies don't use, adds
// nothing.
void MultibodyClient::AddPrimitiveMass(const CollisionPrimRef& primitive, MassProperties* mass) {
  const uint16_t amount = PrimitiveMass(primitive);
  if (amount == 0 || !IsBodyPrimitiveKind(primitive.Kind())) return;
  const float m = amount;
  MassProperties part;
  part.Reset();
  Matrix turn;
  QuaternionToMatrix(&turn, PrimitiveOrientation(primitive));
  switch (primitive.Kind()) {
    case kPrimSphere:
      // A sphere is the same in every orientation, so it needs no turn.
      part.SetSphere(m, PrimitiveRadius(primitive));
      break;
    case kPrimBox:
      part.SetBox(m, PrimitiveBoxDimensions(primitive));
      part.Rotate(turn);
      break;
    case kPrimCapsule:
      part.SetCapsule(m, PrimitiveRadius(primitive), PrimitiveLength(primitive));
      part.Rotate(turn);
      break;
    default: {
      Matrix inertia;
      PrimitiveInertia(primitive, &inertia);
      part.Set(m, inertia);
      part.centre = PrimitiveCentreOfMass(primitive);
      part.Rotate(turn);
      break;
    }
  }
  part.Translate(PrimitiveCentre(primitive));
  mass->Add(part);
}

// Starts from a reset total, so earlier contents of mass are lost. A bone that no primitive names
// keeps the reset values, and the caller has to check the result for validity.
void MultibodyClient::ComputeBoneMass(const CollisionSet& set, uint32_t bone, MassProperties* mass) {
  mass->Reset();
  const CollisionPrimRef* primitives = set.entries;
  if (primitives == nullptr) return;
  for (uint32_t i = 0; i < set.count; ++i) {
    if (primitives[i].segment == bone) AddPrimitiveMass(primitives[i], mass);
  }
}

void MultibodyClient::ComputeSetMass(const CollisionSet& set, MassProperties* mass) {
  mass->Reset();
  const CollisionPrimRef* primitives = set.entries;
  if (primitives == nullptr) return;
  for (uint32_t i = 0; i < set.count; ++i) AddPrimitiveMass(primitives[i], mass);
}

void MultibodyClient::PlaceBodyAtBone(PhysicsBody* body, const MassProperties& mass, Instance& instance,
                                      uint32_t bone) {
  Matrix m;
  // Without a matrix for the bone, the instance's own transform stands in, so the body still gets
  // a place.
  if (!GetMultibodyInstanceLinks().GetSegmentMatrix(instance, bone, &m)) m = InstanceMatrix(instance);
  Quaternion q;
  q.FromMatrix(m);
  body->SetOrientation(q);
  // The body's position is its centre of mass, not the bone's origin, so the centre goes through
  // the whole matrix.
  body->SetPosition(TransformPoint(mass.centre, m));
}

void MultibodyClient::PlaceBodyAtInstance(PhysicsBody* body, const MassProperties& mass, Instance& instance) {
  const Matrix m = InstanceMatrix(instance);
  body->SetPosition(TransformPoint(mass.centre, m));
  Quaternion q;
  q.FromMatrix(m);
  body->SetOrientation(q);
}

// Works from the centre that CreateBody stored in the component, because the primitives are not
// summed again here. Without a component the centre is the one Reset gives.
void MultibodyClient::PlaceBodyAtInstanceCentre(PhysicsBody* body, Instance& instance) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  MassProperties mass;
  mass.Reset();
  if (rigid != nullptr) mass.centre = rigid->centreOfMass;
  PlaceBodyAtInstance(body, mass, instance);
}

// Returns null when the world has no body to give, and leaves it to the caller to clear any
// component pointer.
PhysicsBody* MultibodyClient::AllocNamedBody(Instance& instance) {
  PhysicsBody* body = world_.AllocBody();
  if (body == nullptr) return nullptr;
  body->owner = &instance;
  const char* objectName = instance.objectData != nullptr ? PeekObjectName(instance.objectData->objectId) : nullptr;
  if (objectName == nullptr) objectName = "";
  if (std::strlen(objectName) > kLongestBodyObjectName) {
    body->SetName(kNameTooLong);
  } else {
    char name[PhysicsBody::kNameSize];
    // The serial's low 16 bits tell instances of one object apart: "crate" with serial 0x10007
    // becomes "crate07". snprintf cuts a result that is too long for the buffer.
    std::snprintf(name, sizeof(name), "%s%02u", objectName, static_cast<unsigned>(instance.birthSerial & 0xffffu));
    body->SetName(name);
  }
  return body;
}

// A missing set or component fails before a body is allocated and leaves the instance unchanged.
// When the world gives no body, the component's pointer is cleared as well.
bool MultibodyClient::CreateBody(Instance& instance, uint32_t setIndex, const BodyParams* params, Matrix* outMatrix,
                                 float massOverride) {
  const CollisionSet* set = GetMultibodyInstanceLinks().FindCollisionSet(instance, setIndex);
  if (set == nullptr || set->count == 0 || !SetHasBodyPrimitive(*set)) return false;
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  if (rigid == nullptr) return false;
  PhysicsBody* body = AllocNamedBody(instance);
  if (body == nullptr) {
    rigid->body = nullptr;
    return false;
  }
  MassProperties mass;
  ComputeSetMass(*set, &mass);
  // A positive override replaces the summed mass and scales the inertia by the same ratio: going
  // from 50 to 200 multiplies it by 4. Zero or less keeps the sum.
  if (massOverride > 0.0f) {
    // Without a mass to scale from, the inertia stays zero and the fallback below takes over.
    if (mass.mass > 0.0f) MatrixScaleAll(&mass.inertia, mass.inertia, massOverride / mass.mass);
    mass.mass = massOverride;
  }
  if (!mass.IsValid()) SetFallbackMass(&mass);
  const Vector3 c = mass.centre;
  if (outMatrix != nullptr) outMatrix->BuildTranslation(c);
  // Placement needs the centre in instance space, so it comes before the Translate below. With a
  // centre of (0, 0, 50) and an unrotated instance at (100, 0, 0), the body lands at (100, 0, 50)
  // and its shapes are offset by (0, 0, -50), which puts them back where the object has them.
  PlaceBodyAtInstance(body, mass, instance);
  mass.Translate(phys::Neg(c));
  body->SetMassProperties(mass);
  if (params != nullptr) ApplyBodyParams(body, *params);
  AddShapes(body, *set, phys::Neg(c), params != nullptr ? *params : kDefaultBodyParams, instance);
  rigid->centreOfMass = c;
  rigid->body = body;
  return true;
}

// The body is not stored in the RigidbodyComponent, so the caller has to keep the returned
// pointer. The early test looks at the whole set, not at the bone.
PhysicsBody* MultibodyClient::CreateBoneBody(Instance& instance, uint32_t setIndex, uint32_t bone,
                                             const BodyParams* params, Matrix* outMatrix) {
  const CollisionSet* set = GetMultibodyInstanceLinks().FindCollisionSet(instance, setIndex);
  if (set == nullptr || set->count == 0 || !SetHasBodyPrimitive(*set)) return nullptr;
  PhysicsBody* body = AllocNamedBody(instance);
  if (body == nullptr) {
    // Only an instance that has the component loses its body.
    if (RigidbodyComponent* rigid = FindRigidbodyComponent(&instance)) rigid->body = nullptr;
    return nullptr;
  }
  MassProperties mass;
  ComputeBoneMass(*set, bone, &mass);
  if (!mass.IsValid()) SetFallbackMass(&mass);
  const Vector3 c = mass.centre;
  if (outMatrix != nullptr) outMatrix->BuildTranslation(c);
  PlaceBodyAtBone(body, mass, instance, bone);
  mass.Translate(phys::Neg(c));
  body->SetMassProperties(mass);
  // Null params leave the body without shapes here, whereas CreateBody then builds them with
  // kDefaultBodyParams.
  if (params != nullptr) {
    ApplyBodyParams(body, *params);
    AddBoneShapes(body, *set, bone, phys::Neg(c), *params, instance);
  }
  return body;
}

void MultibodyClient::ApplyBodyParams(PhysicsBody* body, const BodyParams& params) {
  CopyMotionSettings(body, params);
  body->sleepDelay = params.sleepDelay;
  body->windFactor = params.windFactor;
  body->gravityScale = params.gravityScale;
  if ((params.flags & BodyParams::kCreateAsleep) != 0) {
    body->Sleep();
  } else {
    body->Wake();
  }
}

// For a body that already has its shapes: restitution and friction are stored per shape, so each
// one is updated. Wind factor and gravity scale keep their values, kCreateAsleep is ignored and
// the body is woken in every case.
void MultibodyClient::RefreshBodyParams(PhysicsBody* body, const BodyParams& params) {
  CopyMotionSettings(body, params);
  body->sleepDelay = kRefreshedSleepDelay;
  for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) {
    shape->restitution = params.restitution;
    shape->friction = params.friction;
  }
  body->Wake();
}

void MultibodyClient::DestroyBody(PhysicsBody* body) {
  if (body == nullptr) return;
  // The user records are freed while the shape list can still be walked from the body, before the
  // world takes the body away. Pointers held elsewhere, such as RigidbodyComponent::body, are not
  // cleared here.
  for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) FreeShapeUserRecord(shape);
  world_.RemoveBody(body);
}

}  // namespace zyn
