#pragma once
// One sound of a frame: a touching body pair, a sounding joint or a game-reported impact,
// with the impact and slide values that drive its sound owners and the owners themselves
// (in a map of at most two slots). Records of one key merge; a record that continues one of
// the previous frame takes over its slots.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/events/EventManager.h"
#include "engine/physics/sound/PhysicsSoundServices.h"

namespace zyn {

class PhysicsJoint;
struct ContactPoint;

/// The slots of a record's sound-owner map.
enum SoundSlotKey : uint8_t { kImpactSlotA = 0, kImpactSlotB = 1, kSlideSlot = 2 };

/// At most two {slot key, owner} entries. An entry whose sound has ended, or that holds no
/// owner, is taken again by the next key that needs one.
class SoundSlots {
 public:
  static constexpr uint32_t kCapacity = 2;
  /// The owner of a slot; 0 when empty.
  SoundOwnerHandle Find(uint8_t key) const;
  /// An entry for `key`, with no owner yet: the first free one, one without an owner or one
  /// whose sound has ended (its owner released), else a new one; -1 with two busy entries.
  int32_t Acquire(uint8_t key);
  /// The entry takes the owner (0 frees the entry); -1, the owner released, for an index
  /// not in use.
  int32_t Assign(int32_t index, SoundOwnerHandle owner);
  /// Acquire then Assign; false when both entries are busy (the owner is released).
  bool Attach(uint8_t key, SoundOwnerHandle owner);
  /// Empties a slot, releasing its owner.
  void Release(uint8_t key);
  /// Releases every owner.
  void ReleaseAll();
  /// Stops every live sound (reason 4), releases every owner; no entries are left.
  void StopAll();
  /// Stops and releases ours, then holds the same owners as the entries of `source` whose
  /// sound still plays; `source` keeps its entries but lets the owners of ended sounds go.
  void CopyLive(SoundSlots& source);
  /// Takes every entry of `other` (which is left empty); ours are released first.
  void TakeFrom(SoundSlots& other);
  uint32_t Count() const { return count_; }
  bool Full() const { return count_ == kCapacity; }

 private:
  struct Entry {
    uint8_t key;
    SoundOwnerHandle owner;
  };
  Entry entries_[kCapacity] = {};
  uint32_t count_ = 0;
};

/// Joint anchor modes: where a joint's sound sits.
enum JointSoundAnchor : uint32_t { kAnchorA = 0, kAnchorB = 1, kAnchorMidpoint = 2 };

struct PhysicsSoundRecord {
  /// Key bits: body pair (A 0..13, B 14..27); joints carry kJointKey, game events kEventKey.
  static constexpr uint32_t kNoBodyIndex = 0x3fff;
  static constexpr uint32_t kBodyBShift = 14;
  static constexpr uint32_t kIndexMask = 0x3fff;
  static constexpr uint32_t kJointKey = 0x80000000u;
  static constexpr uint32_t kEventKey = 0x40000000u;

  uint32_t key;
  const SoundDefinition* soundDef1;
  const SoundDefinition* soundDef2;
  float impactSpeed;
  float slideSpeed;
  float rollSpeed;
  float mass;
  float impactStrength;
  float slideParam;
  float impactCount;
  float slideWeightA;
  float slideWeightB;
  SoundSlots soundSlots;
  InstanceHandle owner;
  float lastEventTime;
  Vector3 impactPosition;
  Vector3 slidePosition;
  uint8_t isImpact;
  uint8_t isSlide;
  uint8_t isJoint;
  float approachSpeed;
  float tangentSpeed;
  float impactMomentum;
  float slideMomentum;
  float averagedMass;
  PhysicsSoundRecord* nextFree;

  /// An impact or a slide from one finished contact point.
  void FromContact(const ContactPoint& contact);
  /// A game-reported impact of an object.
  void FromEvent(const Vector3& position, float speed, const Instance* object);
  /// A joint arriving at a limit at `value` (radians for angular kinds).
  void FromJointEvent(const PhysicsJoint& joint, float value, uint32_t anchorMode);
  /// The frame's motion of a sounding joint, by its kind.
  void FromJointMotion(const PhysicsJoint& joint, uint32_t anchorMode, float tensionMinimum, float tensionScale);
  /// Adds this record's values into `other` (same key); the mass stays the other's.
  void MergeInto(PhysicsSoundRecord& other) const;
  /// Sums become means.
  void Finalize();
};

/// The key of a joint's records.
uint32_t JointSoundKey(uint32_t jointIndex, uint32_t bodyBIndex);

}  // namespace zyn
