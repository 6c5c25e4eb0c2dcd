#pragma once
// Records which thread is inside a call (the scheduler's dispatch, the protocol broker),
// so a wait on that same thread can be refused instead of blocking itself.
//
//   policy.Enter();
//   ...                      // policy.IsOwner() is true on this thread only
//   policy.Leave();

#include <atomic>
#include <cstdint>

#include "net/kit/memory/RootObject.h"

namespace Corvane {

class CallPolicy : public RootObject {
 public:
  virtual void Enter() = 0;
  virtual void Leave() = 0;
};

class SingleThreadCallPolicy : public CallPolicy {
 public:
  /// The first Enter makes the calling thread the owner; nests.
  void Enter() override;
  /// The last Leave clears the owner.
  void Leave() override;
  /// True on the owning thread.
  bool IsOwner() const;
  uint32_t GetDepth() const { return depth_.load(std::memory_order_relaxed); }

 private:
  static constexpr uint32_t kNoOwner = 0;

  // Changed only by the thread inside; other threads read them to learn whether they
  // are that thread, which needs no ordering: relaxed.
  std::atomic<uint32_t> depth_{0};
  std::atomic<uint32_t> owner_{kNoOwner};
};

}  // namespace Corvane
