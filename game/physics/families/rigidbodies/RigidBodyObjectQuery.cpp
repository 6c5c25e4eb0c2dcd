// The query routine of rigid-body objects: joints, atoms, damage and the spline drive;
// the rest goes to the answers every family shares.
#include <cmath>

#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/WholeNumbers.h"
#include "game/physics/families/reactions/DamageFamilyQuery.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/rigidbodies/RigidBodyJointUnits.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

namespace zyn {

namespace {

/// Radians to degrees, radians per frame to degrees per second, per frame to per second.
constexpr float kToDegrees = 57.29577791868204f;
// This is the degrees factor times about 30 frames per second: 0.02 radians per frame gives 34.38,
// which is answered as 34.
constexpr float kToDegreesPerSecond = 1718.8733375604613f;
constexpr float kToPerSecond = 29.999998f;
constexpr uintptr_t kTaggedFamily = 32;

// JointMeasure tests the numbers 264 to 295 directly, so most of them have no name here. 318, the
// centre's y, is reached as kQueryAtomCentreX + 1.
enum RigidBodyQueryId : uint32_t {
  kQueryEngagement = 86,
  kQueryMarkedSphereOffset = 229,
  kQueryMarkerFlag = 232,
  kQueryAllAsleep = 258,
  kQueryJoint = 261,
  kQueryJointDestroyed = 263,
  kQueryReactionForce = 264,
  kQueryReactionTorque = 265,
  kQueryMotorEnabled = 302,
  kQueryMotorVelocity = 303,
  kQueryMotorMaxForce = 304,
  kQueryLimitEnabled = 305,
  kQueryLimitLow = 306,
  kQueryLimitHigh = 307,
  kQuerySplineState = 313,
  kQuerySplineMode = 314,
  kQuerySplineValueA = 315,
  kQuerySplineValueB = 316,
  kQueryAtomCentreX = 317,
  kQueryAtomCentreZ = 319,
  kObjectQueryJointCount = 320,
  kQueryAtomWithMarker = 347,
};
/// Byte 2 of a sphere record that marks the sphere query 229 looks for.
constexpr uint8_t kMarkedSphere = 2;
/// Offset of a sphere record's centre (three 16-bit integers).
constexpr size_t kSphereCentre = 8;

// The value passes through a signed type, so negative results keep their sign in the wide answer:
// -3.7 becomes -3, not a large positive number. Fractions are lost, so callers get whole units
// only.
uintptr_t WholeAnswer(float value) { return static_cast<uintptr_t>(static_cast<intptr_t>(TruncateToInt32(value))); }
// Used for the 16-bit damage fields, whose unset value -1 must still read as -1 when the caller
// takes the answer as a signed number.
uintptr_t SignExtended(int32_t value) { return static_cast<uintptr_t>(static_cast<intptr_t>(value)); }

float FeedbackLength(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The joint measurements by query number, in their answer units; false for other numbers.
bool JointMeasure(const PhysicsJoint& j, uint32_t id, float* out) {
  // The joint's kind is not looked at: the caller picks the number that fits the joint it asks
  // about, and several numbers share one measurement. Angles are turned into degrees and rates
  // into per-second values, while forces, torques and offsets go out in the units the joint holds.
  switch (id) {
    case 264: *out = FeedbackLength(j.feedbackForce); return true;
    case 265: *out = FeedbackLength(j.feedbackTorque); return true;
    case 266: case 268: case 276: case 281: *out = j.AngleAboutA3() * kToDegrees; return true;
    case 267: case 269: case 289: *out = j.AngularRateB(2) * kToDegreesPerSecond; return true;
    case 270: case 272: *out = j.OffsetAlongB3(); return true;
    case 271: case 273: *out = j.LinearRateB3() * kToPerSecond; return true;
    case 274: *out = j.OffsetAlongA(0); return true;
    case 275: *out = j.OffsetAlongA(1); return true;
    case 277: *out = j.LinearRateA(0) * kToPerSecond; return true;
    case 278: *out = j.LinearRateA(1) * kToPerSecond; return true;
    case 279: case 284: *out = j.AngularRateA(2) * kToDegreesPerSecond; return true;
    case 280: *out = j.OffsetAlongA(2); return true;
    case 282: *out = j.AngleAboutB1() * kToDegrees; return true;
    case 283: *out = j.LinearRateA(2) * kToPerSecond; return true;
    case 285: *out = j.AngularRateB(0) * kToDegreesPerSecond; return true;
    case 286: *out = j.AngleAboutA2() * kToDegrees; return true;
    case 287: *out = j.AngularRateA(1) * kToDegreesPerSecond; return true;
    case 288: *out = j.AngleAboutB3() * kToDegrees; return true;
    case 290: *out = j.GetSeparation().x; return true;
    case 291: *out = j.GetSeparation().y; return true;
    case 292: *out = j.GetSeparation().z; return true;
    case 293: *out = j.GetRelativeAnchorVelocity().x * kToPerSecond; return true;
    case 294: *out = j.GetRelativeAnchorVelocity().y * kToPerSecond; return true;
    case 295: *out = j.GetRelativeAnchorVelocity().z * kToPerSecond; return true;
    default: return false;
  }
}

// Queries 302-307: the argument points to {joint index, axis}.
uintptr_t AxisAnswer(const RigidBodyObjectState& state, uint32_t id, const void* argument) {
  const auto* record = static_cast<const int32_t*>(argument);
  if (record == nullptr) return 0;
  const PhysicsJoint* joint = state.Joint(record[0]);
  const int32_t axis = record[1];
  // The axis must be checked before it indexes the motor arrays below; a joint index outside the
  // slots has already become null in Joint.
  if (joint == nullptr || axis < 0 || axis > 2) return 0;
  const uint32_t k = static_cast<uint32_t>(axis);
  // The two flags and the maximum force need no unit conversion, so they are answered before the
  // unit is looked up, even for an axis whose unit is kNone.
  if (id == kQueryMotorEnabled) return joint->IsAxisFlagSet(k) ? 1 : 0;
  if (id == kQueryLimitEnabled) return joint->IsLimitEnabled(k) ? 1 : 0;
  if (id == kQueryMotorMaxForce) return WholeAnswer(joint->motorMaxForce[k]);
  // The same array holds angular or linear values depending on the joint's kind and the axis, so
  // the factor can't be chosen from the query number alone.
  const JointAxisUnit unit = RigidBodyJointAxisUnit(joint->kind, axis);
  if (unit == JointAxisUnit::kNone) return 0;
  const bool angular = unit == JointAxisUnit::kAngular;
  if (id == kQueryMotorVelocity) return WholeAnswer(joint->motorSpeed[k] * (angular ? kToDegreesPerSecond : kToPerSecond));
  float low, high;
  joint->GetLimits(k, &low, &high);
  // Limits are positions, not rates, so no frame factor applies. An angular limit of -1.5 radians
  // gives -85.94 and is answered as -85; a linear limit is only truncated.
  return WholeAnswer((id == kQueryLimitLow ? low : high) * (angular ? kToDegrees : 1.0f));
}

// Atoms without a component or body are passed over, so an object that has no bodies at all counts
// as asleep.
bool AllAsleep(const RigidBodyObjectState& state) {
  for (int32_t i = 0; i < state.atomCount; ++i) {
    const RigidbodyComponent* rigid = FindRigidbodyComponent(state.atoms[i]);
    if (rigid != nullptr && rigid->body != nullptr && !rigid->body->IsAsleep()) return false;
  }
  return true;
}

uintptr_t AtomCentre(const RigidBodyObjectState& state, uint32_t id, int64_t atom) {
  Instance* instance = state.Atom(atom);
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  if (rigid == nullptr) return 0;
  Matrix world;
  instance->GetWorldMatrix(world);
  // The centre of mass is kept in the atom's own space, so the atom's world matrix has to be
  // applied before a coordinate is picked.
  const Vector3 centre = TransformPoint(rigid->centreOfMass, world);
  const float lanes[3] = {centre.x, centre.y, centre.z};
  // The id is the array index in disguise: 317, 318 and 319 give 0, 1 and 2. Other ids would read
  // outside the array, so Query passes just these three.
  return WholeAnswer(lanes[id - kQueryAtomCentreX]);
}

// Model j's markers belong to atom j (an empty slot's model is skipped); the first marker of
// the id in model and marker order, or null.
const FamilyMarker* FindAtomMarker(const RigidBodyObjectState& state, uint32_t markerId, Instance& object,
                                   int32_t* atomOut) {
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  for (int32_t j = 0; j < state.atomCount; ++j) {
    // Skipping empty slots also means that a marker returned from here comes with an index whose
    // atom is not null; AtomMarkerPosition dereferences it on that promise.
    if (state.atoms[j] == nullptr) continue;
    uint32_t count = 0;
    const FamilyMarker* markers = links.ModelMarkers(object, static_cast<uint32_t>(j), &count);
    // A model without a marker list does not end the search, which goes on with the next atom. The
    // output index is written only on a match.
    for (uint32_t i = 0; markers != nullptr && i < count; ++i) {
      if (markers[i].id != markerId) continue;
      *atomOut = j;
      return &markers[i];
    }
  }
  return nullptr;
}

// The query data is both input and output: markerId is read from it and the position is written
// back, which is why the const is cast away. On a 0 answer the position is left as the caller had
// it.
uintptr_t AtomMarkerPosition(const RigidBodyObjectState& state, Instance& object) {
  auto* query = static_cast<MarkerPositionQuery*>(const_cast<void*>(Instance::QueryData()));
  if (query == nullptr) return 0;
  int32_t atom = 0;
  const FamilyMarker* marker = FindAtomMarker(state, query->markerId, object, &atom);
  Matrix segment;
  // The null test must come first, since the atom index means something only when a marker was
  // found. The matrix is asked of the atom, not of the object, because the atom is the instance
  // that carries the segment.
  if (marker == nullptr || !GetMultibodyInstanceLinks().GetSegmentMatrix(*state.atoms[atom], marker->segment, &segment)) {
    return 0;
  }
  query->position = TransformPoint(marker->local, segment);
  return 1;
}

// True when a marker of any of the object's models has the flag bit.
bool AnyMarkerFlag(Instance& object, int64_t bit) {
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  // The bit number wraps at 32, which keeps the shift in range: 33 tests bit 1.
  const uint32_t mask = 1u << (bit & 31);
  for (uint32_t model = 0;; ++model) {
    uint32_t count = 0;
    const FamilyMarker* markers = links.ModelMarkers(object, model, &count);
    // The model count is not known here, so the loop runs until a model index yields no list. A
    // list with a count of zero lets it continue.
    if (markers == nullptr) return false;
    for (uint32_t i = 0; i < count; ++i) {
      if ((markers[i].flags & mask) != 0) return true;
    }
  }
}

// The world centre of the last marked sphere of the object's first collision set, less the
// object's position; zero without one.
uintptr_t MarkedSphereOffset(Instance& object) {
  MultibodyInstanceLinks& links = GetMultibodyInstanceLinks();
  Vector3 offset = {};
  if (const CollisionSet* set = links.FindCollisionSet(object, 0)) {
    // There is no early exit, so each later match overwrites the offset and the last one wins.
    for (uint32_t i = 0; i < set->count; ++i) {
      const CollisionPrimRef& primitive = set->entries[i];
      const uint8_t* record = primitive.data.Get();
      // The kind shares its field with other bits and must be masked before the comparison. The
      // null test has to precede the read of byte 2.
      if ((primitive.kindAndOwned & CollisionPrimRef::kKindMask) != kPrimSphere || record == nullptr ||
          record[2] != kMarkedSphere) {
        continue;
      }
      int16_t centre[3];
      // Copied by bytes because the record is a plain byte pointer with no promise of alignment
      // for 16-bit reads.
      std::memcpy(centre, record + kSphereCentre, sizeof(centre));
      Matrix segment;
      // Without a segment matrix the record's centre is taken as a world position as it stands.
      if (!links.GetSegmentMatrix(object, primitive.segment, &segment)) segment.SetIdentity();
      const Vector3 local{static_cast<float>(centre[0]), static_cast<float>(centre[1]), static_cast<float>(centre[2]), 0};
      const Vector3 world = TransformPoint(local, segment);
      offset = Vector3{world.x - object.position.x, world.y - object.position.y, world.z - object.position.z, 0.0f};
    }
  }
  // The answer is a pointer, so the vector goes to the scratch buffer; the local one would be gone
  // on return. With no marked sphere the caller receives a zero vector rather than a 0 answer.
  return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(offset));
}

}  // namespace

// One word carries every kind of answer: a flag, a whole number or a pointer, depending on the id.
// Callers must therefore know the id's form before they use the result. Instances without this
// state, and ids the switch doesn't list, go to the base query.
uintptr_t RigidBodyObject::Query(Instance* object, uint32_t queryId) {
  RigidBodyObjectState* found = FindRigidBodyObjectState(object);
  if (found == nullptr) return ObjectFamilyBaseQuery(object, queryId);
  RigidBodyObjectState& state = *found;
  const void* argument = Instance::QueryData();
  // The argument word is itself the number for queries that take an index, a bit or a marker id;
  // AxisAnswer reads the same word as a pointer.
  const int64_t a = static_cast<int64_t>(reinterpret_cast<uintptr_t>(argument));
  float measured = 0.0f;
  if (queryId >= kQueryReactionForce && queryId <= 295) {
    const PhysicsJoint* joint = state.Joint(a);
    // A missing joint and a measurement that truncates to zero both give 0; kQueryJoint tells the
    // two apart.
    return joint != nullptr && JointMeasure(*joint, queryId, &measured) ? WholeAnswer(measured) : 0;
  }
  switch (queryId) {
    case kQueryFamilyTagged:
      return kTaggedFamily;
    case kQueryStateBlob: {
      // The blob descriptor is static and points into WriteSave's shared buffer, so the next such
      // query, on whichever object, replaces both. A caller that wants to keep the pose must copy
      // the bytes first.
      static StateBlob blob;
      uint32_t bytes = 0;
      const void* written = WriteSave(*object, state, &bytes);
      if (written == nullptr) return 0;
      blob = StateBlob{bytes, written};
      return reinterpret_cast<uintptr_t>(&blob);
    }
    case kQueryEngagement:
      return reinterpret_cast<uintptr_t>(state.engagement);
    case kQueryMarkedSphereOffset:
      return MarkedSphereOffset(*object);
    case kQueryMarkerPosition:
      return AtomMarkerPosition(state, *object);
    case kQueryMarkerFlag:
      return AnyMarkerFlag(*object, a) ? 1 : 0;
    case kQueryAtomWithMarker: {
      int32_t atom = 0;
      return FindAtomMarker(state, static_cast<uint32_t>(a), *object, &atom) != nullptr
                 ? reinterpret_cast<uintptr_t>(state.atoms[atom])
                 : 0;
    }
    case kQueryTakesDamage:
      return 0;
    case kQueryDamagedThisFrame: {
      FamilyGameParts& parts = FamilyGamePartsSlot().Get();
      // The window reaches back by the last frame's length: at 5000 ms with a 33 ms frame, damage
      // at 4967 or later counts. Signed 64-bit arithmetic lets the start fall below zero early on
      // instead of wrapping.
      const int64_t since = static_cast<int64_t>(parts.GameTimeMs()) - parts.LastFrameMs();
      return static_cast<int64_t>(state.lastDamageTime) >= since ? 1 : 0;
    }
    case kQueryLastDamageValue:
      return state.lastDamageValue;
    case kQueryLastDamageA:
      return SignExtended(state.hitAtom);
    case kQueryLastDamageB:
      return SignExtended(state.damageByte);
    case kQueryAllAsleep:
      return AllAsleep(state) ? 1 : 0;
    case kQueryJoint:
      // The bound is the family data's joint count, tighter than the slot count that Joint checks.
      // A slot within it can still be empty and then gives 0.
      return a >= 0 && a < state.data.JointCount() ? reinterpret_cast<uintptr_t>(state.Joint(a)) : 0;
    case kQueryJointDestroyed:
      // Only the low five bits of the index are used, so 33 reads joint 1's bit.
      return (state.destroyedJoints >> (a & 31)) & 1u;
    case kQueryMotorEnabled:
    case kQueryMotorVelocity:
    case kQueryMotorMaxForce:
    case kQueryLimitEnabled:
    case kQueryLimitLow:
    case kQueryLimitHigh:
      return AxisAnswer(state, queryId, argument);
    case kQuerySplineState:
      return state.splineState;
    case kQuerySplineMode:
      return state.splineMode;
    case kQuerySplineValueA:
      return WholeAnswer(state.splineValueA);
    case kQuerySplineValueB:
      return WholeAnswer(state.splineValueB);
    case kQueryAtomCentreX:
    case kQueryAtomCentreX + 1:
    case kQueryAtomCentreZ:
      return AtomCentre(state, queryId, a);
    case kObjectQueryJointCount:
      return state.data.JointCount();
    case kQueryBodyCount:
      // This counts slots, including those SyncAtoms or a restore has emptied.
      return static_cast<uintptr_t>(state.atomCount);
    case kQueryBodyList:
      // The pointer is to the state's own array, not a copy: it lasts as long as the state, and
      // its entries can be null.
      return reinterpret_cast<uintptr_t>(state.atoms);
    default:
      return ObjectFamilyBaseQuery(object, queryId);
  }
}

}  // namespace zyn
