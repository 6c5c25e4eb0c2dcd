#pragma once
// What a facade test runs the kit in: single-threaded on the test's thread, bound to the
// loopback on a port the transport picks, with one loopback interface to publish; the
// settings are put back afterwards.

#include <cstdint>
#include <vector>

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/threads/ThreadedMode.h"
#include "platform/net/NetworkInterfaces.h"

namespace facade_test {

class FacadeWorld {
 public:
  FacadeWorld()
      : oldBind_(Corvane::BindAddress.Get()),
        oldPort_(Corvane::DefaultPort.Get()),
        oldTermination_(Corvane::GetTerminationTimeout()) {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    Corvane::SetThreadedMode(false);
    Corvane::BindAddress.Get() = u"127.0.0.1";
    Corvane::DefaultPort.Get() = 0;
  }
  ~FacadeWorld() {
    Corvane::BindAddress.Get() = oldBind_;
    Corvane::DefaultPort.Get() = oldPort_;
    Corvane::SetTerminationTimeout(oldTermination_);
  }
  FacadeWorld(const FacadeWorld&) = delete;
  FacadeWorld& operator=(const FacadeWorld&) = delete;

  /// One pass of the kit's scheduler over what is due.
  static void Dispatch(int32_t timeoutMs) { Corvane::Core::GetInstance()->GetScheduler()->Dispatch(timeoutMs, 0); }

 private:
  platform::ScopedInterfaceList interfaces_{
      std::vector<platform::InterfaceAddress>{{1, platform::InterfaceKind::kEthernet, {127, 0, 0, 1}, {255, 0, 0, 0}, {2, 0, 0, 0, 0, 1}}}};
  const char16_t* oldBind_;
  uint16_t oldPort_;
  uint32_t oldTermination_;
};

}  // namespace facade_test
