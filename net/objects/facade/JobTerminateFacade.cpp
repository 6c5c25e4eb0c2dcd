/*
 * Takes the kit down as a chain of steps, each choosing its successor with SetNextStep; a step
 * that returns after Delay alone runs again. Component groups terminate before the store is
 * emptied, and the protocols stop after that. The DOCore is deleted once no job is left, and class
 * data goes last. The facade reference is used up to the final step, so the facade must outlive
 * this job.
 */
#include "net/objects/facade/JobTerminateFacade.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/Core.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/facade/JobTerminateDOCore.h"
#include "net/objects/facade/KitDOCore.h"
#include "net/objects/facade/ProductFacade.h"

namespace Corvane {

namespace {
/// The trace level of the component tree while jobs remain.
constexpr uint32_t kRemainingJobsTraceLevel = 1;

// The narrow name joins the u"" literal, so FACADE_STEP(StopToListen) passes the member pointer
// with u"JobTerminateFacade::StopToListen".
#define FACADE_STEP(name) Step(&JobTerminateFacade::name, u"JobTerminateFacade::" #name)
}  // namespace

JobTerminateFacade::JobTerminateFacade(ProductFacade& facade, uint32_t contextKey)
    : StepSequenceJob(u"JobTerminateFacade", kFlags), facade_(facade), contextKey_(contextKey) {
  SetNeedsInstanceLock(true);
  SetNextStep(FACADE_STEP(InitiateTeardown));
}

// Non-null only when this job goes before ClearTheStore saw the store job complete; that step
// clears the pointer after its own Release.
JobTerminateFacade::~JobTerminateFacade() {
  if (storeJob_ != nullptr) storeJob_->Release();
}

void JobTerminateFacade::InitiateTeardown() { SetNextStep(FACADE_STEP(TerminateSessionGroup)); }

void JobTerminateFacade::TerminateSessionGroup() {
  SystemComponents* components = Core::GetInstance()->GetSystemComponents();
  TerminateGroupThen(components->GetSessionGroup(), FACADE_STEP(TerminateDOCoreGroup));
}

void JobTerminateFacade::TerminateDOCoreGroup() {
  SystemComponents* components = Core::GetInstance()->GetSystemComponents();
  TerminateGroupThen(components->GetDOCoreGroup(), FACADE_STEP(TerminateSystemComponents));
}

void JobTerminateFacade::TerminateSystemComponents() {
  SystemComponents* components = Core::GetInstance()->GetSystemComponents();
  const bool terminated = components->Terminate() == SystemComponent::kTerminated;
  SetNextStep(FACADE_STEP(ClearTheStore));
  if (!terminated) Delay(kRetryMs);
}

// Runs repeatedly: the first pass makes and queues the store job, later ones only look at its
// state every 10 ms. Without a DOCore the job gets a null station manager.
void JobTerminateFacade::ClearTheStore() {
  if (storeJob_ == nullptr) {
    KitDOCore* doCore = facade_.GetKitDOCore();
    storeJob_ = new JobTerminateDOCore(doCore != nullptr ? &doCore->GetProtocols().GetStationManager() : nullptr);
    // Taken before Queue, so the state can still be read after the scheduler drops its reference.
    storeJob_->AddRef();  // the scheduler holds one, this job the other
    Core::GetInstance()->GetScheduler()->Queue(storeJob_);
  }
  if (storeJob_->GetState() != Job::kCompleted) return Delay(kStoreRetryMs);
  storeJob_->Release();
  storeJob_ = nullptr;
  SetNextStep(FACADE_STEP(StopToListen));
}

void JobTerminateFacade::StopToListen() {
  if (KitDOCore* doCore = facade_.GetKitDOCore()) doCore->GetProtocols().GetProtocol().Stop();
  SetNextStep(FACADE_STEP(CompleteAllJobs));
}

void JobTerminateFacade::CompleteAllJobs() {
  Core::GetInstance()->GetScheduler()->SetFlush(true);
  // With a look every 50 ms and a 10000 ms period, about one look in 200 traces the components.
  remainingJobs_.ArmPeriodic(kRemainingJobsTraceMs);
  SetNextStep(FACADE_STEP(WaitForJobsTermination));
}

void JobTerminateFacade::WaitForJobsTermination() {
  Core* core = Core::GetInstance();
  Scheduler* scheduler = core->GetScheduler();
  DOCore* doCore = DOCore::GetInstance();
  // A faulty store never lets its jobs finish: they are dropped instead of waited for.
  if (doCore != nullptr && doCore->GetCoreState().GetSetState() == SystemComponent::kFaulty) scheduler->Clear();
  // A group drives its members' termination as its state is read: the "Core" group's
  // register takes its expiry job off the scheduler on one of these reads.
  core->GetSystemComponents()->GetState();
  // Counted after the Clear and the state read above, so jobs removed by either no longer hold up
  // this pass.
  if (scheduler->CountJobs() > 0) {
    if (remainingJobs_.Check()) core->GetSystemComponents()->Trace(kRemainingJobsTraceLevel);
    return Delay(kRetryMs);
  }
  scheduler->SetFlush(false);
  SetNextStep(FACADE_STEP(TerminateStationConnectionManager));
}

void JobTerminateFacade::TerminateStationConnectionManager() {
  // The connection manager refuses new connections since Terminate and holds nothing that
  // outlives its end points, which the DOCore's stations closed.
  SetNextStep(FACADE_STEP(DeleteDOCore));
}

// Comes after the wait for jobs, so no queued job is left to use the DOCore when it is destroyed.
void JobTerminateFacade::DeleteDOCore() {
  facade_.DeleteKitDOCore();
  SetNextStep(FACADE_STEP(CompleteTeardown));
}

void JobTerminateFacade::CompleteTeardown() {
  // With two starts counted, the first teardown goes from 2 to 1 and keeps the classes; the second
  // reaches 0 and clears them. ReleaseAll below runs in both cases.
  if (ProductFacade::EndStart()) {
    WellKnownDOHandle::ResetAll();
    DOClass::DeleteAll();
    DDLDeclarations::RestartClassIDs();
    MethodIDGenerator::Reset();
  }
  DDLDeclarations::ReleaseAll();
  Core* core = Core::GetInstance();
  // Success is set after all other work because it wakes the caller blocked in
  // ProductFacade::Terminate. The context is looked up by key, so one no longer registered is
  // simply skipped.
  if (CallContextRegister* contexts = core->GetCallContextRegister()) {
    if (CallContext* context = contexts->Find(contextKey_)) context->SetSuccess(Result(kOutcomeSuccess));
  }
  Finish();
}

#undef FACADE_STEP

}  // namespace Corvane
