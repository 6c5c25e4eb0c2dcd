/*
 * Turns contacts, game impacts and joint events or motion into sound records, and keeps the sound
 * owners that go with them. A record is filled by the From methods, which write just the fields
 * they need and so rely on a zeroed record. MergeInto then sums records of one key, counts and
 * weights included, and Finalize divides by those once at the end. SoundSlots holds one reference
 * per stored owner and reaches the sound layer through the global service, so a handle leaving the
 * map is released or handed on.
 */
#include "engine/physics/sound/PhysicsSoundRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/EntryInstances.h"
#include "engine/instance/Instance.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

namespace {

constexpr float kDegreesPerRadian = 57.295776f;

float DotXYZ(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float BodyMass(const PhysicsBody& body) { return std::max(body.mass, body.secondMass); }

/// The body's material threshold, else the other body's, else the global default.
float Threshold(const PhysicsBody* a, const PhysicsBody& b, bool impact) {
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  float value = impact ? layer.ImpactThreshold(b) : layer.SlideThreshold(b);
  if (value == -1.0f && a != nullptr) value = impact ? layer.ImpactThreshold(*a) : layer.SlideThreshold(*a);
  if (value == -1.0f) value = impact ? layer.DefaultImpactThreshold() : layer.DefaultSlideThreshold();
  return value;
}

Vector3 JointPosition(const PhysicsJoint& joint, uint32_t anchorMode) {
  Vector3 a;
  Vector3 b;
  joint.GetAnchorAWorld(&a);
  joint.GetAnchorBWorld(&b);
  switch (anchorMode) {
    case kAnchorA:
      return a;
    case kAnchorB:
      return b;
    default:
      return phys::Scale(phys::Add(a, b), 0.5f);
  }
}

/// Whether a limit event's value of this kind (with the anchor mode) is an angle.
bool AngularEvent(JointKind kind, uint32_t anchorMode) {
  switch (kind) {
    case JointKind::kHinge:
    case JointKind::kBall:
    case JointKind::kUniversal:
    case JointKind::kConeLimit:
      return true;
    // For the next three kinds the anchor mode also tells what the value measures. A cylinder's
    // value is converted as an angle in mode B and passes unchanged in the others.
    case JointKind::kCylinder:
      return anchorMode == kAnchorB;
    case JointKind::kPlanar:
      return anchorMode == kAnchorMidpoint;
    case JointKind::kSlidingUniversal:
      return anchorMode != kAnchorA;
    default:
      return false;
  }
}

bool ImpactOnLimit(JointKind kind) {
  switch (kind) {
    case JointKind::kHinge:
    case JointKind::kCylinder:
    case JointKind::kSlider:
    case JointKind::kPlanar:
    case JointKind::kBall:
    case JointKind::kPulley:
    case JointKind::kUniversal:
    case JointKind::kSlidingUniversal:
    case JointKind::kOrientationLock:
    case JointKind::kConeLimit:
    case JointKind::kTargetDrive:
      return true;
    default:
      return false;
  }
}

/// A joint's frame motion: slide speed and roll (degrees) with the weights that say which
/// it has.
struct JointMotion {
  float slide = 0.0f;
  float roll = 0.0f;
  // 1 when the joint has a slide; weightB is 1 when it has a roll. Finalize divides by the larger
  // one, so a lone hinge record with weights 0 and 1 keeps its roll as measured.
  float weightA = 0.0f;
  float weightB = 0.0f;
};

float Hypot(float a, float b) { return std::sqrt(a * a + b * b); }

bool MeasureJoint(const PhysicsJoint& j, uint32_t mode, float tensionMinimum, float tensionScale, JointMotion& m) {
  constexpr float kDeg = kDegreesPerRadian;
  switch (static_cast<JointKind>(j.kind)) {
    case JointKind::kHinge:
      m = {0, j.AngularRateB(2) * kDeg, 0, 1};
      return true;
    case JointKind::kCylinder:
      m = {j.LinearRateB3(), j.AngularRateB(2) * kDeg, 1, 1};
      return true;
    case JointKind::kSlider:
      m = {j.LinearRateB3(), 0, 1, 0};
      return true;
    case JointKind::kPlanar:
      m = {Hypot(j.LinearRateA(0), j.LinearRateA(1)), j.AngularRateA(2) * kDeg, 1, 1};
      return true;
    case JointKind::kBall:
      m = {0, j.GetRelativeAngularVelocity().Length() * kDeg, 0, 1};
      return true;
    case JointKind::kRope:
      // Tension takes the place of speed: with a minimum of 50 and a scale of 2, a force of 70
      // gives 40. Nothing is clamped here, so a force below the minimum gives a negative slide.
      m = {(j.feedbackForce.Length() - tensionMinimum) * tensionScale, 0, 1, 0};
      return true;
    case JointKind::kPulley: {
      const float side = mode == kAnchorA ? j.PulleySpeedA()
                         : mode == kAnchorMidpoint ? Hypot(j.PulleySpeedA(), j.PulleySpeedB())
                                                   : j.PulleySpeedB();
      m = {side, 0, 1, 0};
      return true;
    }
    case JointKind::kUniversal:
      m = {0, (j.AngularRateA(1) + j.AngularRateB(2)) * kDeg, 0, 1};
      return true;
    case JointKind::kSlidingUniversal:
      m = {j.LinearRateA(2), (j.AngularRateA(2) + j.AngularRateB(0)) * kDeg, 1, 1};
      return true;
    case JointKind::kOrientationLock:
      m = {j.GetRelativeAnchorVelocity().Length(), 0, 1, 0};
      return true;
    case JointKind::kFixed:
      m = {j.feedbackForce.Length(), j.feedbackTorque.Length(), 1, 1};
      return true;
    case JointKind::kTargetDrive:
      m = {j.motorSpeed[0], 0, 1, 0};
      return true;
    default:
      return false;
  }
}

}  // namespace

SoundOwnerHandle SoundSlots::Find(uint8_t key) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].key == key) return entries_[i].owner;
  }
  return 0;
}

