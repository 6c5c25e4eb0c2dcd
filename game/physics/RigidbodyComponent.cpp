/*
 * Saves and restores a body relative to its owner's reference point, and reports through callbacks
 * when a joint's reading enters or leaves a range. SaveState and LoadState share ReferencePosition
 * and one field order, so they must change together. Watches live in an array owned by the
 * component; UpdateJointWatches looks up each watch's joint by id through the owner, gets a value
 * from PositionReadout, RateReadout or the joint's impulse, and compares it with the watch's
 * limits.
 */
#include "game/physics/RigidbodyComponent.h"

#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/collision/ShapeGroupMasks.h"

namespace zyn {

namespace {

constexpr float kRigidbodyDegreesPerRadian = 57.29577791868204f;
/// Per-frame rates to per-second rates (and radians to degrees).
constexpr float kPerSecond = 29.999998f;
// Combines both factors, about 57.29578 times 30: a rate of 0.1 radians per frame reads as about
// 171.9 degrees per second.
constexpr float kDegreesPerSecond = 1718.8733375604613f;
/// A saved orientation whose squared length is this close to 1 is a unit one written by a body.
constexpr float kSavedUnitLengthTolerance = 1.0e-5f;

float Lane(const Vector3& v, uint32_t axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Half-open, so of two ranges that meet at 20 just the upper one holds 20. A NaN fails both
// comparisons and counts as outside.
bool InRange(float v, float low, float high) { return low <= v && v < high; }

}  // namespace

RigidbodyComponent::~RigidbodyComponent() { delete[] watches_; }

Vector3 RigidbodyComponent::ReferencePosition() const {
  if (owner == nullptr) return Vector3{};
  Vector3 reference = owner->position;
  // Starts from the owner's position and lets the section lookup overwrite it for an attached
  // owner.
  if ((owner->flags & Instance::kAttached) != 0) GetMultibodyInstanceLinks().GetUberSectionPosition(*owner, &reference);
  return reference;
}

// Stores the offset from the reference point, so the body follows its owner: with the reference at
// x 100 and the body at 105, 5 is saved, and loading with the reference at 200 puts the body at
// 205. Without a body a default record marked asleep is still written, which keeps the stream's
// length the same.
void RigidbodyComponent::SaveState(StateWriter& writer) {
  RigidbodySaveRecord record{};
  record.asleep = 1;
  if (body != nullptr) {
    const Vector3 reference = ReferencePosition();
    record.offset[0] = body->position.x - reference.x;
    record.offset[1] = body->position.y - reference.y;
    record.offset[2] = body->position.z - reference.z;
    record.orientation[0] = body->orientation.x;
    record.orientation[1] = body->orientation.y;
    record.orientation[2] = body->orientation.z;
    record.orientation[3] = body->orientation.w;
    record.asleep = body->IsAsleep() ? 1 : 0;
  }
  writer.WriteBytes(record.offset, sizeof(record.offset));
  writer.WriteBytes(record.orientation, sizeof(record.orientation));
  writer.WriteU8(record.asleep);
}

void RigidbodyComponent::LoadState(StateReader& reader) {
  RigidbodySaveRecord record{};
  const bool hasOffset = reader.ReadBytes(record.offset, sizeof(record.offset));
  const bool hasOrientation = reader.ReadBytes(record.orientation, sizeof(record.orientation));
  const bool hasAsleep = reader.ReadU8(record.asleep);
  // Checked after the reads, so the reader has moved past this record even when there is no body
  // to apply it to.
  if (body == nullptr) return;
  if (hasOffset) {
    const Vector3 reference = ReferencePosition();
    body->SetPosition(Vector3{reference.x + record.offset[0], reference.y + record.offset[1],
                              reference.z + record.offset[2], 0.0f});
  }
  if (hasOrientation) {
    // A save is untrusted: a turn that is not a rotation is left out, one visibly off unit
    // length made unit; a unit one is taken bit for bit, so the body turns back as it was.
    Quaternion q{record.orientation[0], record.orientation[1], record.orientation[2], record.orientation[3]};
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The finite test also drops components so large that their squares overflow. A quaternion of
    // 0, 0, 0, 2 has squared length 4, so the scale is 0.5 and w becomes 1.
    if (std::isfinite(lengthSquared) && lengthSquared > kSmallestUsableLengthSquared) {
      const float scale = std::fabs(lengthSquared - 1.0f) <= kSavedUnitLengthTolerance ? 1.0f : 1.0f / std::sqrt(lengthSquared);
      body->SetOrientation(Quaternion{q.x * scale, q.y * scale, q.z * scale, q.w * scale});
    }
  }
  // Applied after position and orientation, so the saved sleep state has the last word over
  // whatever those calls do to it.
  if (hasAsleep) {
    if (record.asleep != 0) {
      body->Sleep();
    } else {
      body->Wake();
    }
  }
  // Comes after the offset was applied, because ReferencePosition reads the owner's position and a
  // change to it before then would shift the restored body.
  if (owner != nullptr) GetMultibodyClient().SyncInstanceToBody(*owner);
}

void RigidbodyComponent::SetGroupMasks(const uint32_t masks[3]) {
  if (body == nullptr) return;
  for (PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) SetShapeGroupMasks(shape, masks);
}

const BodyParams* RigidbodyComponent::GetBodyParams() const {
  if (physicsDef == nullptr) return nullptr;
  const uint8_t* at = physicsDef + kDefinitionBodyParams;
  // The flag tells whether the parameters lie inside the definition or a 32-bit address is stored
  // there instead. That word is widened to a pointer, so the address must fit in 32 bits, and a
  // zero word gives null.
  if ((physicsDef[kDefinitionFlags] & kDefinitionParamsByPointer) == 0) return reinterpret_cast<const BodyParams*>(at);
  uint32_t word = 0;
  std::memcpy(&word, at, sizeof(word));
  return reinterpret_cast<const BodyParams*>(static_cast<uintptr_t>(word));
}

void RigidbodyComponent::AddJointWatch(uint32_t mode, uint32_t jointId, uint32_t userA, uint32_t axis, float low,
                                       float high, uint32_t userB, JointWatchCallback callback, uint32_t userC,
                                       uint32_t userD) {
  // Capacity goes 0, 1, 2, 4, 8, so the fifth watch moves four entries into a new array. The byte
  // copy needs JointWatch to stay trivially copyable. Equal watches are not merged; each one calls
  // back on its own.
  if (watchCount_ == watchCapacity_) {
    const uint32_t capacity = watchCapacity_ == 0 ? 1 : 2 * watchCapacity_;
    JointWatch* grown = new JointWatch[capacity];
    if (watchCount_ != 0) std::memcpy(grown, watches_, watchCount_ * sizeof(JointWatch));
    delete[] watches_;
    watches_ = grown;
    watchCapacity_ = capacity;
  }
  watches_[watchCount_++] = JointWatch{jointId, userA, axis, userB, low, high, mode, 0, 1, callback, userC, userD};
}

void RigidbodyComponent::RemoveJointWatches(uint32_t mode, uint32_t jointId, uint32_t userA, uint32_t axis,
                                            int64_t userB) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < watchCount_; ++i) {
    const JointWatch& w = watches_[i];
    // Limits, callback, userC and userD are not compared, so one call can remove several watches.
    // A userB of -1 matches any value; the 64-bit parameter keeps it apart from 4294967295.
    const bool matches = w.jointId == jointId && w.userA == userA && w.axis == axis && w.mode == mode &&
                         (userB == -1 || w.userB == static_cast<uint32_t>(userB));
    // Closes the gaps in place and keeps the order; kept never passes i, so no unread entry is
    // overwritten.
    if (!matches) watches_[kept++] = w;
  }
  watchCount_ = kept;
}

