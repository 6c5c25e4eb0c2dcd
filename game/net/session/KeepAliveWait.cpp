/*
 * Translates the index of the signalled event into an outcome, and supplies this wait as the
 * slot's default.
 */
#include "game/net/session/KeepAliveWait.h"

#include "platform/threads/Event.h"

namespace zyn {

KeepAliveWait::Outcome EventKeepAliveWait::Wait(platform::Event& exit, platform::Event& sync, uint32_t timeoutMs) {
  // The order fixes the case numbers below: index 0 is exit, 1 is sync.
  platform::Event* events[] = {&exit, &sync};
  switch (platform::WaitForAnyEvent(events, 2, timeoutMs)) {
    case 0:
      return Outcome::kExit;
    case 1:
      return Outcome::kSync;
    default:
      return Outcome::kTimedOut;
  }
}

ServiceSlot<KeepAliveWait>& KeepAliveWaitSlot() {
  static EventKeepAliveWait events;
  static ServiceSlot<KeepAliveWait> slot(events, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
