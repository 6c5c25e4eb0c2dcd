// Taking the carried object into the NPC's hand on the pickup animation's cue.
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/conduct/CarryFromSource.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/conduct/CarryNotices.h"
#include "game/npc/conduct/NpcCarryOperations.h"

namespace {

/// A kind's carry attach kind that holds a carried character by its named segment.
constexpr uint8_t kCarryBySegment = 2;
/// The hand marker's kind that names a segment key (the others name bones).
constexpr uint8_t kHandMarkerKey = 2;

/// The object's own segment that goes into the hand; kNoSegment for none.
int16_t GripSegment(NpcComponent& npc, zyn::Instance& object) {
  if (NpcComponent* carried = GetInstanceNpcComponent(&object)) {
    carried->SetBeingCarried(true);
    const uint16_t segment = npc.npcData->carryAttachSegment;
    return npc.npcData->carryAttachKind == kCarryBySegment && segment <= INT16_MAX ? static_cast<int16_t>(segment)
                                                                                  : zyn::kNoSegment;
  }
  const zyn::CarryInteraction* carry = CarryInteractionOf(npc, &object);
  if (carry == nullptr || carry->AttachSegmentCount() == 0) return zyn::kNoSegment;
  const int32_t segment = carry->attachSegments.Get()[zyn::RandomBelow(carry->AttachSegmentCount())].segment;
  zyn::Matrix found;
  const bool inModel = segment >= 0 && segment <= INT16_MAX &&
                       zyn::FindInstanceSegmentMatrix(&object, zyn::kSegmentKey, static_cast<int16_t>(segment), found);
  return inModel ? static_cast<int16_t>(segment) : zyn::kNoSegment;
}

zyn::HierarchyComponent* LinksOf(zyn::Instance& instance) {
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Of(&instance);
  return links != nullptr ? links : zyn::HierarchyComponent::Create(instance);
}

}  // namespace

zyn::MarkerReference TossHandMarker(const NpcData& data) {
  zyn::MarkerReference hand = {0, 0};
  static_assert(sizeof hand == sizeof data.tossHandMarker);
  std::memcpy(&hand, data.tossHandMarker, sizeof hand);
  return hand;
}

void NpcCarryOperations::PickUpObject(NpcComponent& npc, zyn::Instance& source) {
  npc.pickupAttachDue = false;
  if (npc.instance == nullptr) return;
  // The object the pickup named as carried; without one, `source` hands out a fresh throwable.
  zyn::Instance* object = zyn::GetInstance(npc.carriedObject);
  if (object == nullptr) object = TakeThrowableFrom(npc, source);
  if (object == nullptr || npc.carriesAttached) return;
  const zyn::MarkerReference hand = TossHandMarker(*npc.npcData);
  const int16_t grip = GripSegment(npc, *object);
  zyn::HierarchyComponent* links = LinksOf(*object);
  if (links != nullptr && LinksOf(*npc.instance) != nullptr)
    links->AttachTo(npc.instance, hand.kind == kHandMarkerKey ? zyn::kSegmentKey : zyn::kSegmentBone, hand.index,
                    zyn::kSegmentKey, grip);
  const NpcCarryNotice notice = CarryNotice(*npc.instance, hand.index);
  if (zyn::EventManager* events = zyn::GetEventManager())
    events->SendMessage(object, kPickedUpMessage, reinterpret_cast<uintptr_t>(&notice));
  SendCarryEvent(kPickedUpByNpcEvent, object, notice);
  StoreCarriedObject(npc, object, true);
}
