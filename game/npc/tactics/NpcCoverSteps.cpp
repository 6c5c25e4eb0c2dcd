// The NPC's steps as the cover actions take it into its cover point: at the point (the
// replicated object told which point it occupies), and in it (the squad told when it is the
// squad's own).
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/squads/Squad.h"

namespace {

/// The NPC lets go of a point that no longer exists: no reference, nothing reserved, not in
/// cover, not at it.
void ForgetCover(NpcComponent& npc) {
  npc.coverRefs[NpcComponent::kReservedCover] = {};
  npc.commands.coverReserved = false;
  npc.ClearAtCover();
}

}  // namespace

void NpcComponent::CoverApproached() {
  if (instance == nullptr) return;
  const NpcCoverRef held = coverRefs[kReservedCover];
  const bool exists = commands.coverReserved && ResolveNpcCover(held) != nullptr;
  if (exists) {
    ReserveCoverPoint(held, *instance, true);
    ShareCoverOccupancy(*instance, held, true);
    OccupyCover();
  } else {
    if (commands.coverReserved) ForgetCover(*this);
    SetNpcBoolVariable(instance, "npc_at_cover", false);
  }
}

void NpcComponent::CoverEntered() {
  if (instance == nullptr) return;
  const zyn::CoverPoint* spot = GetCurrentCoverPoint();
  if (spot == nullptr) {
    ForgetCover(*this);
    return;
  }
  // The squad's own cover spot: the squad learns which member holds it.
  Squad* squad = GetSquadOfInstance(GetSquadInstance());
  if (squad != nullptr && squad->GetDesignatedCover() == spot) squad->TakeDesignatedCover(*this, *spot);
  SettleInCover();
  OccupyCover();
  coverEnteredTime = NpcNow();
}
