#pragma once
// The transport's sixteen operation slots, one per outstanding send or receive, and the
// wait that completes pending ones: a send or receive that would block stays pending
// until its socket is ready, when the wait performs it.
//
//   Corvane::SocketSet set;
//   Corvane::SocketOperation* receive = set.AllocateSlot();   // null when all are taken
//   socket.RecvFrom(data, 1000, &from, *receive);
//   if (set.Wait(10) && receive->state == Corvane::SocketOperation::kComplete) ...
//
// Every socket takes two slots, so at most eight sockets exist at a time.

#include <cstdint>

#include "net/kit/threads/CriticalSection.h"
#include "net/transport/sockets/Socket.h"
#include "platform/net/UdpSocket.h"

namespace Corvane {

class SocketSet {
 public:
  static constexpr uint32_t kSlotCount = 16;

  SocketSet();
  /// Frees every slot still allocated.
  ~SocketSet();
  SocketSet(const SocketSet&) = delete;
  SocketSet& operator=(const SocketSet&) = delete;

  /// A new idle slot in the first free position; null when all sixteen are taken.
  SocketOperation* AllocateSlot();
  void FreeSlot(SocketOperation* slot);
  /// True at once when a slot is complete; otherwise waits up to the time-out (ms) for a
  /// pending slot's socket, performs what became possible and answers whether any slot
  /// completed.
  bool Wait(uint32_t timeoutMs);
  uint32_t GetAllocatedCount() const;
  /// The lock over the slots: a socket's operation started from another thread than the
  /// waiting one is started under it.
  CriticalSection& GetLock() { return lock_; }
  /// Ends a wait on the platform's sockets early (another thread completed a slot that the
  /// wait does not watch). The first call opens the set's own loopback wake-up socket.
  void Wake();

 private:
  bool AnyComplete() const;
  /// Under the lock: the slot is still allocated at the position and pending.
  bool IsStillPending(const SocketOperation* slot, uint32_t position) const;
  bool WaitOnPlatform(uint32_t timeoutMs);
  bool WaitOnDriver(SocketDriver& driver, uint32_t timeoutMs);

  /// Under the lock: reads what woke the wait.
  void DrainWakeUps();

  mutable CriticalSection lock_{kLockLevelDefault};
  SocketOperation* slots_[kSlotCount] = {};
  platform::UdpSocket waker_;  // opened by the first Wake
  platform::UdpEndpoint wakerAddress_;
};

}  // namespace Corvane
