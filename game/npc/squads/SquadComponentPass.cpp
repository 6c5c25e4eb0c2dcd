// The frame's squad pass: squadless NPCs join a nearby squad or found their own.
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/squads/NpcSquads.h"

namespace {

// A squad component tries again this long after it last tried.
constexpr uint32_t kJoinIntervalMs = 3000;
// A squad is joined only when the path to it costs less than this.
constexpr float kMaxJoinPathCost = 62500.0f;

// The first squad of the battle conductor that takes the NPC, lies within the join radius and
// can be reached cheaply enough; null when none.
zyn::Instance* FindSquadToJoin(NpcComponent& npc, float joinRadius) {
  NpcSquads& squads = GetNpcSquads();
  NpcMovementSteps& movement = GetNpcMovementSteps();
  BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.SquadCount(); ++i) {
    zyn::Instance* squad = conductor.GetSquadInstanceAt(i);
    if (squad == nullptr || !squads.Accepts(*squad, npc)) continue;
    if (!(npc.DistanceSquaredTo(squad->position) < joinRadius * joinRadius)) continue;
    const float cost = movement.PathCost(npc, squad->position);
    if (cost >= 0.0f && cost < kMaxJoinPathCost) return squad;
  }
  return nullptr;
}

bool TryJoinSquad(NpcComponent& npc, const NpcSquadJoinData& data) {
  zyn::Instance* squad = FindSquadToJoin(npc, data.joinRadius);
  if (squad == nullptr) return false;
  GetNpcSquads().Join(npc, *squad);
  ++GetNpcSquadPassCounts().joined;
  return true;
}

void FoundSquad(uint16_t component, NpcComponent& npc, const NpcSquadJoinData& data) {
  NpcSquads& squads = GetNpcSquads();
  const int32_t group = data.spawnGroup >= 0 ? data.spawnGroup : npc.spawnGroupId;
  zyn::Instance* squad = squads.SpawnSquadObject(component, npc.spawnPosition, npc.spawnHeading, group);
  if (squad == nullptr || !squads.CarriesSquad(*squad)) return;
  squads.Join(npc, *squad);
  ++GetNpcSquadPassCounts().founded;
}

// One squad component's turn; none while AI is suppressed.
void UpdateSquadComponent(uint16_t slot) {
  if (GetNpcShell().AiSuppressed()) return;
  NpcSquads& squads = GetNpcSquads();
  const uint32_t now = NpcNow();
  if (now < squads.NextJoinTime(slot)) return;
  NpcComponent* npc = GetInstanceNpcComponent(squads.SquadComponentInstance(slot));
  if (npc != nullptr && !npc->dead && npc->GetSquadInstance() == nullptr) {
    const NpcSquadJoinData data = squads.JoinData(slot);
    if ((!data.joins || !TryJoinSquad(*npc, data)) && data.founds) FoundSquad(slot, *npc, data);
  }
  squads.SetNextJoinTime(slot, now + kJoinIntervalMs);
}

class SquadComponentUpdater final : public zyn::ComponentUpdater {
 public:
  void UpdateComponent(zyn::ComponentArrayBase&, uint16_t slot, zyn::ComponentPass pass, float, void*) override {
    if (pass == zyn::ComponentPass::kUpdate) UpdateSquadComponent(slot);
  }
};

}  // namespace

NpcSquadPassCounts& GetNpcSquadPassCounts() {
  static NpcSquadPassCounts counts;
  return counts;
}

zyn::ComponentUpdater& SquadComponentFrameUpdater() {
  static SquadComponentUpdater updater;
  return updater;
}

void UpdateAllSquadComponents(float dt, zyn::ComponentArrayBase* array) {
  zyn::RunComponentPass(array, zyn::ComponentPass::kUpdate, dt);
}
