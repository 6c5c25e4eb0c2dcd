/*
 * Ties a listener's lifetime to its manager registration: the constructors taking arguments all
 * end in Register, which fills the fields and hands the object to the manager, and the destructor
 * asks for removal. Without a manager, only the fields are set.
 */
#include "engine/core/events/EventListener.h"

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"

namespace zyn {
EventListener::EventListener(const char* eventName, const Instance* instance, EventCallback callback,
                             uint32_t userWord1, uint32_t userWord2, uint8_t flags)
    : EventListener(MakeEventId(eventName), IntroIdOfInstance(instance), callback, userWord1, userWord2, flags) {}

EventListener::EventListener(EventId id, const Instance* instance, EventCallback callback, uint32_t userWord1,
                             uint32_t userWord2, uint8_t flags)
    : EventListener(id, IntroIdOfInstance(instance), callback, userWord1, userWord2, flags) {}

EventListener::EventListener(const char* eventName, uint32_t instanceId, EventCallback callback,
                             uint32_t userWord1, uint32_t userWord2, uint8_t flags)
    : EventListener(MakeEventId(eventName), instanceId, callback, userWord1, userWord2, flags) {}

EventListener::EventListener(EventId id, uint32_t instanceId, EventCallback callback, uint32_t userWord1,
                             uint32_t userWord2, uint8_t flags) {
  Register(id, instanceId, callback, userWord1, userWord2, flags);
}

EventListener::~EventListener() {
  // A listener with id 0 may arrive here unlinked; its null node makes DeferUnregister return at
  // once.
  if ((flags & kRegistered) != 0 && GetEventManager() != nullptr) GetEventManager()->DeferUnregister(this);
}

void EventListener::Register(EventId id, uint32_t instanceIdIn, EventCallback callbackIn, uint32_t userWord1In,
                             uint32_t userWord2In, uint8_t flagsIn) {
  // The fields come before RegisterListener because it reads flags and may change instanceId to
  // kAnyInstanceId. Storing instanceId afterwards would undo that, and the later removal would
  // look under the wrong key.
  callback = callbackIn;
  userWord1 = userWord1In;
  userWord2 = userWord2In;
  flags = flagsIn;
  eventId = id;
  instanceId = instanceIdIn;
  if ((flags & kRegistered) != 0 && id != 0 && GetEventManager() != nullptr) {
    GetEventManager()->RegisterListener(id, instanceIdIn, this, (flags & kImmediate) != 0);
  }
}

}  // namespace zyn