void RigidbodyComponent::UpdateJointWatches() {
  for (uint32_t i = 0; i < watchCount_; ++i) {
    JointWatch& w = watches_[i];
    const uint32_t jointId = w.jointId;
    const auto* joint = reinterpret_cast<const PhysicsJoint*>(Instance::QueryWithData(owner, kFindJointQuery, &jointId));
    // A joint that is not found leaves the watch as it is, including its first flag, so watching
    // starts once the joint appears.
    if (joint == nullptr) continue;
    // The first reading is treated as if the value had been inside before: starting inside is
    // silent, starting outside reports a leave at once. For a range of 10 to 20, readings of 15,
    // 25, 30 and 12 give no call, a leave, no call and an enter.
    if (w.first != 0) {
      w.inside = 1;
      w.first = 0;
    }
    auto call = [&w](uint32_t entered) {
      if (w.callback != nullptr) w.callback(w.mode, w.jointId, w.userA, w.axis, w.userB, entered, w.userC, w.userD);
    };
    if (w.mode == JointWatch::kPosition || w.mode == JointWatch::kRate) {
      const float v = w.mode == JointWatch::kPosition ? PositionReadout(*joint, w.axis) : RateReadout(*joint, w.axis);
      const bool inRange = InRange(v, w.low, w.high);
      if (w.inside == 0 && inRange) {
        // Stored before the call, because a callback that adds a watch can replace the array w
        // refers to.
        w.inside = 1;
        call(1);
      } else if (w.inside != 0 && !inRange) {
        w.inside = 0;
        call(0);
      }
    } else if (w.mode == JointWatch::kAxisImpulse) {
      // Impulse watches keep no state: they call on every update in which the value is in range
      // and never report leaving.
      if (InRange(joint->GetAxisImpulse(w.axis), w.low, w.high)) call(1);
    }
  }
}

