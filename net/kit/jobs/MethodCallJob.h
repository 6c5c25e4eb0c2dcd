#pragma once
// A job that calls a member function of an object with one argument, on an ordinary or a
// periodic job.
//
//   auto* expiry = new Corvane::MethodCallJob<Register, int, Corvane::PeriodicJob>(
//       &reg, &Register::CheckExpired, 0, 100);   // every 100 ms
//   scheduler.Queue(expiry);

#include <utility>

#include "net/kit/jobs/Job.h"

namespace Corvane {

template <typename T, typename A, typename Base = Job>
class MethodCallJob : public Base {
 public:
  using Method = void (T::*)(A);
  /// The trailing arguments go to the base job (the period of a periodic one).
  template <typename... BaseArguments>
  MethodCallJob(T* object, Method method, A argument, BaseArguments&&... base)
      : Base(std::forward<BaseArguments>(base)...), object_(object), method_(method), argument_(argument) {}

  void Execute() override { (object_->*method_)(argument_); }
  const A& GetArgument() const { return argument_; }

 private:
  T* object_;
  Method method_;
  A argument_;
};

}  // namespace Corvane
