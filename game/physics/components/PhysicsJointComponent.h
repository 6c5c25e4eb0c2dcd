#pragma once
// The joints an object can make from its joint definitions: action graphs create and destroy
// them by index, set their limits and motors and watch their ranges. The component keeps its
// live joints, mirrors each joint made to another instance in that instance's component (so
// either side can tear it down), keeps the ropes drawn on rope and pulley joints in step, and
// tells its owner of every joint made and lost ("PhysicsJointEvent").
//
//   zyn::PhysicsJointComponent* joints = zyn::CreatePhysicsJointComponent(door, table);
//   zyn::JointRequest request{0, 0, &frameSpec};
//   if (joints->CreateJoint(request, frame, nullptr, nullptr)) ...
//   joints->SetJointLimits(0, 1);
//   joints->DestroyJoint(0);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/physics/components/JointDefs.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class PhysicsWorld;
class RopeSceneEntity;
class RopeSim;
struct Matrix;

/// Queries answered: the joint of the n-th live entry, the joint of joint index n, the count.
inline constexpr uint32_t kJointOfEntryQuery = 261;
inline constexpr uint32_t kJointOfIndexQuery = 262;
inline constexpr uint32_t kJointCountQuery = 320;

/// The event every joint made and lost sends its owner.
inline constexpr const char* kPhysicsJointEvent = "PhysicsJointEvent";
/// What it carries (a run-time record).
struct PhysicsJointEventPayload {
  static constexpr uint32_t kCreated = 0;
  static constexpr uint32_t kDestroyed = 1;
  static constexpr uint32_t kRangeEntered = 2;
  static constexpr uint32_t kRangeLeft = 3;
  uint32_t kind;
  uint32_t jointIndex;
  uint32_t rangeIndex;  ///< range events only
  uint32_t unused;
  uintptr_t spare[2];
};

struct PhysicsJointEntry {
  PhysicsJoint* joint = nullptr;
  Instance* other = nullptr;  ///< null for the world
  RopeSim* rope = nullptr;
  RopeSceneEntity* renderable = nullptr;
  uint16_t jointIndex = 0;
  int16_t limitSet = -1;
  int16_t motorSet = -1;
};

/// A joint another instance made to this one.
struct IncomingJoint {
  uint16_t jointIndex;
  Instance* maker;
};

class PhysicsJointComponent final : public ISavableComponent {
 public:
  PhysicsJointComponent(Instance* ownerInstance, const JointDefTable* table) : definitions(table), owner(ownerInstance) {}
  ~PhysicsJointComponent() override;

  /// Makes the joint of the request's index to the other instance (null or the owner: the
  /// world); point A and B are optional world points of ropes and pulleys. False, with nothing
  /// kept, when the index is live or not in the table, the request does not fit the type, a
  /// side cannot be resolved, no joint is left, or the other side cannot record it.
  bool CreateJoint(const JointRequest& request, Instance* other, const Vector3* pointA, const Vector3* pointB);
  /// Destroys the live joint of the index; asked while the world's step is locked, the destroy
  /// runs once right after the step.
  void DestroyJoint(uint16_t jointIndex);
  /// Applies limit set n of the table to the joint (nothing for a set the table does not have).
  void SetJointLimits(uint16_t jointIndex, int32_t limitSet);
  void SetJointMotor(uint16_t jointIndex, int32_t motorSet, bool enable);
  /// Switches the motors of every axis the joint's kind drives (waking both bodies to enable).
  void EnableJointMotor(uint16_t jointIndex, bool enable);
  /// Adds or removes the owner's rigid-body watch of range n of the joint.
  void EnableJointRange(uint16_t jointIndex, int32_t range, bool enable);
  /// The live entry's physics joint, or null.
  PhysicsJoint* FindJoint(uint16_t jointIndex) const;
  /// Rope and pulley joints' drawn ropes follow their anchors.
  void Update();
  /// Frees every live joint (the owner leaves the physics world or dies).
  void ReleaseAll();
  /// The makers of incoming joints drop their entries (their joints go with the bodies).
  void DropIncoming();
  /// Query 261, 262 or 320 (the argument word's low 16 bits as n); 0 otherwise.
  uintptr_t Answer(uint32_t queryId, uint32_t argument) const;

  uint32_t LiveCount() const { return live_.Count(); }
  const PhysicsJointEntry* FindEntry(uint16_t jointIndex) const;
  uint32_t IncomingCount() const { return incoming_.Count(); }
  uint32_t RangeWatchCount() const { return watches_.Count(); }

  const JointDefTable* definitions;
  Instance* owner;

 private:
  bool BuildJoint(const JointDef& def, const JointRequest& request, Instance* other, const Vector3* pointA,
                  const Vector3* pointB, PhysicsJointEntry& entry, Vector3* effectsAt);
  bool BuildGear(const JointDef& def, const JointRequest& request, Instance* other, PhysicsJointEntry& entry);
  bool BuildRope(const JointDef& def, const JointRequest& request, Instance* other, const Vector3* pointA,
                 PhysicsJointEntry& entry, Vector3* effectsAt);
  bool BuildPulley(const JointDef& def, const JointRequest& request, Instance* other, const Vector3* pointA,
                   const Vector3* pointB, PhysicsJointEntry& entry, Vector3* effectsAt);
  bool BuildGeneric(const JointDef& def, Instance* other, PhysicsJointEntry& entry, Vector3* effectsAt);
  void AddSound(const JointDef& def, PhysicsJoint& joint) const;
  void Keep(PhysicsJointEntry& entry, PhysicsJoint* joint);
  PhysicsJointEntry* Find(uint16_t jointIndex);
  void ReleaseParts(PhysicsJointEntry& entry);
  void FreeJointOf(PhysicsJointEntry& entry);
  void Send(uint32_t kind, uint32_t jointIndex, uint32_t rangeIndex) const;
  void AddIncoming(uint16_t jointIndex, Instance* maker);
  void RemoveIncoming(uint16_t jointIndex, const Instance* maker);
  void DropEntry(uint16_t jointIndex);
  static void OnJointRemoved(void* self, PhysicsJoint* joint);
  static void OnJointRangeChanged(uint32_t selector, uint32_t jointIndex, uint32_t range, uint32_t axis,
                                  uint32_t key, uint32_t entered, uint32_t ownerSlot, uint32_t ownerId);

  /// A range watch this component put on its owner's rigid body.
  struct RangeWatch {
    uint32_t jointIndex;
    uint32_t range;
    uint32_t axis;
    uint32_t mode;
  };
  void ForgetWatch(const RangeWatch& key);

  Array<PhysicsJointEntry> live_;
  Array<IncomingJoint> incoming_;
  Array<RangeWatch> watches_;
};

/// The world joints are made in: the multibody client's.
PhysicsWorld* JointWorld();

}  // namespace zyn
