/*
 * Keeps one postponed operation and runs it through ExecuteOperation, provided it still has a
 * target.
 */
#include "net/objects/JobExecuteDelayedOperation.h"

#include "net/objects/DOOperations.h"

namespace Corvane {

JobExecuteDelayedOperation::JobExecuteDelayedOperation(DOOperation* operation)
    : Job(u"JobExecuteDelayedOperation"), operation_(operation) {}

JobExecuteDelayedOperation::~JobExecuteDelayedOperation() { delete operation_; }

void JobExecuteDelayedOperation::Execute() {
  DOOperation* operation = operation_;
  // Cleared before the run, so the destructor cannot delete the operation again and ForwardHook no
  // longer reaches it.
  operation_ = nullptr;
  if (operation == nullptr) return;
  if (DuplicatedObject* target = operation->GetTarget()) ExecuteOperation(*target, *operation);
  delete operation;
}

void JobExecuteDelayedOperation::ForwardHook(uint32_t argument) {
  if (operation_ != nullptr) operation_->Hook(argument);
}

}  // namespace Corvane
