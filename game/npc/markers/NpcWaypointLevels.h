#pragma once
// What NPC code asks of the level of the waypoint an NPC stands at: whether it is a low one
// (level 1 or below: its own current point, else its squad's). The waypoint points carry no
// levels yet: the least answer is that no NPC stands at a low-level point.
//
//   if (GetNpcWaypointLevels().IsAtLowLevelPoint(npc, false, false)) ...

#include "engine/core/statics/Service.h"

class NpcComponent;

class NpcWaypointLevels {
 public:
  virtual ~NpcWaypointLevels() = default;
  /// Whether the NPC's current waypoint point (or its squad's) has a level of at most 1.
  virtual bool IsAtLowLevelPoint(NpcComponent& npc, bool first, bool second) = 0;
};

class LeastNpcWaypointLevels final : public NpcWaypointLevels {
 public:
  bool IsAtLowLevelPoint(NpcComponent&, bool, bool) override { return false; }
};

zyn::ServiceSlot<NpcWaypointLevels>& NpcWaypointLevelsSlot();
/// The levels in force; never null.
inline NpcWaypointLevels& GetNpcWaypointLevels() { return NpcWaypointLevelsSlot().Get(); }
