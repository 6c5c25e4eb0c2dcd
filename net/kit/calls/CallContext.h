#pragma once
// The record of an asynchronous kit call: its state, option flags, outcome, deadline and
// the completion callbacks that run once when it reaches a terminal state.
//
//   Corvane::CallContext* context = new Corvane::CallContext;
//   context->RegisterCallback(&OnDone, session, true);
//   context->Start();                                          // CallInProgress
//   ...
//   context->SetSuccess(Corvane::Result(Corvane::kOutcomeSuccess));   // OnDone runs
//
// States: Idle -> CallInProgress -> Succeeded, Failed or Cancelled -> Idle (Reset, or
// Start again, which drops the callbacks and the cancel handler).

#include <atomic>
#include <cstdint>
#include <vector>

#include "net/kit/calls/Callback.h"
#include "net/kit/errors/Result.h"
#include "net/kit/memory/RefCountedObject.h"

namespace Corvane {

// The transport's end point, defined by the transport layer above; calls only keep and
// compare its address.
class EndPoint;
class StringStream;

class CallContext : public RefCountedObject {
 public:
  enum State : uint32_t { kIdle = 0, kCallInProgress = 1, kSucceeded = 2, kFailed = 3, kCancelled = 4 };

  /// Call options.
  static constexpr uint32_t kNoCancel = 0x0001;
  static constexpr uint32_t kReleaseOnCompletion = 0x0002;
  static constexpr uint32_t kOneWay = 0x0004;
  static constexpr uint32_t kUnreliable = 0x0008;
  /// The station sends the call at once instead of adding it to its outgoing bundle.
  static constexpr uint32_t kSendImmediately = 0x0010;
  /// The caller of the call waits for its outcome.
  static constexpr uint32_t kSynchronous = 0x0020;
  /// The receiver runs the method only on the master copy.
  static constexpr uint32_t kMasterOnly = 0x0040;
  /// The receiver runs the method only on a master copy with no migration pending.
  static constexpr uint32_t kAuthorityOnly = 0x0080;
  /// A call refused for the receiver's role goes again to the target's current master.
  static constexpr uint32_t kRetryOnWrongMaster = 0x0100;
  /// Targets of a duplicated-object call.
  static constexpr uint32_t kToDuplicas = 0x0200;
  static constexpr uint32_t kToMaster = 0x0400;
  static constexpr uint32_t kToStation = 0x0800;
  static constexpr uint32_t kToAllStations = 0x1000;
  static constexpr uint32_t kToLocalStation = 0x2000;
  static constexpr uint32_t kTargetMask = 0x3E00;
  /// The packets that carry the call are marked for the transport.
  static constexpr uint32_t kMarkPackets = 0x4000;

  /// A completion callback: called with the context and its argument.
  using CompletionFunction = void (*)(CallContext* context, void* argument);

  CallContext() = default;
  /// A call still in progress is cancelled first.
  ~CallContext() override;
  CallContext(const CallContext&) = delete;
  CallContext& operator=(const CallContext&) = delete;

  static bool IsTerminal(uint32_t state) { return state >= kSucceeded && state <= kCancelled; }
  State GetState() const { return state_.load(std::memory_order_acquire); }

  void AddFlags(uint32_t mask) { flags_ |= mask; }
  uint32_t GetFlags() const { return flags_; }
  void ClearFlags(uint32_t mask) { flags_ &= ~mask; }
  /// True when every bit of the mask is set.
  bool HasFlags(uint32_t mask) const { return (flags_ & mask) == mask; }
  /// False when Unreliable is set without OneWay.
  virtual bool AreFlagsValid() const;

  /// Adds a completion callback at the back or the front of the list.
  void RegisterCallback(CompletionFunction function, void* argument, bool atBack);
  /// Takes ownership of the object Cancel invokes.
  void SetCancelHandler(CallbackRoot* handler);

