// An NPC as the object of another's carry, and whether it is ready to use an object: what the
// toss asks of the character it picks up and what usable objects ask of an NPC before they
// let it start (an NPC using an object waits for that object's use place).
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/components/interact/InteractComponent.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/senses/NpcInteractionOffers.h"

namespace {

/// The proxy mask bit that keeps a carried NPC's proxy out of the world's collision.
constexpr uint32_t kCarriedProxyBit = 0;

/// Whether the use place (kind 20) of the object is ready for the NPC: open to NPCs, enabled
/// and past its wait. An object without an interact component or without a use place has
/// nothing to wait for.
bool UsePlaceReady(const NpcComponent& npc, zyn::Instance& object) {
  const zyn::InteractComponent* component = zyn::FindInteractComponent(&object);
  if (component == nullptr) return true;
  const int32_t index = component->FindInteraction(npc.npcData->battleClassId, kNpcFollowInteraction);
  if (index < 0) return true;
  return component->npcInteractionEnabled != 0 && component->IsInteractionEnabled(index) &&
         NpcNow() >= component->timers[index];
}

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
  // An NPC in the middle of using an object waits for that object's use place.
  if (usedObjects.count > 0 && (usedObjects.entries[0].flags & NpcUsedObject::kInUse) != 0) {
    zyn::Instance* used = zyn::GetInstance(usedObjects.entries[0].object);
    if (used != nullptr) return UsePlaceReady(*this, *used);
  }
  return true;
}