// What an axis number means depends on the joint kind: 0 is an angle for a hinge but an offset for
// a slider. Angles come back in degrees, offsets unscaled. An unlisted kind or axis reads 0, which
// is still compared, so a range of -1 to 1 would count it as inside.
float RigidbodyComponent::PositionReadout(const PhysicsJoint& joint, uint32_t axis) {
  switch (static_cast<JointKind>(joint.kind)) {
    case JointKind::kHinge: return axis == 0 ? joint.AngleAboutA3() * kRigidbodyDegreesPerRadian : 0.0f;
    case JointKind::kCylinder:
      if (axis == 0) return joint.OffsetAlongB3();
      return axis == 1 ? joint.AngleAboutA3() * kRigidbodyDegreesPerRadian : 0.0f;
    case JointKind::kSlider: return axis == 0 ? joint.OffsetAlongB3() : 0.0f;
    case JointKind::kPlanar:
      if (axis < 2) return joint.OffsetAlongA(axis);
      return axis == 2 ? joint.AngleAboutA3() * kRigidbodyDegreesPerRadian : 0.0f;
    case JointKind::kUniversal:
      if (axis == 0) return joint.AngleAboutA2() * kRigidbodyDegreesPerRadian;
      return axis == 1 ? joint.AngleAboutB3() * kRigidbodyDegreesPerRadian : 0.0f;
    case JointKind::kSlidingUniversal:
      if (axis == 0) return joint.OffsetAlongA(2);
      if (axis == 1) return joint.AngleAboutA3() * kRigidbodyDegreesPerRadian;
      return axis == 2 ? joint.AngleAboutB1() * kRigidbodyDegreesPerRadian : 0.0f;
    // The bound matters because Lane returns z for any axis above 1.
    case JointKind::kOrientationLock: return axis < 3 ? Lane(joint.GetSeparation(), axis) : 0.0f;
    default: return 0.0f;
  }
}

// Must keep the axis numbering of PositionReadout, so that one axis number names the same motion
// in both watch modes.
float RigidbodyComponent::RateReadout(const PhysicsJoint& joint, uint32_t axis) {
  switch (static_cast<JointKind>(joint.kind)) {
    case JointKind::kHinge: return axis == 0 ? joint.AngularRateB(2) * kDegreesPerSecond : 0.0f;
    case JointKind::kCylinder:
      if (axis == 0) return joint.LinearRateB3() * kPerSecond;
      return axis == 1 ? joint.AngularRateB(2) * kDegreesPerSecond : 0.0f;
    case JointKind::kSlider: return axis == 0 ? joint.LinearRateB3() * kPerSecond : 0.0f;
    case JointKind::kPlanar:
      if (axis < 2) return joint.LinearRateA(axis) * kPerSecond;
      return axis == 2 ? joint.AngularRateA(2) * kDegreesPerSecond : 0.0f;
    case JointKind::kUniversal:
      // Rate indices count from 0 while the angle names count from 1: index 1 here goes with
      // AngleAboutA2 in PositionReadout.
      if (axis == 0) return joint.AngularRateA(1) * kDegreesPerSecond;
      return axis == 1 ? joint.AngularRateB(2) * kDegreesPerSecond : 0.0f;
    case JointKind::kSlidingUniversal:
      if (axis == 0) return joint.LinearRateA(2) * kPerSecond;
      if (axis == 1) return joint.AngularRateA(2) * kDegreesPerSecond;
      return axis == 2 ? joint.AngularRateB(0) * kDegreesPerSecond : 0.0f;
    case JointKind::kOrientationLock: return axis < 3 ? Lane(joint.GetRelativeAnchorVelocity(), axis) * kPerSecond : 0.0f;
    default: return 0.0f;
  }
}

}  // namespace zyn
