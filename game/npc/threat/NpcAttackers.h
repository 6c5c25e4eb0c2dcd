#pragma once
// The small memories an NPC keeps of who turned on it: the four latest attackers (oldest
// replaced first) and eight reaction entries that keep the NPC from reacting to the same
// instance again too soon.
//
//   npc.attackers.RecordAttacker(shooter, damage, weight);
//   if (npc.attackers.RegisterReaction(shooter, NpcAttackers::kReactOnceEach, false, false, 60)) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {
class Instance;
}

struct NpcAttackerSlot {
  zyn::InstanceHandle handle = {0, 0};
  uint32_t time = 0;  ///< game milliseconds
  float value = 0.0f;
  bool flag = false;
};

struct NpcReactionEntry {
  zyn::InstanceHandle handle = {0, 0};
  uint32_t expiry = 0;  ///< game milliseconds
  bool flagA = false;
  bool flagB = false;
};

struct NpcAttackers {
  static constexpr uint32_t kAttackerSlots = 4;
  static constexpr uint32_t kReactionEntries = 8;
  /// Reaction types: a known instance always passes; passes again once its entry expired.
  static constexpr int32_t kReactAlways = 1;
  static constexpr int32_t kReactAfterExpiry = 2;

  /// Stores the attacker in its slot, the first free or stale one, or the oldest; true when x > 0.
  bool RecordAttacker(const zyn::Instance* instance, int32_t value, float x);
  /// The live slot with the latest time (times above 0; the earlier slot on a tie), or null.
  NpcAttackerSlot* LatestAttackerSlot();
  NpcAttackerSlot* FindAttackerSlot(const zyn::Instance* instance);
  /// Registers a reaction to the instance lasting `frames` (30 a second); whether it may react.
  bool RegisterReaction(const zyn::Instance* instance, int32_t type, bool flagA, bool flagB, int32_t frames);

  NpcAttackerSlot attackers[kAttackerSlots];
  NpcReactionEntry reactions[kReactionEntries];
  zyn::InstanceHandle lastReaction = {0, 0};
  zyn::InstanceHandle previousReaction = {0, 0};
};
