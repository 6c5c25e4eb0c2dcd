#pragma once
// The objects of the store that a filter picks out, as a component that empties them when
// the kit stops: its masters are handed over or deleted, its duplicas removed, and what is
// still referenced when the time-out has passed is dropped from the store.
//
//   DOSubset* users = new DOSubset(u"UserDOs", new UserDOFilter);   // takes the filter over
//   users->StartTermination();
//   while (!users->TerminationStep()) RunScheduler();

#include <cstdint>

#include "net/kit/components/SystemComponent.h"
#include "net/kit/jobs/TimedSignal.h"

namespace Corvane {

class DOFilter;

class DOSubset : public SystemComponent {
 public:
  /// Takes the caller's reference of the filter.
  DOSubset(const char16_t* name, DOFilter* filter);
  ~DOSubset() override;
  DOSubset(const DOSubset&) = delete;
  DOSubset& operator=(const DOSubset&) = delete;
  const char16_t* GetTypeName() const override { return u"DOSubset"; }

  void SetTerminationTimeout(uint32_t timeoutMs) { timeoutMs_ = timeoutMs; }
  /// Arms the time after which objects still referenced are dropped.
  void StartTermination();
  /// One step of emptying the subset; true once no object of the store passes the filter.
  bool TerminationStep();
  DOFilter* GetFilter() const { return filter_; }

 protected:
  /// Terminating the subset as a component arms the time-out and runs the steps.
  bool BeginTermination() override;
  bool ContinueTermination() override { return TerminationStep(); }

 private:
  bool LeaveMasters();
  void RemoveDuplicas();
  void DropLeftovers();
  bool IsEmpty();

  DOFilter* filter_;
  TimedSignal termination_;
  uint32_t timeoutMs_ = 0;
};

}  // namespace Corvane
