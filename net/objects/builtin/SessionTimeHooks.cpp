#include "net/objects/builtin/SessionTimeHooks.h"

#include <atomic>

namespace Corvane {

namespace {
// Installed from the thread that starts the kit and read by the kit's threads: the hook is
// a plain function, so acquire and release on its pointer are all it needs.
std::atomic<SessionTimeHook> gDataSetHook{nullptr};
std::atomic<SessionTimeHook> gStationStateHook{nullptr};

Time ReadHook(const std::atomic<SessionTimeHook>& hook) {
  SessionTimeHook function = hook.load(std::memory_order_acquire);
  return function != nullptr ? function() : Time{0};
}
}  // namespace

Time GetDataSetUpdateTime() { return ReadHook(gDataSetHook); }

Time GetStationStateTime() { return ReadHook(gStationStateHook); }

void SetSessionTimeHooks(SessionTimeHook dataSets, SessionTimeHook stationStates) {
  gDataSetHook.store(dataSets, std::memory_order_release);
  gStationStateHook.store(stationStates, std::memory_order_release);
}

SessionTimeHook GetDataSetTimeHook() { return gDataSetHook.load(std::memory_order_acquire); }

}  // namespace Corvane
