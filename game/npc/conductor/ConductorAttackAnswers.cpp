/*
 * Forwards an attack evaluation's questions about an NPC to whichever system holds the answer: its
 * carrying, its navigation or the battle conductor. The answering object keeps no state of its own
 * and looks its sources up on each call, so an answer reflects the moment it is asked. The install
 * function puts the one shared object into the attack world's slot, and an evaluation reaches
 * these answers through that slot.
 */
#include "game/npc/conductor/ConductorAttackAnswers.h"

#include <cstdint>

#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/squads/SquadNavigation.h"

namespace {

/// How far from a point its nearest point of the mesh is looked for.
constexpr float kMeshSearchRadius = 1000.0f;
/// The filter's block mask before the NPC's own tuning narrows it.
constexpr uint32_t kEveryBlock = 0xFFFF;

class ConductorAttackAnswers final : public LeastNpcAttackWorld {
 public:
  bool HoldsObject(NpcComponent& npc) override { return GetNpcCarrying().CarriedObject(npc) != nullptr; }
  zyn::Vector3 NearestMeshPoint(NpcComponent& npc, const zyn::Vector3& point) override {
    return npc.FindNearestReachablePoint(point, kMeshSearchRadius);
  }
  bool CanAttackType(NpcComponent& npc, zyn::Instance& target, int32_t attackType) override {
    return BattleConductor::Get().CanAttackType(npc, target, attackType);
  }
  bool TargetRulesAllow(NpcComponent&, zyn::Instance& target) override {
    return BattleConductor::Get().AllowsTarget(target);
  }
  bool HasAttackerRoom(zyn::Instance& target) override { return BattleConductor::Get().HasClaimantRoom(&target); }
  // Both ends are resolved on the NPC's own navigation layer, and a point without a valid area
  // there counts as not connected, so the mesh is queried only with two valid areas.
  bool PathConnects(NpcComponent& npc, const zyn::Vector3& from, const zyn::Vector3& to) override {
    SquadNavigation& navigation = GetSquadNavigation();
    const uint32_t layer = static_cast<uint32_t>(npc.navLayer);
    const bfx::AreaHandle start = navigation.AreaAt(from, layer);
    const bfx::AreaHandle end = navigation.AreaAt(to, layer);
    if (!start.IsValid() || !end.IsValid()) return false;
    // The filter starts with its masks wide open and the NPC fills it last, so that its own limits
    // are applied on top of these values and not overwritten by them.
    bfx::AreaFilter filter;
    filter.blockMask = kEveryBlock;
    filter.allowedFlags = UINT32_MAX;
    filter.linkKinds = UINT32_MAX;
    npc.FillAreaFilter(&filter, false);
    return zyn::GetNavigationQueries().AreasConnected(start, end, filter);
  }
};

}  // namespace

NpcAttackWorld& ConductorAttackWorld() {
  // Built on the first call and kept until the program ends, so the reference handed to the slot
  // stays valid after installation.
  static ConductorAttackAnswers answers;
  return answers;
}

void InstallConductorAttackAnswers() { NpcAttackWorldSlot().Install(ConductorAttackWorld()); }
