#pragma once
// The sight line NPCs test between two instances, as level logic asks it: the NPC senses' own
// sight test (NpcSightQuery, without aim jitter) from the first instance's eye to the second.
//
//   if (!zyn::GetNpcSightQueries().IsLineClear(*watcher, *target)) ...   // blocked

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NpcSightQueries {
 public:
  virtual ~NpcSightQueries() = default;
  /// True when nothing blocks the sight line from one instance to the other.
  virtual bool IsLineClear(const Instance& from, const Instance& to) = 0;
};

ServiceSlot<NpcSightQueries>& NpcSightQueriesSlot();
inline NpcSightQueries& GetNpcSightQueries() { return NpcSightQueriesSlot().Get(); }

}  // namespace zyn
