#pragma once
// The event through which NPC code reports a change of an NPC ("NpcStatusEvent", listed in
// the event-name table as "evNpcStatusEvent"): sent with the NPC instance as target, its
// payload names the status code and the NPC (or the source) concerned.
//
//   zyn::NpcStatusPayload status{code, 0, npc.handle, {0, 0}};
//   events.Send(zyn::kNpcStatusEvent, &npc, sizeof status, &status, 0);

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

inline constexpr EventId kNpcStatusEvent = MakeEventId("NpcStatusEvent");

struct NpcStatusPayload {
  int32_t code;
  uint32_t unused;
  InstanceHandle npc;     ///< the NPC, or the source of a loud stimulus
  InstanceHandle object;  ///< the object of the object-use codes
};

}  // namespace zyn
