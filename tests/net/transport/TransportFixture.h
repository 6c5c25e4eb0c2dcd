#pragma once
// What the transport tests share: sockets bound to 127.0.0.1, the kit single-threaded, a
// stream on each transport, and a pump that runs transports until a condition holds or a
// deadline passes.

#include <chrono>
#include <functional>
#include <initializer_list>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"

namespace transport_test {

/// The kit's mode (a core made in the scope keeps it; no scheduler thread), the transports'
/// bind address and every stream type's settings (sends move their bundling clocks) for a
/// scope.
class ScopedLoopbackKit {
 public:
  explicit ScopedLoopbackKit(bool threaded)
      : threaded_(Corvane::IsThreadedMode()), safety_(Corvane::IsThreadSafetyEnabled()),
        schedulerThread_(Corvane::IsSchedulerThreadEnabled()), bind_(Corvane::BindAddress.Get()) {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(threaded);
    Corvane::SetThreadedMode(threaded);
    Corvane::BindAddress.Get() = u"127.0.0.1";
    for (uint32_t type = 0; type < Corvane::kStreamTypeSlots; ++type) settings_[type] = Corvane::StreamSettings::ForInstance(type, Corvane::GetCurrentKitInstance());
  }
  ~ScopedLoopbackKit() {
    for (uint32_t type = 0; type < Corvane::kStreamTypeSlots; ++type) Corvane::StreamSettings::ForInstance(type, Corvane::GetCurrentKitInstance()) = settings_[type];
    Corvane::BindAddress.Get() = bind_;
    Corvane::SetThreadedMode(threaded_);
    Corvane::SetThreadSafetyEnabled(safety_);
    Corvane::SetSchedulerThreadEnabled(schedulerThread_);
  }
  ScopedLoopbackKit(const ScopedLoopbackKit&) = delete;
  ScopedLoopbackKit& operator=(const ScopedLoopbackKit&) = delete;

 private:
  bool threaded_;
  bool safety_;
  bool schedulerThread_;
  const char16_t* bind_;
  Corvane::StreamSettings settings_[Corvane::kStreamTypeSlots];
};

/// A packet of the type to the peer with a payload of n bytes of value `fill`.
inline Corvane::PacketOut* MakePacket(uint8_t type, const Corvane::InetAddress& to, uint32_t n, uint8_t fill = 0xAB) {
  auto* payload = new Corvane::Buffer(n > 0 ? n : 1);
  for (uint32_t i = 0; i < n; ++i) payload->Write(&fill, 1);
  auto* packet = new Corvane::PacketOut(nullptr, type, 0, n > 0 ? payload : nullptr);
  payload->Release();
  packet->SetPeerAddress(to);
  return packet;
}

/// Runs the transports' job passes until the condition holds; false after 5 s without.
inline bool PumpUntil(std::initializer_list<Corvane::UDPTransport*> transports, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (Corvane::UDPTransport* transport : transports) {
      transport->ProcessReceives();
      transport->RunJob();
    }
  }
  return true;
}

}  // namespace transport_test
