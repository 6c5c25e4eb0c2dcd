#pragma once
// The probes' messages go through the event manager, so listeners hear them too; before
// the event system is up only the instance's own handler gets them.

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"

namespace zyn {

inline void SendProbeMessage(Instance& instance, uint32_t messageId, const void* data) {
  if (EventManager* events = GetEventManager()) {
    events->SendMessage(&instance, messageId, reinterpret_cast<uintptr_t>(data));
  } else {
    Instance::SendMessage(&instance, messageId, data);
  }
}

}  // namespace zyn
