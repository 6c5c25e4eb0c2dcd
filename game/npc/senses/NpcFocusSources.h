#pragma once
// What an NPC's choice of focus asks of the subsystems that own squads' settings, visibility,
// and paths. The least answers share no squad target, see nothing and find no path: such an
// NPC focuses only on what its senses, its target's sight line, its panic and its damage tell
// it.
//
//   if (GetNpcFocusSources().PathCost(npc, *candidate) < kFocusPathCost) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;

/// A path cost meaning no path.
inline constexpr float kNoFocusPath = 3.0e38f;

class NpcFocusSources {
 public:
  virtual ~NpcFocusSources() = default;
  /// Whether the squad's members take its target as their focus (its target-sharing flag).
  virtual bool SquadSharesTarget(zyn::Instance& squadObject) = 0;
  /// Whether the candidate is visible to the NPC.
  virtual bool IsVisibleTo(NpcComponent& npc, zyn::Instance& candidate) = 0;
  /// The cost of the NPC's path to the candidate; kNoFocusPath without one.
  virtual float PathCost(NpcComponent& npc, zyn::Instance& candidate) = 0;
};

class LeastNpcFocusSources final : public NpcFocusSources {
 public:
  bool SquadSharesTarget(zyn::Instance&) override { return false; }
  bool IsVisibleTo(NpcComponent&, zyn::Instance&) override { return false; }
  float PathCost(NpcComponent&, zyn::Instance&) override { return kNoFocusPath; }
};

zyn::ServiceSlot<NpcFocusSources>& NpcFocusSourcesSlot();
inline NpcFocusSources& GetNpcFocusSources() { return NpcFocusSourcesSlot().Get(); }
