#pragma once
// The battle conductor's bookkeeping for one object being fought: which claimants (squads or
// NPCs) engage it now and which wait, and the seventeen cooldown channels that keep one kind
// of attack on it from repeating too soon. Every instance is kept as a handle and resolved on
// use; stale entries are dropped where they are met.

#include <cstdint>

#include "engine/core/events/EventManager.h"

/// One kind of attack on one object: who holds it and until when it cools down.
struct CooldownChannel {
  static constexpr uint8_t kHeld = 0x1;
  static constexpr uint8_t kTakeOverAllowed = 0x2;
  zyn::InstanceHandle holder = {0, 0};
  uint32_t cooldownEnd = 0;  ///< game milliseconds
  uint8_t flags = 0;
};

struct EngagementClaimant {
  static constexpr uint8_t kWaiting = 0x1;  ///< clear: active
  uint8_t flags = 0;
  zyn::InstanceHandle claimant = {0, 0};
};

struct EngagementRecord {
  static constexpr uint32_t kChannels = 17;
  static constexpr uint32_t kMaxClaimants = 8;
  zyn::InstanceHandle object = {0, 0};
  uint32_t refreshTime = 0;  ///< last refresh by an active claimant, game milliseconds
  CooldownChannel channels[kChannels] = {};
  uint8_t claimantCount = 0;
  EngagementClaimant claimants[kMaxClaimants] = {};

  /// Removes claimant i; the last one moves into its place.
  void RemoveClaimantAt(uint32_t i) {
    --claimantCount;
    claimants[i] = claimants[claimantCount];
    claimants[claimantCount] = {};
  }
};

/// Whether `key` names one of the seventeen channels.
inline bool IsChannelKey(int32_t key) { return key >= 0 && key < static_cast<int32_t>(EngagementRecord::kChannels); }
