/*
 * Fills the fixed carry record and passes it by address, with its byte size, to the event manager
 * or the object transition.
 */
#include "game/npc/conduct/CarryNotices.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/DefaultDispatchers.h"

NpcCarryNotice CarryNotice(const zyn::Instance& npc, int32_t segment) {
  NpcCarryNotice notice;
  notice.carrier = npc.handle;
  notice.segment = segment;
  return notice;
}

void SendCarryEvent(zyn::EventId event, zyn::Instance* object, const NpcCarryNotice& notice) {
  // Without an event manager the event is dropped and the caller gets no sign of it.
  if (zyn::EventManager* events = zyn::GetEventManager())
    events->Send(event, object, static_cast<int32_t>(sizeof notice), &notice, 0);
}

void SendCarryTransition(zyn::Instance& object, const NpcCarryNotice& notice) {
  zyn::SendObjectTransition(object, kCarryTransition, &notice, static_cast<int32_t>(sizeof notice));
}
