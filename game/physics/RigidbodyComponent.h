#pragma once
// The record of an instance that the simulator moves as one rigid body: the body, the
// centre of mass that separates the body's origin from the instance's origin, the object's
// physics definition, and joint watches that call game code when a joint's measured value
// enters or leaves a range. The multibody client makes the body and keeps the instance on it
// after every step; the component saves and restores the body's pose.
//
//   zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(instance, definition);
//   client.CreateBody(instance, 0, rigid->GetBodyParams(), nullptr, 0.0f);   // fills body
//   rigid->AddJointWatch(0, jointId, 0, 0, -10.0f, 10.0f, 1, &OnDoorSwing, 0, 0);
//   rigid->UpdateJointWatches();                                              // every frame

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
struct BodyParams;

/// Called with (mode, jointId, userA, axis, userB, entered, userC, userD).
using JointWatchCallback = void (*)(uint32_t mode, uint32_t jointId, uint32_t userA, uint32_t axis, uint32_t userB,
                                    uint32_t entered, uint32_t userC, uint32_t userD);

struct JointWatch {
  /// What a watch measures.
  static constexpr uint32_t kPosition = 0;
  static constexpr uint32_t kRate = 1;
  static constexpr uint32_t kAxisImpulse = 2;

  uint32_t jointId;  ///< handed to the owner's joint query
  uint32_t userA;
  uint32_t axis;
  uint32_t userB;  ///< also a removal key
  float low;
  float high;
  uint32_t mode;
  uint8_t inside;  ///< in range at the last test
  uint8_t first;   ///< 1 until the first test
  JointWatchCallback callback;
  uint32_t userC;
  uint32_t userD;
};

/// The saved pose: the body position less the owner's reference position, its orientation
/// and whether it sleeps.
#pragma pack(push, 1)
struct RigidbodySaveRecord {
  float offset[4];
  float orientation[4];
  uint8_t asleep;
};
#pragma pack(pop)
static_assert(sizeof(RigidbodySaveRecord) == 33 && offsetof(RigidbodySaveRecord, asleep) == 32);

/// The owner's query that finds a watched joint by its id.
inline constexpr uint32_t kFindJointQuery = 262;
/// Where a physics definition keeps its body parameters and its flag byte.
inline constexpr uint32_t kDefinitionBodyParams = 76;
inline constexpr uint32_t kDefinitionFlags = 136;
inline constexpr uint8_t kDefinitionParamsByPointer = 0x8;

class RigidbodyComponent final : public ISavableComponent {
 public:
  RigidbodyComponent(Instance* ownerInstance, const uint8_t* definition)
      : owner(ownerInstance), physicsDef(definition) {}
  ~RigidbodyComponent() override;

  /// Writes the 33-byte pose (zeros and asleep without a body).
  void SaveState(StateWriter& writer) override;
  /// Reads it back; with a body, poses it and moves the owner onto it.
  void LoadState(StateReader& reader) override;
  /// The three group mask words into every shape of the body.
  void SetGroupMasks(const uint32_t masks[3]);
  /// The definition's body parameters, its collision description (GetCollisionData): inline,
  /// or through its pointer when the flag byte has kDefinitionParamsByPointer; null without one.
  const BodyParams* GetBodyParams() const;
  /// Appends a watch (in range assumed until its first test).
  void AddJointWatch(uint32_t mode, uint32_t jointId, uint32_t userA, uint32_t axis, float low, float high,
                     uint32_t userB, JointWatchCallback callback, uint32_t userC, uint32_t userD);
  /// Removes the watches of the joint, userA, axis and mode whose userB matches (any with -1).
  void RemoveJointWatches(uint32_t mode, uint32_t jointId, uint32_t userA, uint32_t axis, int64_t userB);
  /// Tests every watch and calls back on entering and leaving (impulse watches while in range).
  void UpdateJointWatches();
  uint32_t WatchCount() const { return watchCount_; }
  const JointWatch& Watch(uint32_t index) const { return watches_[index]; }

  /// A joint's position and rate on an axis as the watches read them (degrees, per second).
  static float PositionReadout(const PhysicsJoint& joint, uint32_t axis);
  static float RateReadout(const PhysicsJoint& joint, uint32_t axis);

  uint32_t reserved[2] = {};
  Vector3 centreOfMass = {};  ///< the body's centre of mass in the instance's frame
  Instance* owner = nullptr;
  PhysicsBody* body = nullptr;
  const uint8_t* physicsDef = nullptr;  ///< the object's physics definition, or null
  uint32_t flags = 0;
  /// The instance has followed the body since the body fell asleep: a body moves in the step
  /// that puts it to sleep, so its instance follows once more before it is left alone.
  bool restingPoseSynced = false;

 private:
  Vector3 ReferencePosition() const;

  JointWatch* watches_ = nullptr;
  uint32_t watchCount_ = 0;
  uint32_t watchCapacity_ = 0;
};

}  // namespace zyn
