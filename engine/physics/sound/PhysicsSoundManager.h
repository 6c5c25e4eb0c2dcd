#pragma once
// The physics sound events: each frame one record per touching body pair, sounding joint and
// game-reported impact; duplicates merged, the sounds of pairs already sounding last frame
// kept alive, the sound owners driven with impact and slide values, and rate-limited
// physics events raised on the owning objects. One manager, created by the multibody client.
//
//   zyn::PhysicsSoundManager::Create({0, 1500, 300, 0});
//   zyn::PhysicsSoundManager& sounds = *zyn::PhysicsSoundManager::Get();
//   if (zyn::PhysicsSoundRecord* r = sounds.AllocRecord(a, b, nullptr)) r->FromContact(point);
//   sounds.Update();                                      // once a frame, main thread
//
// Main thread only. Records come from a pool made at Create; nothing allocates afterwards.

#include <cstdint>
#include <memory>

#include "engine/physics/sound/PhysicsSoundRecord.h"

namespace zyn {

class PhysicsBody;
class PhysicsJoint;
struct JointLimitEvent;

struct PhysicsSoundSettings {
  uint32_t reserved;
  uint32_t recordCapacity;
  uint32_t jointEntries;
  uint32_t debugFlag;
};
inline constexpr PhysicsSoundSettings kDefaultPhysicsSoundSettings{0, 150, 30, 0};

/// A sounding joint.
struct JointSoundEntry {
  PhysicsJoint* joint;
  const SoundDefinition* definition;
  uint32_t anchorMode;
  float tensionMinimum;
  float tensionScale;
};

class PhysicsSoundManager {
 public:
  /// Stop reason of a slide that ended.
  static constexpr uint32_t kSlideEnded = 4;
  /// Least game time between two events of one record, in milliseconds.
  static constexpr float kEventInterval = 2000.0f;

  /// Creates the manager unless it exists.
  static void Create(const PhysicsSoundSettings& settings);
  /// Frees the records (releasing their owners) and the manager.
  static void Destroy();
  /// The manager, or null.
  static PhysicsSoundManager* Get();

  /// A zeroed record of the pair appended to this frame's records: soundDef1 = `definition`
  /// or the pair's, soundDef2 = the reverse pair's (with a body A). Null when the frame is
  /// full, or (noting the overflow) when the pool is spent.
  PhysicsSoundRecord* AllocRecord(PhysicsBody* a, PhysicsBody* b, const SoundDefinition* definition);
  /// Fills the entry of the joint's pool slot; false beyond the entries.
  bool RegisterJoint(PhysicsJoint* joint, const SoundDefinition* definition, uint32_t anchorMode);
  void UnregisterJoint(const PhysicsJoint* joint);
  /// A rope's tension below the minimum is silent; the rest scales to 0..100.
  void SetJointTensionRange(const PhysicsJoint* joint, float minimum, float maximum);
  /// A sounding joint reached a limit.
  void OnJointEvent(const JointLimitEvent& event);
  /// The frame's step (joints, sort, merge, carry-over, sounds, events).
  void Update();

  uint32_t CurrentCount() const { return currentCount_; }
  uint32_t PreviousCount() const { return previousCount_; }
  PhysicsSoundRecord* Current(uint32_t i) const { return current_[i]; }
  PhysicsSoundRecord* Previous(uint32_t i) const { return previous_[i]; }
  bool Overflowed() const { return overflowed_ != 0; }
  const JointSoundEntry* JointEntry(const PhysicsJoint* joint) const;

  explicit PhysicsSoundManager(const PhysicsSoundSettings& settings);
  ~PhysicsSoundManager();
  PhysicsSoundManager(const PhysicsSoundManager&) = delete;
  PhysicsSoundManager& operator=(const PhysicsSoundManager&) = delete;

 private:
  PhysicsSoundRecord* TakeRecord();
  void FreeRecord(PhysicsSoundRecord* record);
  JointSoundEntry* EntryOf(const PhysicsJoint* joint) const;
  PhysicsSoundRecord* AllocJointRecord(const JointSoundEntry& entry);
  void SortAndMerge();
  void CarryOver();
  void UpdateSounds(PhysicsSoundRecord& record);
  void RaiseObjectEvents(PhysicsSoundRecord& record);

  PhysicsSoundSettings settings_;
  std::unique_ptr<PhysicsSoundRecord*[]> current_;
  std::unique_ptr<PhysicsSoundRecord*[]> previous_;
  uint32_t currentCount_ = 0;
  uint32_t previousCount_ = 0;
  std::unique_ptr<PhysicsSoundRecord[]> pool_;
  PhysicsSoundRecord* free_ = nullptr;
  std::unique_ptr<JointSoundEntry[]> joints_;
  uint8_t overflowed_ = 0;
};

}  // namespace zyn
