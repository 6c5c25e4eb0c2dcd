// The NPC's steps as the cover actions take it into its cover point: at the point, and in it.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/CoverServices.h"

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
    OccupyCover();
  } else {
    if (commands.coverReserved) ForgetCover(*this);
    SetNpcBoolVariable(instance, "npc_at_cover", false);
  }
}

void NpcComponent::CoverEntered() {
  if (instance == nullptr) return;
  if (GetCurrentCoverPoint() == nullptr) {
    ForgetCover(*this);
    return;
  }
  SettleInCover();
  OccupyCover();
  coverEnteredTime = NpcNow();
}
