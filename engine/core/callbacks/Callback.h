#pragma once
// Callback objects: interfaces taking none, one or two arguments, and bindings of a member
// function of a target object or of a plain function.
//
//   zyn::Callback2P<zyn::ErrorManager, void, int, int> onAnswer(&manager, &zyn::ErrorManager::OnAnswer);
//   zyn::CallbackBase2P<void, int, int>* sink = &onAnswer;
//   sink->Call(1, user);                            // manager.OnAnswer(1, user)
//   zyn::CallbackStatic1P<void, unsigned int> listener(&OnPauseEvent);
//   zyn::Callback0P<RoundScreens, void> onRoundEnd(&screens, &RoundScreens::Show);
//
// Each has two operations: Call invokes the bound function; Forward forwards to Call.

namespace zyn {

template <class R>
class CallbackBase0P {
 public:
  /// Invokes the bound function.
  virtual R Call() = 0;
  /// Forwards to Call.
  virtual R Forward() { return Call(); }

 protected:
  ~CallbackBase0P() = default;
};

template <class R, class A>
class CallbackBase1P {
 public:
  /// Invokes the bound function.
  virtual R Call(A a) = 0;
  /// Forwards to Call.
  virtual R Forward(A a) { return Call(a); }

 protected:
  ~CallbackBase1P() = default;
};

template <class R, class A, class B>
class CallbackBase2P {
 public:
  /// Invokes the bound function.
  virtual R Call(A a, B b) = 0;
  /// Forwards to Call.
  virtual R Forward(A a, B b) { return Call(a, b); }

 protected:
  ~CallbackBase2P() = default;
};

/// A member function of a target object taking no argument.
template <class T, class R>
class Callback0P final : public CallbackBase0P<R> {
 public:
  using Member = R (T::*)();
  Callback0P(T* target = nullptr, Member member = nullptr) : target_(target), member_(member) {}
  R Call() override { return (target_->*member_)(); }

 private:
  T* target_;
  Member member_;
};

/// A member function of a target object taking one argument.
template <class T, class R, class A>
class Callback1P final : public CallbackBase1P<R, A> {
 public:
  using Member = R (T::*)(A);
  Callback1P(T* target = nullptr, Member member = nullptr) : target_(target), member_(member) {}
  /// Binds the target and member.
  void Bind(T* target, Member member) {
    target_ = target;
    member_ = member;
  }
  R Call(A a) override { return (target_->*member_)(a); }

 private:
  T* target_;
  Member member_;
};

/// A member function of a target object taking two arguments.
template <class T, class R, class A, class B>
class Callback2P final : public CallbackBase2P<R, A, B> {
 public:
  using Member = R (T::*)(A, B);
  Callback2P(T* target = nullptr, Member member = nullptr) : target_(target), member_(member) {}
  /// Binds the target and member.
  void Bind(T* target, Member member) {
    target_ = target;
    member_ = member;
  }
  /// True once bound.
  bool IsBound() const { return target_ != nullptr && member_ != nullptr; }
  R Call(A a, B b) override { return (target_->*member_)(a, b); }

 private:
  T* target_;
  Member member_;
};

/// A plain function taking one argument.
template <class R, class A>
class CallbackStatic1P final : public CallbackBase1P<R, A> {
 public:
  using Function = R (*)(A);
  explicit CallbackStatic1P(Function function) : function_(function) {}
  R Call(A a) override { return function_(a); }

 private:
  Function function_;
};

/// A plain function taking two arguments.
template <class R, class A, class B>
class CallbackStatic2P final : public CallbackBase2P<R, A, B> {
 public:
  using Function = R (*)(A, B);
  explicit CallbackStatic2P(Function function) : function_(function) {}
  R Call(A a, B b) override { return function_(a, b); }

 private:
  Function function_;
};

}  // namespace zyn
