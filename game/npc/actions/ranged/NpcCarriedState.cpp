// An NPC as the object of another's carry, and whether it is ready to use an object: what the
// toss asks of the character it picks up and what usable objects ask of an NPC before they
// let it start.
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"

namespace {

/// The proxy mask bit that keeps a carried NPC's proxy out of the world's collision.
constexpr uint32_t kCarriedProxyBit = 0;

}  // namespace

void NpcComponent::SetBeingCarried(bool carried) {
  SetProxyMaskBit(!carried, kCarriedProxyBit);
  beingCarried = carried;
  if (carried && npcData->carriedRequest != 0) GetNpcStrikeWorld().PlayRequest(*this, npcData->carriedRequest);
}

bool NpcComponent::MayInteract() {
  if (!StatePropertyTrue(kMayActProperty)) return false;
  const zyn::CoverPoint* cover = inCover ? GetCurrentCoverPoint() : nullptr;
  const zyn::CoverDescriptor* descriptor = cover != nullptr ? cover->descriptor.Get() : nullptr;
  if (descriptor != nullptr && descriptor->shootingPosition != 0)
    return !zyn::VariableRef(instance->handle, kStayInPositionVariable).GetBool();
  return true;
}
