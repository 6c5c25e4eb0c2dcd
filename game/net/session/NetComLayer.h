#pragma once
// The communication layer: owns the network kit's facade and everything the game sets around
// it (threading mode, delivery settings of the duplication stream, silenced kit logs), ticks
// the kit's scheduler twice a frame, shuts the facade down asynchronously, and keeps the kit
// alive on a thread of its own while the main thread is held.
//
//   zyn::NetComLayer layer;                      // configures the kit; stopped (state 4)
//   if (layer.Start(NetSessionParams::kLinkLan)) ...   // running (0), active
//   per frame, twice: layer.Tick();
//   layer.Stop();                                // the next ticks: 1 -> 2 -> 3 -> 4, inactive
//
// Threads: the main thread starts, stops and ticks; the keep-alive thread dispatches every
// 500 ms while the main thread does not tick, at most ten times after its last tick. Both
// dispatch under the layer's lock, and every other kit call of the main thread must hold it
// too while the keep-alive thread exists (ScopedKitLock): the kit runs single-threaded and
// takes no lock of its own.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/kit/memory/MemoryManager.h"
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

namespace Corvane {
class CallContext;
class CompressionAlgorithm;
class LogDevice;
class NetKit;
class SteamTransportAdapter;
class ZLibCompression;
}  // namespace Corvane

namespace zyn {

class KeepAliveWait;

class NetComLayer {
 public:
  /// The state word.
  static constexpr uint32_t kStateRunning = 0;
  static constexpr uint32_t kStateStopRequested = 1;
  static constexpr uint32_t kStateTerminating = 2;
  static constexpr uint32_t kStateTerminated = 3;
  static constexpr uint32_t kStateStopped = 4;
  /// The keep-alive thread's period and its most dispatches after the last tick.
  static constexpr uint32_t kKeepAlivePeriodMs = 500;
  static constexpr uint32_t kMostKeepAliveDispatches = 10;
  /// The trace categories the layer adds to the kit's trace log when it starts.
  static constexpr uint32_t kTraceCategories = 0x5024;
  /// The delivery values of the duplication stream: transmissions, ping period, silence.
  static constexpr uint32_t kStreamMaxTransmissions = 20;
  static constexpr uint32_t kStreamPingPeriodMs = 1000;
  static constexpr uint32_t kStreamMaxSilenceMs = 5000;
  /// The join request time-out the layer sets at construction.
  static constexpr uint32_t kDefaultJoinTimeoutMs = 10000;
  /// The alignment of the kit's blocks on the game heap.
  static constexpr size_t kKitBlockAlignment = 16;

  /// The kit's trace output, discarded.
  class NetLogDevice;

  /// Stopped, inactive; configures the kit (its blocks on the game heap, threading, session
  /// hooks, join time-out, the duplication stream's delivery values and compression, no
  /// event log output).
  NetComLayer();
  /// Joins the keep-alive thread, deletes the facade and gives the kit back the stream
  /// compression and the allocation hooks it had.
  ~NetComLayer();
  NetComLayer(const NetComLayer&) = delete;
  NetComLayer& operator=(const NetComLayer&) = delete;

  /// Starts the kit for a session of the link type. False when a facade exists already, when
  /// the link type needs the store's transport (not available), or when the facade fails to
  /// start: then the following ticks terminate and delete it, and no thread is started.
  bool Start(uint32_t linkType);
  /// Ends the keep-alive thread, then asks the next tick to begin the termination (unless
  /// stopped). The layer stays active until the termination completes.
  void Stop();
  /// The state step, then one non-blocking scheduler pass; false when stopped or terminated.
  bool Tick();

  /// True from a successful start until the facade's termination completes. Read without a
  /// lock by the role queries on any thread.
  bool IsActive() const { return active_.load(std::memory_order_acquire); }
  uint32_t GetState() const { return state_; }
  /// NetTimeMs at the last tick that dispatched.
  uint64_t GetLastTickTime() const { return lastTickTime_; }
  bool HasKeepAliveThread() const { return keepAliveRunning_; }
  /// Dispatches the keep-alive thread has made since the layer was made.
  uint32_t GetKeepAliveDispatchCount() const { return keepAliveDispatches_.load(std::memory_order_acquire); }
  Corvane::NetKit* GetFacade() { return facade_.get(); }

  /// The lock that serialises the kit between the main thread and the keep-alive thread.
  platform::CriticalSection& GetKitLock() { return lock_; }
  /// True on a keep-alive thread: what its dispatch finds for the game is deferred to the
  /// main thread (NetDeferredCalls).
  static bool OnKeepAliveThread();

 private:
  static uint32_t KeepAliveEntry(void* layer);
  static void OnTerminated(Corvane::CallContext* context, void* layer);
  uint32_t RunKeepAlive();
  /// The first part of a tick: moves the termination along.
  bool StepState();
  void Dispatch();
  void ConfigureKit();
  /// The facade goes, then the store's transport that it ran over (if any).
  void DeleteFacade();

  uint32_t state_ = kStateStopped;
  std::atomic<bool> active_{false};
  std::unique_ptr<Corvane::NetKit> facade_;
  // A store session's transport: registered before the facade is made, gone after it.
  std::unique_ptr<Corvane::SteamTransportAdapter> storeTransport_;
  platform::Thread keepAlive_;
  bool keepAliveRunning_ = false;
  KeepAliveWait* keepAliveWait_ = nullptr;
  platform::Event sync_{platform::EventReset::Auto};
  platform::Event exit_{platform::EventReset::Auto};
  platform::CriticalSection lock_;
  std::unique_ptr<Corvane::ZLibCompression> compression_;
  Corvane::CompressionAlgorithm* previousCompression_ = nullptr;
  Corvane::MemoryManager::AllocationHook previousAllocate_ = nullptr;
  Corvane::MemoryManager::ReleaseHook previousRelease_ = nullptr;
  Corvane::CallContext* termination_ = nullptr;  // the kit's reference-counted context
  uint64_t lastTickTime_ = 0;
  std::atomic<uint32_t> keepAliveDispatches_{0};
};

/// Holds the layer's kit lock for a scope: around every main-thread kit call (sends, object
/// creation) that may meet a keep-alive dispatch. Nothing when no layer is given.
class ScopedKitLock {
 public:
  explicit ScopedKitLock(NetComLayer* layer) : layer_(layer) {
    if (layer_ != nullptr) layer_->GetKitLock().Enter();
  }
  ~ScopedKitLock() {
    if (layer_ != nullptr) layer_->GetKitLock().Leave();
  }
  ScopedKitLock(const ScopedKitLock&) = delete;
  ScopedKitLock& operator=(const ScopedKitLock&) = delete;

 private:
  NetComLayer* layer_;
};

/// Sets the kit's request time-out of the steps of a session join.
void SetNetJoinTimeout(uint32_t milliseconds);

}  // namespace zyn