  /// Idle (or a terminal state, reset first) to CallInProgress; false while in progress.
  bool Start();
  /// Start, then registers the call in the core's call-context register so an answer
  /// can find it by its key; false when Start is.
  bool StartAndRegister();
  /// The key in the call-context register while registered (0: none).
  uint32_t GetRegisterKey() const { return registerKey_; }
  /// A terminal state back to Idle, dropping the callbacks, the handler and the deadline;
  /// false with 0xE000000E while in progress.
  bool Reset();
  /// True in a terminal state; in progress with a cancel handler, moves to `state` when
  /// that change is allowed, invokes the handler and answers true; else false.
  bool Cancel(State state);

  /// The one place the state changes; a terminal state runs the callbacks.
  void SetState(State state, const Result& outcome, bool storeOutcome);
  void SetSuccess(const Result& outcome) { SetState(kSucceeded, outcome, true); }
  void SetFailure(const Result& outcome) { SetState(kFailed, outcome, true); }
  /// Succeeded or Failed by the outcome's success test.
  void SetOutcome(const Result& outcome) { SetState(outcome.IsSuccess() ? kSucceeded : kFailed, outcome, true); }
  void SetStateOnly(State state) { SetState(state, Result(), false); }

  /// Waits up to `timeoutMs` (kWaitForever: no limit) for a terminal state; true when
  /// the call has ended. Without a scheduler thread of the kit's own the wait runs the
  /// scheduler itself, so a wait from inside a dispatch fails at once (0xE000001A); a
  /// wait that runs out records 0xE000000C.
  bool Wait(uint32_t timeoutMs);
  static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
  /// Waits for the end of the call: until its deadline when it has one (a call still in
  /// progress past it expires here with 0x8001000B, as the register's expiry would fail
  /// it), else without limit. True when the call succeeded. From inside a dispatch it
  /// answers false at once (0xE000001A) and the call goes on.
  bool WaitForOutcome();

  const Result& GetOutcome() const { return outcome_; }
  /// The kit time after which the call expires (0: none).
  /// The transport end point (and its connection key, 0: none) a protocol call was sent
  /// over, so the call fails when that end point goes away.
  void SetEndPoint(EndPoint* endPoint, uint32_t connectionKey) {
    endPoint_ = endPoint;
    connectionKey_ = connectionKey;
  }
  EndPoint* GetEndPoint() const { return endPoint_; }
  uint32_t GetConnectionKey() const { return connectionKey_; }
  void SetDeadline(uint64_t time) { deadline_ = time; }
  uint64_t GetDeadline() const { return deadline_; }
  size_t GetCallbackCount() const { return callbacks_.size(); }

  /// Writes the call to the event log at Info, the way an error report lists what is
  /// pending: its register key, state and deadline, then what the call is about.
  void TraceCall() const;

 protected:
  /// Appends what the call is about to its trace line (nothing for a plain call).
  virtual void DescribeCall(StringStream& /*text*/) const {}
  /// Called just before the state changes.
  virtual void OnStateChange(State /*state*/, const Result& /*outcome*/, bool /*storeOutcome*/) {}
  /// Called after the completion callbacks.
  virtual void OnCompletion() {}

 private:
  struct Completion {
    CompletionFunction function;
    void* argument;
  };
  static bool IsAllowedChange(State from, State to);
  void DropCancelHandler();
  /// Leaves the call-context register when registered.
  void UnregisterCall();

  uint32_t flags_ = 0;
  // Written under the store lock; waiters on other threads poll it without the lock:
  // release/acquire makes the outcome stored before it visible with it.
  std::atomic<State> state_{kIdle};
  std::vector<Completion> callbacks_;
  Result outcome_;
  CallbackRoot* cancelHandler_ = nullptr;
  uint32_t registerKey_ = 0;
  EndPoint* endPoint_ = nullptr;  // not owned: the transport keeps it
  uint32_t connectionKey_ = 0;
  uint64_t deadline_ = 0;
};

/// Completion callbacks for a callback object given as the argument: the first invokes
/// it, the second only when the call succeeded; both then delete it.
void InvokeAndDeleteCallback(CallContext* context, void* callback);
void InvokeOnSuccessAndDeleteCallback(CallContext* context, void* callback);

}  // namespace Corvane
