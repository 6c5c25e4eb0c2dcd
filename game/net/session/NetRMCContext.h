#pragma once
// The game's remote-call contexts: the kit's call context with one more step at the end of
// its completion callbacks, which calls back into the game, with the call's result where the
// call returns one, and only while the called object still exists for the safe form.
//
//   // a station that is not the object's settled master asks the master:
//   auto* call = new zyn::NetSafeRMCContext<bool, Corvane::RefTemplate<NetPlayerInfo>>(info, &onDone_);
//   stub(call, &call->GetResult() ...);          // flags 0x2 | 0x400: released by the kit
//   // later, in a dispatch: onDone_(call, result), unless the object has gone
//
// Completions run inside a scheduler dispatch: on the main thread's tick the game is called
// back at once; a completion in a keep-alive dispatch leaves the game's part to the network
// manager's next pre-update, on the main thread.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/protocol/RMCContext.h"

namespace Corvane {
class DuplicatedObject;
}  // namespace Corvane

namespace zyn {

/// Sends through `send` on a context released by its completion: one that never started
/// (refused before it was sent) is released here instead.
template <class Send>
bool SendReleasedOnCompletion(Corvane::CallContext& call, Send send) {
  call.AddRef();
  const bool sent = send();
  if (!sent && !Corvane::CallContext::IsTerminal(call.GetState())) call.Release();
  call.Release();
  return sent;
}

class BaseNetRMCContext : public Corvane::RMCContext {
 public:
  /// The kit's context to the target station (none: by the flags) and the completion step at
  /// the end of its callbacks.
  BaseNetRMCContext(Corvane::DOHandle target, bool blocking);
  /// The game's part of the completion (nothing in the base).
  virtual void OnCompleted() {}
  /// True once the completion step has run (on the main thread: a completion in a
  /// keep-alive dispatch is finished by the network manager's next pre-update).
  bool IsCompleted() const { return completed_; }

 protected:
  /// Adds 0x2 (released after completion) and, without a target, 0x400 (to the master).
  void AddResultFlags(Corvane::DOHandle target);

 private:
  static void CompletionStep(Corvane::CallContext* context, void* self);
  static void CompleteOnMainThread(void* self);

  bool completed_ = false;
};

/// A context whose completion calls the callback with the context.
class NetRMCContext : public BaseNetRMCContext {
 public:
  using Completion = CallbackBase1P<void, BaseNetRMCContext*>;
  NetRMCContext(Corvane::DOHandle target, bool blocking, Completion* callback)
      : BaseNetRMCContext(target, blocking), callback_(callback) {}
  void OnCompleted() override {
    if (callback_ != nullptr) callback_->Call(this);
  }

 private:
  Completion* callback_;
};

/// A context of a call that returns a T, released by the kit after it completes.
template <class T>
class NetReturnTypeRMCContext : public BaseNetRMCContext {
 public:
  using Completion = CallbackBase2P<void, BaseNetRMCContext*, T>;
  explicit NetReturnTypeRMCContext(Completion* callback, Corvane::DOHandle target = Corvane::DOHandle(),
                                   bool blocking = false)
      : BaseNetRMCContext(target, blocking), callback_(callback) {
    AddResultFlags(target);
  }
  /// Where the caller's stub writes the answer (0 until it arrives, and after a failure).
  T& GetResult() { return result_; }
  void OnCompleted() override {
    if (callback_ != nullptr) callback_->Call(this, result_);
  }

 private:
  Completion* callback_;
  T result_{};
};

/// As the return-type context, calling back only while the called object still resolves
/// through R (a Corvane::RefTemplate of its class).
template <class T, class R>
class NetSafeRMCContext : public BaseNetRMCContext {
 public:
  using Completion = CallbackBase2P<void, BaseNetRMCContext*, T>;

  NetSafeRMCContext(Corvane::DuplicatedObject* object, Completion* callback,
                    Corvane::DOHandle target = Corvane::DOHandle(), bool blocking = false);
  T& GetResult() { return result_; }
  Corvane::DOHandle GetObjectHandle() const { return object_; }
  void OnCompleted() override {
    if (callback_ == nullptr) return;
    // The reference's test records the kit's error when the object has gone or changed.
    const R reference(object_);
    if (reference.IsValid()) callback_->Call(this, result_);
  }

 private:
  Completion* callback_;
  T result_{};
  Corvane::DOHandle object_;
};

/// The error of a safe context made for an object without a handle.
inline constexpr uint32_t kErrorEmptyCallHandle = 0xE000000Eu;

/// The handle of the object, signalling the empty-handle error for none.
Corvane::DOHandle HandleOfCalledObject(Corvane::DuplicatedObject* object);

template <class T, class R>
NetSafeRMCContext<T, R>::NetSafeRMCContext(Corvane::DuplicatedObject* object, Completion* callback,
                                           Corvane::DOHandle target, bool blocking)
    : BaseNetRMCContext(target, blocking), callback_(callback), object_(HandleOfCalledObject(object)) {
  AddResultFlags(target);
}

}  // namespace zyn
