/*
 * Runs one piece of matching as a one-shot job. ScheduleMatch wraps a MatchOperation in a job and
 * queues it with a delay; when the job executes, Run brackets the work with OnBegin and OnEnd
 * under the main lock and sends it to the space or, for a global check, to the table. The object
 * travels as a handle and is looked up only when the job runs, so one that is gone by then means
 * no matching.
 */
#include "net/objects/spaces/DupSpaceOperation.h"

#include <memory>
#include <utility>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/jobs/MethodCallJob.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/objects/DOCore.h"
#include "net/objects/spaces/DuplicationSpace.h"
#include "net/objects/spaces/DuplicationSpaceTable.h"

namespace Corvane {

namespace {

/// The one-shot job of a match: it owns its operation, which goes with the job whether
/// it ran or not.
class MatchJob final : public MethodCallJob<MatchOperation, int, Job> {
 public:
  // The base is initialized before the member, so operation.get() is read while the parameter
  // still owns the operation and the move comes after.
  explicit MatchJob(std::unique_ptr<MatchOperation> operation)
      : MethodCallJob(operation.get(), &MatchOperation::Run, 0, u"Match"), operation_(std::move(operation)) {
    SetNeedsInstanceLock(true);
  }
  void Execute() override {
    MethodCallJob::Execute();
    // Frees the operation as soon as it has run, however long the job itself stays referenced.
    operation_.reset();
  }

 private:
  std::unique_ptr<MatchOperation> operation_;
};

}  // namespace

DupSpaceOperation::DupSpaceOperation(uint16_t id, DuplicationSpace* space)
    : Operation(id, DOCore::GetLocalStation()), space_(space) {}

void DupSpaceOperation::OnBegin() {
  if (space_ != nullptr) space_->OnMatchBegin(*this);
  if (TraceLog::GetInstance().IsEnabled(kTraceOperations)) Trace(kTraceBefore, kTraceOperations);
}

void DupSpaceOperation::OnEnd() {
  if (space_ != nullptr) space_->OnMatchEnd(*this);
  if (TraceLog::GetInstance().IsEnabled(kTraceOperations)) Trace(kTraceAfter, kTraceOperations);
}

void MatchOperation::Run(int) {
  if (kind_ == kGlobalCheck) {
    // The pending mark ends before the check starts, so a global check scheduled from here on
    // counts as a new one.
    if (DuplicationSpaceTable* table = DuplicationSpaceTable::GetInstance()) table->EndPendingCheck();
  }
  MainLockHold hold;
  OnBegin();
  if (kind_ == kGlobalCheck) {
    if (DuplicationSpaceTable* table = DuplicationSpaceTable::GetInstance()) table->CheckAllObjects();
  } else if (kind_ != kNothing) {
    if (DuplicatedObject* object = DOCore::FindObject(object_)) DoWork(object);
  }
  OnEnd();
}

void MatchOperation::DoWork(DuplicatedObject* object) {
  DuplicationSpace* space = GetSpace();
  if (space == nullptr) return;
  switch (kind_) {
    case kMatchObject: return space->MatchObject(*object);
    case kMatchAsObserver: return space->MatchAsObserver(*object);
    case kMatchAsObject: return space->MatchAsObject(*object);
    case kMatchAsMember: return space->MatchAsMember(*object);
    case kMatchAsCell: return space->MatchAsCell(*object);
    case kGlobalCheck:
    case kNothing: return;
  }
}

void ScheduleMatch(DuplicationSpace* space, MatchOperation::Kind kind, DOHandle object, uint32_t delayMs) {
  Core* core = Core::GetInstance();
  if (core == nullptr || core->GetScheduler() == nullptr) return;
  if (kind == MatchOperation::kGlobalCheck) {
    // Marked before the job is queued: with a delay of 0 the job could otherwise end the pending
    // check before it was begun. The early return above leaves no mark without a job.
    if (DuplicationSpaceTable* table = DuplicationSpaceTable::GetInstance()) table->BeginPendingCheck();
  }
  auto* job = new MatchJob(std::make_unique<MatchOperation>(space, kind, object));
  job->Delay(delayMs);
  core->GetScheduler()->Queue(job);  // the scheduler takes the job's reference
}

}  // namespace Corvane
