#pragma once
// The sight line NPCs test between two instances, as level logic asks it. The NPC layer
// installs its own when NPC senses land; the least one knows no NPC sight and reports every
// line clear.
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

class LeastNpcSightQueries final : public NpcSightQueries {
 public:
  bool IsLineClear(const Instance&, const Instance&) override { return true; }
};

ServiceSlot<NpcSightQueries>& NpcSightQueriesSlot();
inline NpcSightQueries& GetNpcSightQueries() { return NpcSightQueriesSlot().Get(); }

}  // namespace zyn
