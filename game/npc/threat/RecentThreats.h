#pragma once
// The game-wide ring of instances that threatened NPCs lately: eight entries of {instance,
// time}; an empty, stale, repeated or aged-out entry is reused first, and a full ring
// overwrites its first entry.
//
//   RecentThreats::Get().Note(shooter);

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {
class Instance;
}

class RecentThreats {
 public:
  static constexpr uint32_t kEntries = 8;
  static constexpr uint32_t kDefaultAgeLimitMs = 15000;
  struct Entry {
    zyn::InstanceHandle handle = {0, 0};
    uint32_t time = 0;  ///< game milliseconds
  };

  static RecentThreats& Get();
  /// Records the instance (or none) at the current game time.
  void Note(const zyn::Instance* instance);
  void Reset() { *this = RecentThreats(); }

  Entry entries[kEntries];
  uint32_t used = 0;
  uint32_t ageLimitMs = kDefaultAgeLimitMs;
};
