#pragma once
// The damage record that every source of damage (shots, melee, impacts, explosions) fills in
// and hands to the victim's health component, and the last-hit record kept beside it.
//
//   zyn::DamageInfo hit;                 // defaults
//   hit.amount = 25;
//   hit.SetSourceInstance(shooter);
//   health->lastDamage.CopyFrom(hit);    // what a copy keeps
//
// The gameplay side names some fields by what its sources put there; they are these fields:
//   kind-specific value (1: the hit is broadcast as a hit reaction) -> response
//   damage parameter (kind 5 takes a hit only while it is 0, then 3) -> mode
//   hit vector A, hit vector B (the hit result's two vectors)         -> secondPosition, orientation
//   collision primitive, its kind and subgroup, its group            -> primitive, partIndices, collisionGroup
//   repeat-hit window (a further hit of the same type on the same primitive by the same
//   attacker within it is ignored; negative: until cleared)          -> historyDurationMs
//   flag "apply knock-back with the impulse" -> kHitFeedback; flag "melee" -> kNotCritical

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct DamageInfo {
  /// Bits of `flags`.
  static constexpr uint32_t kKeepsResponse = 0x1;
  static constexpr uint32_t kIgnoresTimer = 0x2;
  static constexpr uint32_t kHitFeedback = 0x4;
  static constexpr uint32_t kKeepsLastHit = 0x8;
  static constexpr uint32_t kRaw = 0x10;
  static constexpr uint32_t kKeepAlive = 0x20;
  static constexpr uint32_t kNoFriendlyRule = 0x40;
  static constexpr uint32_t kCriticalHit = 0x200;
  static constexpr uint32_t kNotCritical = 0x100;
  static constexpr uint32_t kKeptAlive = 0x400;
  /// The flags a new record starts with: the critical-hit condition, which shots keep only
  /// for a single hit whose data asks for it.
  static constexpr uint32_t kDefaultFlags = kCriticalHit;
  /// The flag bits a copy takes over (bits 11 and up are never used).
  static constexpr uint32_t kCopiedFlags = 0x7FF;
  /// Kinds.
  static constexpr uint32_t kPlain = 1;
  static constexpr uint32_t kContinuous = 2;
  static constexpr uint32_t kDeferred = 3;
  static constexpr uint32_t kPlainWithoutHistory = 4;
  static constexpr uint32_t kOncePerSource = 5;
  /// Modes.
  static constexpr uint32_t kNormal = 0;
  static constexpr uint32_t kForwarded = 1;
  static constexpr uint32_t kStopAfterRegions = 3;
  static constexpr uint32_t kAmountFromTotal = 4;
  /// History duration of a new record.
  static constexpr int32_t kDefaultHistoryMs = 300;
  /// A history duration without end.
  static constexpr int32_t kNoEnd = -1;
  /// A region or cell index of none.
  static constexpr int32_t kNoIndex = -1;
  /// A damage type of none.
  static constexpr int32_t kNoDamageType = -1;
  /// An impact value not given.
  static constexpr float kNoImpactValue = -1.0f;

  int32_t amount = 0;
  int32_t damageType = kNoDamageType;
  uint32_t kind = kPlain;
  uint32_t mode = 0;
  uint32_t response = 0;
  float percentage = 0.0f;
  float impactValue = kNoImpactValue;  ///< from the impacting object's damage data (impacts)
  Vector3 hitPosition = {};
  Vector3 secondPosition = {};
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 direction = {};
  InstanceHandle source = {0, 0};
  InstanceHandle target = {0, 0};
  InstanceHandle responsible = {0, 0};
  const void* sourceRecord = nullptr;  ///< an impacting object's damage record, or null
  const void* primitive = nullptr;  ///< the hit collision primitive, or null
  int32_t partIndices[2] = {-1, -1};
  int32_t collisionGroup = kNoIndex;
  int32_t historyDurationMs = kDefaultHistoryMs;
  float impulse = 0.0f;
  float hitAngles[2] = {0.0f, 0.0f};  ///< degrees: the heading of the hit, of the shot
  int32_t damageTotal = 0;
  int32_t heldRegion = kNoIndex;
  int32_t heldCell = kNoIndex;
  uint32_t holdTimeMs = 0;
  uint32_t flags = kDefaultFlags;

  /// The instance's own handle as the target (source, responsible) reference; {0, 0} for null.
  void SetTargetInstance(const Instance* instance);
  void SetSourceInstance(const Instance* instance);
  void SetResponsibleInstance(const Instance* instance);
  /// Takes every field of `other`; of the flags only bits 0 to 10.
  void CopyFrom(const DamageInfo& other);
};

/// The handle of an instance; {0, 0} for null (InstanceArray.h).
InstanceHandle HandleOf(const Instance* instance);

inline void DamageInfo::SetTargetInstance(const Instance* instance) { target = HandleOf(instance); }
inline void DamageInfo::SetSourceInstance(const Instance* instance) { source = HandleOf(instance); }
inline void DamageInfo::SetResponsibleInstance(const Instance* instance) { responsible = HandleOf(instance); }
inline void DamageInfo::CopyFrom(const DamageInfo& other) {
  const uint32_t keptFlags = flags & ~kCopiedFlags;
  *this = other;
  flags = keptFlags | (other.flags & kCopiedFlags);
}

/// What damage and health callbacks are told of a hit.
struct DamageSummary {
  Instance* source = nullptr;
  Instance* target = nullptr;
  int32_t amount = 0;
  int32_t damageType = 0;
  int32_t hitPart = -1;
  int32_t collisionGroup = 0;
  Vector3 position = {};
  bool flag7 = false;
  uint32_t response = 0;
};

/// The record of the last hit beside the last damage record.
struct LastHitRecord {
  static constexpr uint8_t kDefaultFlags = 0x4;
  uint32_t counter = 1;
  uint8_t flags = kDefaultFlags;
};

}  // namespace zyn
