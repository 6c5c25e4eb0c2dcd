#pragma once
// The damage record that carries one hit to an instance's health component, and the last-hit
// record kept beside it. The gameplay components own the full records; these are the fields
// the instance layer reads and writes.
//
//   zyn::DamageInfo hit;                 // defaults
//   hit.amount = 25;
//   hit.source = zyn::HandleOf(shooter);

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

  int32_t amount = 0;
  int32_t damageType = 0;
  uint32_t kind = 0;
  uint32_t mode = 0;
  uint32_t response = 0;
  float percentage = 0.0f;
  Vector3 hitPosition = {};
  Vector3 secondPosition = {};
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 direction = {};
  InstanceHandle source = {0, 0};
  InstanceHandle target = {0, 0};
  InstanceHandle responsible = {0, 0};
  const void* primitive = nullptr;  ///< the hit collision primitive, or null
  int32_t partIndices[2] = {-1, -1};
  int32_t collisionGroup = 0;
  int32_t historyDurationMs = kDefaultHistoryMs;
  float impulse = 0.0f;
  float hitAngles[2] = {0.0f, 0.0f};  ///< degrees: the heading of the hit, of the shot
  int32_t damageTotal = 0;
  int32_t heldRegion = kNoIndex;
  int32_t heldCell = kNoIndex;
  uint32_t holdTimeMs = 0;
  uint32_t flags = 0;

  /// The instance's own handle as the target (source) reference; {0, 0} for null.
  void SetTargetInstance(const Instance* instance);
  void SetSourceInstance(const Instance* instance);
};

/// The handle of an instance; {0, 0} for null (InstanceArray.h).
InstanceHandle HandleOf(const Instance* instance);

inline void DamageInfo::SetTargetInstance(const Instance* instance) { target = HandleOf(instance); }
inline void DamageInfo::SetSourceInstance(const Instance* instance) { source = HandleOf(instance); }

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
