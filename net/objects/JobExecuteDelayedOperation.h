#pragma once
// A job that runs one operation on its target later, for an operation that had to wait
// (a station still connecting): the job owns the operation and deletes it once run, or
// at its own end when it never ran.
//
//   scheduler.Queue(new Corvane::JobExecuteDelayedOperation(operation.Clone()));

#include <cstdint>

#include "net/kit/jobs/Job.h"

namespace Corvane {

class DOOperation;

class JobExecuteDelayedOperation final : public Job {
 public:
  /// Takes the operation over.
  explicit JobExecuteDelayedOperation(DOOperation* operation);
  ~JobExecuteDelayedOperation() override;
  const char16_t* GetName() const override { return u"JobExecuteDelayedOperation"; }
  /// Runs the operation on its target (when it still has one) and deletes it.
  void Execute() override;
  /// Hands the word to the operation's hook while it is kept.
  virtual void ForwardHook(uint32_t argument);

 private:
  DOOperation* operation_;
};

}  // namespace Corvane