// The sound layer's ordinary stop (its tails fade out).
constexpr uint32_t kOrdinaryStop = 4;

// Does not look whether the key is already held; Attach checks that first. Follow it with Assign,
// since the entry has no owner yet and the next Acquire would hand it out again. Reuse comes
// before growth: with two entries and the first sound ended, it returns 0 and the count stays 2.
int32_t SoundSlots::Acquire(uint8_t key) {
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  for (uint32_t i = 0; i < count_; ++i) {
    Entry& entry = entries_[i];
    if (entry.owner != 0 && layer.RefreshOwner(entry.owner)) continue;  // still sounding
    if (entry.owner != 0) layer.ReleaseOwner(entry.owner);
    entry = {key, 0};
    return static_cast<int32_t>(i);
  }
  if (Full()) return -1;
  entries_[count_] = {key, 0};
  return static_cast<int32_t>(count_++);
}

// Takes over the caller's reference: the owner is either stored or released, so the caller must
// not release it as well.
int32_t SoundSlots::Assign(int32_t index, SoundOwnerHandle owner) {
  if (index < 0 || static_cast<uint32_t>(index) >= count_) {
    if (owner != 0) GetPhysicsSoundLayer().ReleaseOwner(owner);
    return -1;
  }
  if (owner == 0) {
    // The last entry moves into the gap, so an index kept from an earlier Acquire may go stale:
    // removing entry 0 of 2 turns entry 1 into entry 0.
    entries_[index] = entries_[--count_];  // an entry without an owner is free
    return index;
  }
  entries_[index].owner = owner;
  return index;
}

