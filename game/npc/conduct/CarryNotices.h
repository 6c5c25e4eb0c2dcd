#pragma once
// What an NPC's pickup and throw tell the object and the listeners: the object's pickup and
// throw messages, the events "objectPickedUpByNpc" and "ObjectThrownByNpc", and the object
// transition both send, each with the carrier and (for the pickup) the hand's segment.
//
//   SendCarryEvent(kPickedUpByNpcEvent, object, CarryNotice(npc, handSegment));

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"

namespace zyn {
class Instance;
}

/// The record the notices carry (24 bytes, as listeners read it).
struct NpcCarryNotice {
  float unused[2] = {0.0f, 0.0f};
  uint32_t zero = 0;
  zyn::InstanceHandle carrier = {0, 0};
  int32_t segment = 0;
};
static_assert(sizeof(NpcCarryNotice) == 24);

inline constexpr zyn::EventId kPickedUpMessage = 722193868u;
inline constexpr zyn::EventId kThrownMessage = 3961719143u;
inline constexpr zyn::EventId kPickedUpByNpcEvent = zyn::MakeEventId("objectPickedUpByNpc");
inline constexpr zyn::EventId kThrownByNpcEvent = zyn::MakeEventId("ObjectThrownByNpc");
/// The object transition an object taken into or thrown from an NPC's hands is sent.
inline constexpr int kCarryTransition = 28;

/// The notice of the carrier `npc` with the hand's segment.
NpcCarryNotice CarryNotice(const zyn::Instance& npc, int32_t segment);
/// Sends the event with the notice to the object (none: only the listeners hear it).
void SendCarryEvent(zyn::EventId event, zyn::Instance* object, const NpcCarryNotice& notice);
/// Sends the object its carry transition with the notice.
void SendCarryTransition(zyn::Instance& object, const NpcCarryNotice& notice);
