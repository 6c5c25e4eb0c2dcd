#pragma once
// The game-wide list of instances every NPC must be aware of, each with its level; the NPC
// update reads it. Removing an instance also drops the records that no longer resolve.
//
//   ForcedAwarenessList::Add(player, 2);
//   ForcedAwarenessList::Remove(player);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"

namespace zyn {
class Instance;
}

struct ForcedAwareness {
  zyn::InstanceHandle handle;
  uint8_t level;
};

class ForcedAwarenessList {
 public:
  /// Appends {instance, level} (nothing for null).
  static void Add(const zyn::Instance* instance, uint8_t level);
  /// Removes the instance's records and the stale ones; the last record moves into each place.
  static void Remove(const zyn::Instance* instance);
  /// The level level logic forces awareness at.
  static constexpr uint8_t kLevelLogicLevel = 1;
  /// With `add`, lists the instance at kLevelLogicLevel unless it is listed already; else
  /// Remove. Nothing for null.
  static void AddOrRemove(const zyn::Instance* instance, bool add);
  /// The records (the list a run keeps).
  static const zyn::Array<ForcedAwareness>& Records();
  /// Empties the list (a level's end, tests).
  static void Clear();
};