bool SoundSlots::Attach(uint8_t key, SoundOwnerHandle owner) {
  if (Find(key) != 0) {
    GetPhysicsSoundLayer().ReleaseOwner(owner);
    return false;
  }
  // With both entries busy Acquire returns -1, and Assign then releases the owner, so a failed
  // call still uses up the reference.
  return Assign(Acquire(key), owner) >= 0;
}

void SoundSlots::StopAll() {
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].owner != 0 && layer.RefreshOwner(entries_[i].owner)) layer.StopOwner(entries_[i].owner, kOrdinaryStop);
  }
  ReleaseAll();
}

void SoundSlots::Release(uint8_t key) {
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].key != key) continue;
    GetPhysicsSoundLayer().ReleaseOwner(entries_[i].owner);
    entries_[i] = entries_[--count_];
    return;
  }
}

// The class has no destructor, so a map that still has entries must be emptied before it is
// dropped, here, through StopAll or by TakeFrom, or the references stay held.
void SoundSlots::ReleaseAll() {
  for (uint32_t i = 0; i < count_; ++i) GetPhysicsSoundLayer().ReleaseOwner(entries_[i].owner);
  count_ = 0;
}

void SoundSlots::CopyLive(SoundSlots& source) {
  StopAll();
  PhysicsSoundLayer& layer = GetPhysicsSoundLayer();
  for (uint32_t i = 0; i < source.count_; ++i) {
    Entry& entry = source.entries_[i];
    if (entry.owner == 0) continue;
    if (!layer.RefreshOwner(entry.owner)) {
      layer.ReleaseOwner(entry.owner);
      entry.owner = 0;
      continue;
    }
    // Both maps release their handles separately, so the second holder needs its own reference.
    // The append below cannot overrun, as this map was just emptied and the source has at most two
    // entries.
    layer.RetainOwner(entry.owner);
    entries_[count_++] = entry;
  }
}

void SoundSlots::TakeFrom(SoundSlots& other) {
  ReleaseAll();
  *this = other;
  // The copied handles bring their references along without a retain; clearing the count keeps the
  // other map from releasing them too.
  other.count_ = 0;
}

// Joint 5 with body 3 gives 5 | 3 << 14 | 0x80000000 = 0x8000c005. Both indices are cut to 14 bits
// so that neither spills into the other's field or the top bits.
uint32_t JointSoundKey(uint32_t jointIndex, uint32_t bodyBIndex) {
  return (jointIndex & PhysicsSoundRecord::kIndexMask) |
         (bodyBIndex & PhysicsSoundRecord::kIndexMask) << PhysicsSoundRecord::kBodyBShift | PhysicsSoundRecord::kJointKey;
}

void PhysicsSoundRecord::FromContact(const ContactPoint& contact) {
  const PhysicsBody* a = contact.bodyA;
  const PhysicsBody& b = *contact.bodyB;
  const Vector3& v = contact.relativeVelocity;
  const Vector3& n = contact.normal;
  // With a unit normal (0, 0, 1) and a velocity of (3, 0, -4) the approach speed is 4; adding 4
  // normals leaves (3, 0, 0), so the tangent speed is 3. Bodies of mass 10 and 2 average to 6,
  // giving momenta of 24 and 18.
  approachSpeed = -DotXYZ(v, n);
  tangentSpeed = phys::MulAdd(v, n, approachSpeed).Length();
  averagedMass = BodyMass(b);
  if (a != nullptr) averagedMass = 0.5f * (averagedMass + BodyMass(*a));
  impactMomentum = approachSpeed * averagedMass;
  slideMomentum = tangentSpeed * averagedMass;
  // A momentum equal to the threshold is not an impact. One contact is marked as impact or slide,
  // not both, though a merge can combine the marks.
  if (impactMomentum > Threshold(a, b, true)) {
    isImpact = 1;
    impactPosition = contact.position;
    impactSpeed = approachSpeed;
    impactStrength = impactMomentum;
    impactCount = 1.0f;
    mass = averagedMass;
  } else {
    // The mark is set even when the slide threshold is not passed. The weights then stay at zero,
    // and unless merged records add weight, Finalize sets the slide values to zero.
    isSlide = 1;
    if (slideMomentum > Threshold(a, b, false)) {
      slidePosition = contact.position;
      slideWeightA = slideWeightB = 1.0f;
      slideSpeed = tangentSpeed;
      mass = averagedMass;
      rollSpeed = b.angularVelocity.Length() * kDegreesPerRadian;
      if (a != nullptr) rollSpeed += a->angularVelocity.Length() * kDegreesPerRadian;
    }
  }
  Instance* instance = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  const PhysicsShape* shape = contact.shape2;
  if (shape != nullptr && shape->collisionEntry != nullptr &&
      GetEntryInstances().GetShapeUser(*shape->collisionEntry, &instance, &primitive) && instance != nullptr) {
    owner = instance->handle;
  }
}

