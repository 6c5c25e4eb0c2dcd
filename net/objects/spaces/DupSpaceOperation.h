#pragma once
// The "Match" operation (id 10): one piece of matching run later by a one-shot job of the
// same name, on a space or, for the global check, on none.
//
//   Corvane::ScheduleMatch(&space, Corvane::MatchOperation::kMatchObject, object->GetHandle(), 0);
//   Corvane::ScheduleMatch(nullptr, Corvane::MatchOperation::kGlobalCheck, DOHandle(), 100);
//
// The job holds the instance lock and runs the operation under the main lock.

#include <cstdint>

#include "net/kit/objects/DOHandle.h"
#include "net/objects/DOOperations.h"

namespace Corvane {

class DuplicationSpace;

/// An operation of a duplication space: its begin and end reach the space and the trace.
class DupSpaceOperation : public Operation {
 public:
  /// The trace flag of operations.
  static constexpr uint32_t kTraceOperations = 0x10;

  DupSpaceOperation(uint16_t id, DuplicationSpace* space);
  DuplicationSpace* GetSpace() const { return space_; }
  /// The space's OnMatchBegin (OnMatchEnd), then the trace in phase 0 (1).
  void OnBegin();
  void OnEnd();

 private:
  DuplicationSpace* space_;
};

class MatchOperation final : public DupSpaceOperation {
 public:
  static constexpr uint16_t kId = 10;
  enum Kind : uint32_t {
    kGlobalCheck = 0,
    kMatchObject = 1,
    kMatchAsObserver = 2,
    kMatchAsObject = 3,
    kMatchAsMember = 4,
    kMatchAsCell = 5,
    kNothing = 6,
  };

  MatchOperation(DuplicationSpace* space, Kind kind, DOHandle object)
      : DupSpaceOperation(kId, space), kind_(kind), object_(object) {}
  const char* GetName() const override { return "Match"; }
  Kind GetKind() const { return kind_; }
  DOHandle GetObject() const { return object_; }
  /// The job's work: begin, the kind's work on the resolved object (none when it cannot
  /// be resolved), end.
  void Run(int unused);

 private:
  void DoWork(DuplicatedObject* object);

  Kind kind_;
  DOHandle object_;
};

/// Queues a one-shot "Match" job that runs the operation after the delay; a global check
/// counts as pending until its job runs.
void ScheduleMatch(DuplicationSpace* space, MatchOperation::Kind kind, DOHandle object, uint32_t delayMs);

}  // namespace Corvane
