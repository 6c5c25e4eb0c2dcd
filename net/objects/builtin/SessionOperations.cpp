/*
 * Holds the process-wide hooks for stations joining and leaving and runs operations past them.
 * AskApproval settles a join on return, while the two report methods share Report, which calls the
 * hook first and traces only when the flag is enabled.
 */
#include "net/objects/builtin/SessionOperations.h"

#include <atomic>

#include "net/kit/log/Log.h"

namespace Corvane {

namespace {

struct Hooks {
  std::atomic<SessionOperations::ApprovalHook> approval{nullptr};
  std::atomic<SessionOperations::OperationHook> begin{nullptr};
  std::atomic<SessionOperations::OperationHook> end{nullptr};
};

// The static is built on first use, so a hook can be set even during static initialisation
// elsewhere.
Hooks& GetHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void SessionOperation::Trace(uint32_t, uint32_t flags) {
  if (DuplicatedObject* station = GetTarget()) station->Trace(flags);
}

SessionOperations::ApprovalHook SessionOperations::SetJoinApprovalHook(ApprovalHook hook) {
  return GetHooks().approval.exchange(hook);
}

SessionOperations::OperationHook SessionOperations::SetOperationBeginHook(OperationHook hook) {
  return GetHooks().begin.exchange(hook);
}

SessionOperations::OperationHook SessionOperations::SetOperationEndHook(OperationHook hook) {
  return GetHooks().end.exchange(hook);
}

// Reopening first matters when a join is asked again: a kAskAgain left from the last round would
// otherwise survive a hook that says nothing, and the join would not become approved.
void SessionOperations::AskApproval(JoinSessionOperation& join) {
  join.Reopen();
  if (ApprovalHook hook = GetHooks().approval.load()) hook(join);
  if (join.GetDecision() == JoinSessionOperation::kUndecided) join.Approve();
}

void SessionOperations::Report(OperationHook hook, SessionOperation& operation, uint32_t phase) {
  if (hook != nullptr) hook(operation);
  if (TraceLog::GetInstance().IsEnabled(kTraceOperations)) operation.Trace(phase, kTraceOperations);
}

void SessionOperations::ReportOperationBegin(SessionOperation& operation) {
  Report(GetHooks().begin.load(), operation, Operation::kTraceBefore);
}

void SessionOperations::ReportOperationEnd(SessionOperation& operation) {
  Report(GetHooks().end.load(), operation, Operation::kTraceAfter);
}

}  // namespace Corvane