void PhysicsSoundRecord::FromEvent(const Vector3& position, float speed, const Instance* object) {
  key = (key & ~kJointKey) | kEventKey;
  isJoint = 1;
  isImpact = 1;
  impactPosition = position;
  impactSpeed = speed;
  impactCount = 1.0f;
  if (object != nullptr) owner = object->handle;
}

void PhysicsSoundRecord::FromJointEvent(const PhysicsJoint& joint, float value, uint32_t anchorMode) {
  const JointKind kind = static_cast<JointKind>(joint.kind);
  isJoint = 1;
  impactPosition = JointPosition(joint, anchorMode);
  impactSpeed = AngularEvent(kind, anchorMode) ? value * kDegreesPerRadian : value;
  impactCount = 1.0f;
  if (ImpactOnLimit(kind)) isImpact = 1;
}

void PhysicsSoundRecord::FromJointMotion(const PhysicsJoint& joint, uint32_t anchorMode, float tensionMinimum,
                                         float tensionScale) {
  JointMotion motion;
  if (!MeasureJoint(joint, anchorMode, tensionMinimum, tensionScale, motion)) return;
  isJoint = 1;
  isSlide = 1;
  slidePosition = JointPosition(joint, anchorMode);
  slideSpeed = motion.slide;
  rollSpeed = motion.roll;
  slideWeightA = motion.weightA;
  slideWeightB = motion.weightB;
}

// Values and positions are plain sums until Finalize divides them. The count and weights have to
// be added along with them, or the means would come out too large.
void PhysicsSoundRecord::MergeInto(PhysicsSoundRecord& other) const {
  other.impactSpeed += impactSpeed;
  other.slideSpeed += slideSpeed;
  other.rollSpeed += rollSpeed;
  other.impactStrength += impactStrength;
  other.slideParam += slideParam;
  other.impactCount += impactCount;
  other.slideWeightA += slideWeightA;
  other.slideWeightB += slideWeightB;
  other.impactPosition = phys::Add(other.impactPosition, impactPosition);
  other.slidePosition = phys::Add(other.slidePosition, slidePosition);
  other.isImpact |= isImpact;
  other.isSlide |= isSlide;
  other.isJoint |= isJoint;
}

// Two merged impacts at speeds 2 and 4 have a count of 2 and end at 3. Call it once, after the
// last merge: count and weights are not reset, so a second call would divide again.
void PhysicsSoundRecord::Finalize() {
  if (isImpact != 0 && impactCount != 0.0f) {
    const float k = 1.0f / impactCount;
    impactPosition = phys::Scale(impactPosition, k);
    impactSpeed *= k;
    impactStrength *= k;
  }
  if (isSlide == 0) return;
  const float w = std::max(slideWeightA, slideWeightB);
  if (w > 0.0f) {
    const float k = 1.0f / w;
    slidePosition = phys::Scale(slidePosition, k);
    slideSpeed *= k;
    rollSpeed *= k;
    slideParam *= k;
  } else {
    slideSpeed = rollSpeed = slideParam = 0.0f;
  }
}

}  // namespace zyn
