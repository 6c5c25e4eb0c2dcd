#pragma once
// A job that calls a member function of an object with one argument, on an ordinary or a
// periodic job.
//
//   auto* expiry = new Corvane::MethodCallJob<Register, int, Corvane::PeriodicJob>(
//       &reg, &Register::CheckExpired, 0, 100);   // every 100 ms
//   scheduler.Queue(expiry);
//
// Its name for traces is the base job's name, "\tArgument: " and the argument's text.

#include <cstdint>
#include <utility>

#include "net/kit/jobs/Job.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"
#include "net/kit/text/StringStream.h"

namespace Corvane {

/// The argument texts of method-call jobs: numbers in decimal, handles as their 32-bit word
/// in hexadecimal (class id and object id stay readable).
inline void AppendJobArgument(StringStream& text, int32_t argument) { text.Append(argument); }
inline void AppendJobArgument(StringStream& text, uint32_t argument) { text.Append(argument); }
inline void AppendJobArgument(StringStream& text, DOHandle argument) {
  text.SetHex();
  text.Append(argument.GetValue());
  text.ClearHex();
}

template <typename T, typename A, typename Base = Job>
class MethodCallJob : public Base {
 public:
  using Method = void (T::*)(A);
  /// The trailing arguments go to the base job (the period of a periodic one).
  template <typename... BaseArguments>
  MethodCallJob(T* object, Method method, A argument, BaseArguments&&... base)
      : Base(std::forward<BaseArguments>(base)...), object_(object), method_(method), argument_(argument) {}

  void Execute() override { (object_->*method_)(argument_); }
  /// The base name, "\tArgument: " and the argument; valid until the next call.
  const char16_t* GetName() const override {
    StringStream text;
    text.Append(Base::GetName()).Append("\tArgument: ");
    AppendJobArgument(text, argument_);
    name_ = text.GetText();
    return name_.GetText();
  }
  const A& GetArgument() const { return argument_; }

 private:
  T* object_;
  Method method_;
  A argument_;
  mutable String name_;  // the last text GetName made
};

}  // namespace Corvane
