#pragma once
// How the keep-alive thread waits between its dispatches: on the layer's exit and sync events
// for up to its period. The game waits on the events themselves; a test installs a wait of
// its own that stands for the time the main thread is held, so the thread's count of
// dispatches can be checked without sleeping.
//
//   zyn::KeepAliveWait::Outcome o = zyn::KeepAliveWaitSlot().Get().Wait(exit, sync, 500);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace platform {
class Event;
}  // namespace platform

namespace zyn {

class KeepAliveWait {
 public:
  enum class Outcome { kExit, kSync, kTimedOut };

  virtual ~KeepAliveWait() = default;
  /// Waits until one of the events is signalled (exit first when both are) or the time runs
  /// out. Runs on the keep-alive thread.
  virtual Outcome Wait(platform::Event& exit, platform::Event& sync, uint32_t timeoutMs) = 0;
};

/// The wait on the events themselves.
class EventKeepAliveWait final : public KeepAliveWait {
 public:
  Outcome Wait(platform::Event& exit, platform::Event& sync, uint32_t timeoutMs) override;
};

/// The keep-alive thread's wait in force; the slot is read when the thread starts.
ServiceSlot<KeepAliveWait>& KeepAliveWaitSlot();

}  // namespace zyn
