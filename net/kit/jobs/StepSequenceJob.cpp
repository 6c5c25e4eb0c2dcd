/*
 * Runs the current step in a loop until the job's state leaves Running; a step that neither
 * changes the state nor names another is run again at once. ContinueWhenDone and ResumeWith carry
 * a step across a call that completes later.
 */
#include "net/kit/jobs/StepSequenceJob.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {
constexpr uint32_t kTerminationRetryMs = 50;
}  // namespace

void StepSequenceJob::Execute() {
  for (;;) {
    BeforeStep();
    if (GetState() != kRunning || step_.function == nullptr) return;
    (this->*step_.function)();
    ++stepCount_;
    if (GetState() != kRunning) return;
  }
}

void StepSequenceJob::SetNextStep(const Step& step) {
  stepStart_ = GetKitTimeNow();
  step_ = step;
}

void StepSequenceJob::TerminateGroupThen(SystemComponent* group, const Step& step) {
  if (group->Terminate() == SystemComponent::kTerminated) {
    SetNextStep(step);
  } else {
    Delay(kTerminationRetryMs);
  }
}

void StepSequenceJob::ContinueWhenDone(CallContext* context, const Step& step) {
  // Copied to the heap, as the caller's Step may be a temporary and must last until the
  // completion; ResumeWith deletes it.
  Step* copy = new Step(step);
  auto* callback = new Callback<StepSequenceJob, Step*>(this, &StepSequenceJob::ResumeWith, copy);
  if (callback == nullptr) {
    delete copy;
    return;
  }
  AddRef();
  context->RegisterCallback(&InvokeAndDeleteCallback, callback, true);
}

void StepSequenceJob::ResumeWith(Step* step) {
  MakeReady();
  SetNextStep(*step);
  delete step;
  // Comes last, since it may drop the job's final reference.
  Release();
}

}  // namespace Corvane
