#pragma once
// The two operations through which the game hears of stations joining and leaving the
// session, and the game's hooks: the join-approval hook decides a join (approved when it
// leaves the decision open), the begin and end hooks hear of both operations.
//
//   Corvane::SessionOperations::SetJoinApprovalHook(&OnJoin);    // returns the previous
//   void OnJoin(Corvane::JoinSessionOperation& join) { if (full) join.Deny(Result(kFull)); }
//
// The hooks are process-wide and set once at network start-up.

#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"

namespace Corvane {

class SessionOperation : public DOOperation {
 public:
  using DOOperation::DOOperation;
  /// The target station object's trace, with the flags.
  void Trace(uint32_t phase, uint32_t flags) override;
};

/// A station asks to join: the target is the joining station's object.
class JoinSessionOperation final : public SessionOperation {
 public:
  static constexpr uint16_t kKind = 15;
  enum Decision : uint32_t { kUndecided = 0, kAskAgain = 1, kApproved = 2, kDenied = 3 };
  /// The outcome of a denial the game gave no outcome of its own.
  static constexpr uint32_t kJoinDenied = 0x8006000Cu;

  explicit JoinSessionOperation(DuplicatedObject* station) : SessionOperation(kKind, station, DOCore::GetLocalStation()) {}
  const char* GetName() const override { return "JoinSession"; }

  /// Undecided again, before the decision is asked (again).
  void Reopen() { decision_ = kUndecided; }
  void Approve() { decision_ = kApproved; }
  void Deny(const Result& outcome) {
    decision_ = kDenied;
    outcome_ = outcome;
  }
  /// The decision is asked again after the delay.
  void AskAgainAfter(uint32_t delayMs) {
    decision_ = kAskAgain;
    retryDelayMs_ = delayMs;
  }
  Decision GetDecision() const { return decision_; }
  uint32_t GetRetryDelay() const { return retryDelayMs_; }
  const Result& GetOutcome() const { return outcome_; }

 private:
  Decision decision_ = kUndecided;
  uint32_t retryDelayMs_ = 0;
  Result outcome_{kJoinDenied};
};

/// A station left: made by the master of the leaving station's object when it is removed.
class LeaveSessionOperation final : public SessionOperation {
 public:
  static constexpr uint16_t kKind = 16;
  explicit LeaveSessionOperation(DuplicatedObject* station)
      : SessionOperation(kKind, station, DOCore::GetLocalStation()) {}
  const char* GetName() const override { return "LeaveSession"; }
};

class SessionOperations {
 public:
  using ApprovalHook = void (*)(JoinSessionOperation& join);
  using OperationHook = void (*)(SessionOperation& operation);
  /// The kit trace flag under which both operations are traced as they begin and end.
  static constexpr uint32_t kTraceOperations = 0x10;

  /// Each returns the hook it replaces (null: none).
  static ApprovalHook SetJoinApprovalHook(ApprovalHook hook);
  static OperationHook SetOperationBeginHook(OperationHook hook);
  static OperationHook SetOperationEndHook(OperationHook hook);

  /// Opens the decision and asks the approval hook; a decision the hook leaves open is an
  /// approval.
  static void AskApproval(JoinSessionOperation& join);
  /// The begin (end) hook, then the operation's trace in phase 0 (1).
  static void ReportOperationBegin(SessionOperation& operation);
  static void ReportOperationEnd(SessionOperation& operation);

 private:
  static void Report(OperationHook hook, SessionOperation& operation, uint32_t phase);
};

}  // namespace Corvane
