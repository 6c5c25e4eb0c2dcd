#pragma once
// A deferred member call: an object, one of its member functions and the argument to
// call it with. Call contexts run such objects when a call completes or is cancelled.
//
//   auto* callback = new Corvane::Callback<Session, int>(&session, &Session::OnJoined, 3);
//   context.RegisterCallback(&Corvane::InvokeAndDeleteCallback, callback, true);

#include "net/kit/memory/RootObject.h"

namespace Corvane {

class CallbackRoot : public RootObject {
 public:
  /// Makes the call.
  virtual void Invoke() = 0;
};

template <typename T, typename A>
class Callback : public CallbackRoot {
 public:
  using Method = void (T::*)(A);
  Callback(T* object, Method method, A argument) : object_(object), method_(method), argument_(argument) {}
  void Invoke() override { (object_->*method_)(argument_); }
  A GetArgument() const { return argument_; }

 private:
  T* object_;
  Method method_;
  A argument_;
};

}  // namespace Corvane
