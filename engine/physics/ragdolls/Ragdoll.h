#pragma once
// A ragdoll: up to 24 capsule bodies placed between skeleton points and jointed to their
// parent bones, built when a character goes limp and removed with its component. Driven
// bones keep following the animation through a motor joint each frame.
//
//   if (zyn::ActivateRagdoll(host, desc, false)) ...   // see RagdollActivation.h
//   each frame:  ragdoll->DriveBones();
//   ragdoll->PushNearestBone(hit, impulse, zero, zero);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/ragdolls/RagdollDesc.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class PhysicsWorld;
class Ragdoll;
class RagdollHost;

/// The settings every bone body, shape and joint of a ragdoll takes.
struct RagdollSetup {
  float linearSleepThreshold = 0.5f;
  float angularSleepThreshold = 0.01f;
  float sleepDelay = 30.0f;
  uint32_t maySleep = 1;
  PhysicsWorld* world = nullptr;
  float densityFactor = 1.0f;
  float spare = 0.0f;
  float linearDamping = 0.02f;
  float angularDamping = 0.1f;
  uint32_t bodyWord = 2;
  uint32_t jointSolverByte = 5;
  uint32_t collisionClass = 1;
  Instance* instance = nullptr;
};

/// Joint kinds of the bone descriptions.
enum class RagdollJointKind : uint32_t {
  kNone = 0,
  kHinge = 1,
  kTwoAxis = 2,
  kCone = 3,
  kPoint = 4,
  kFixed = 5,
};

struct RagdollBone : ShapeUserObject {
  Vector3 pointA;
  Vector3 pointB;
  Vector3 anchor;  ///< point A + the anchor offset
  Vector3 axis1;
  Vector3 axis2;
  Vector3 linearVelocity;   ///< of the start segment, at activation
  Vector3 angularVelocity;
  float radius;
  float boneValue;
  float friction;
  int32_t parent;
  float mass;
  uint32_t jointKind;
  float limits[5];  ///< radians
  float motorForce;
  uint32_t bodyWord;
  float jointFirst;   ///< the joint's force factor
  float jointSecond;  ///< the joint's velocity factor
  Instance* instance;
  ShapeUserRecord shapeUser;  ///< {instance, no primitive, this bone, no proxy}
  uint32_t boneWord;
  int32_t startSegment;
  uint8_t driven;
  float jointAlpha;
  float jointBeta;
  float jointGamma;
  uint8_t hasSpring;
  float spring[18];
  uint32_t dataWord;
  Ragdoll* owner;
  PhysicsBody* body;
  PhysicsJoint* joint;
};

class Ragdoll {
 public:
  /// Set-up at its defaults, no bones, no description.
  Ragdoll() = default;
  Ragdoll(const Ragdoll&) = delete;
  Ragdoll& operator=(const Ragdoll&) = delete;
  ~Ragdoll() { RemoveBodies(); }

  /// Removes the bodies of a ragdoll set up before, keeps instance and set-up, no bones.
  void Init(Instance* instance, const RagdollSetup& setup);
  /// The character the bones follow (skeleton, frame time, instance pose).
  void SetHost(RagdollHost* host) { host_ = host; }
  void SetDescription(const RagdollDesc* desc) { desc_ = desc; }
  const RagdollDesc* Description() const { return desc_; }
  const RagdollSetup& Setup() const { return setup_; }
  /// The instance orientation the joint axes turn by when bones are added.
  void SetOrientation(const Quaternion& orientation) { orientation_ = orientation; }

  /// Removes every bone body from the set-up's world (bones in order); clears the description.
  void RemoveBodies();
  /// Builds a bone's body, shape and joint from the record: its index, or -1 (nothing left).
  int32_t AddBone(const RagdollBone& record);
  /// The bone record, null outside 0..count-1.
  RagdollBone* GetBone(int32_t index);
  int32_t BoneCount() const { return boneCount_; }

  /// The bone body whose position is nearest the point; null without bodies.
  PhysicsBody* NearestBody(const Vector3& point) const;
  /// Wakes the bone whose body is nearest the point and applies what is not near zero.
  void PushNearestBone(const Vector3& point, const Vector3& impulse, const Vector3& force, const Vector3& torque);
  /// Every bone body takes the mass, its inertia scaled with it.
  void SetBoneMasses(float mass);
  /// Per bone body: the position, and the orientation when finite (shapes re-placed).
  void SetBodyPoses(const Vector3* positions, const Quaternion* orientations);
  /// Moves the character to the position and every bone body by the same difference.
  void Translate(const Vector3& position);
  /// Turns the character to the orientation and re-poses every bone body from this frame's
  /// segment matrices turned about the character's position by the change.
  void SetTransform(const Quaternion& orientation);
  /// Pulls every driven bone towards its animated pose.
  void DriveBones();

  // Values copied into every bone body or its shapes.
  void SetBoneRestitution(float value);
  void SetBoneFriction(float value);
  void SetBoneLinearDamping(float value);
  void SetBoneAngularDamping(float value);
  void SetBoneWindFactor(float value);
  void SetBoneGravityScale(float value);
  void SetBoneWakeLevel(int32_t value);
  float GetTotalMass() const;
  /// The data word of the bone whose body it is; 0 when none is.
  uint32_t FindBoneData(const PhysicsBody* body) const;

 private:
  bool SetUpJoint(RagdollBone& bone);
  void RemoveBone(RagdollBone& bone);

  RagdollBone bones_[kMaxRagdollBones]{};
  Instance* instance_ = nullptr;
  RagdollSetup setup_{};
  int32_t boneCount_ = 0;
  const RagdollDesc* desc_ = nullptr;
  RagdollHost* host_ = nullptr;
  Quaternion orientation_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace zyn
