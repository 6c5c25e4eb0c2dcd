/*
 * Brings the kit up in the constructor and down through a queued JobTerminateFacade, which calls
 * back into DeleteKitDOCore and EndStart. Start links the classes, acquires the network, adds the
 * component groups and builds the DOCore, in that order. The destructor terminates if nobody has,
 * then gives back the network, the log context and the Core. Two process-wide counts under one
 * lock decide which set-up and clean-up is shared between facades.
 */
#include "net/objects/facade/ProductFacade.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/Core.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/LogContext.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/discovery/LANDiscoverySettings.h"
#include "net/objects/discovery/LANSessionDiscovery.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/facade/GameDDLRegistration.h"
#include "net/objects/facade/JobTerminateFacade.h"
#include "net/objects/facade/KitDOCore.h"
#include "net/objects/facade/ProductExtensions.h"
#include "net/transport/network/Network.h"

namespace Corvane {

namespace {

// Guards the two counts below and the first start's set-up.
CriticalSection& FacadeLock() {
  // Built on first use, so it is ready even for a facade made during static initialisation.
  static CriticalSection lock;
  return lock;
}
uint32_t gFacadeCount = 0;
// Falls in EndStart during the teardown, while gFacadeCount falls in the destructor; between the
// two, a single facade leaves 0 starts and 1 facade.
uint32_t gStartCount = 0;

DOCoreDDLDeclarations& CoreDeclarations() {
  static DOCoreDDLDeclarations declarations;
  return declarations;
}

}  // namespace

// Takes ownership of the specifics. The Core is acquired before the instance check, so the
// destructor's release balances it for a rejected second facade too.
ProductFacade::ProductFacade(ProductSpecifics* specifics) : specifics_(specifics) {
  core_ = Core::Acquire();
  valid_ = true;
  if (!registration_.IsRegistered()) {
    EventLog::GetInstance().Print(kLogFatal, "%s", "Two instances of the product facade have been created");
    valid_ = false;
    return;
  }
  registration_.SetObject(this);
  Start();
}

void ProductFacade::Start() {
  {
    ScopedCS hold(FacadeLock());
    // The kit's time base is the kit clock's first reading, process-wide already.
    if (++gFacadeCount == 1) {
      InstallKitLogContext();
      TraceLog::GetInstance().SetOutputEnabled(true);
    }
    LinkAndBuildClasses();
  }
  Network::AcquireNetwork();
  // Tells the destructor that there is a network reference to give back.
  networkAcquired_ = true;
  SystemComponents* components = core_->GetSystemComponents();
  auto* doCoreGroup = new SystemComponentGroup(u"DOCore");
  auto* sessionGroup = new SystemComponentGroup(u"Session");
  components->AddComponent(doCoreGroup);
  components->AddComponent(sessionGroup);
  // Must precede CreateExtensions, which returns false when either group is missing.
  components->SetDOCoreGroup(doCoreGroup);
  components->SetSessionGroup(sessionGroup);
  doCoreGroup->Release();  // the root's references keep them
  sessionGroup->Release();
  doCore_ = std::make_unique<KitDOCore>(*core_->GetScheduler());
  specifics_->CreateExtensions(*components);
  doCore_->GetProtocols().GetProtocol().GetCallRegister().StartExpiryJob();
  {
    ScopedCS hold(core_->GetScheduler()->GetExecutionLock());
    doCoreGroup->Initialize();
    doCoreGroup->GetState();  // members follow as the group's state is read
  }
  DescribeProduct();
  StartLANDiscovery();
}

void ProductFacade::DescribeProduct() {
  if (SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance()) table->GetDescription().DescribeProduct();
}

void ProductFacade::StartLANDiscovery() {
  SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance();
  // Leaves lanDiscovery_ null, which StopLANDiscovery takes as nothing to stop.
  if (!GetLANDiscoverySettings().enabled || table == nullptr) return;
  lanDiscovery_ = std::make_unique<LANSessionDiscovery>();
  table->AddProtocol(lanDiscovery_.get(), false);
}

void ProductFacade::StopLANDiscovery() {
  if (lanDiscovery_ == nullptr) return;
  // The table was given a raw pointer, so the entry is removed before the object is destroyed.
  if (SessionDiscoveryTable* table = SessionDiscoveryTable::GetInstance()) table->RemoveProtocol(lanDiscovery_.get());
  lanDiscovery_.reset();
}

void ProductFacade::LinkAndBuildClasses() {
  // True again for the next start once EndStart has brought the count back to 0. InitAll stays
  // last because declarations have to be linked before the classes are built.
  if (++gStartCount == 1) RegisterGameDDLDeclarations();
  specifics_->LinkExtensionDeclarations();
  CoreDeclarations().Link();
  DDLDeclarations::InitAll();
}

ProductFacade::~ProductFacade() {
  // Blocks until the teardown ends. If Terminate(context) was already called, nothing is waited
  // for here.
  if (!terminating_) Terminate();
  doCore_.reset();  // a teardown that never ended still leaves no DOCore behind
  if (valid_) {
    if (networkAcquired_) Network::ReleaseNetwork();
    ScopedCS hold(FacadeLock());
    if (--gFacadeCount == 0) RemoveKitLogContext();
  }
  specifics_.reset();
  Core::ReleaseInstance();
  if (valid_) LogContextValue.Get() = 0;
  // Fetched again because the release above may have ended the Core. If it survives, this facade's
  // groups are taken out so that a later start can add its own.
  Core* core = Core::GetInstance();
  if (valid_ && core != nullptr && core->GetSystemComponents() != nullptr) {
    SystemComponents* components = core->GetSystemComponents();
    if (SystemComponentGroup* group = components->GetDOCoreGroup()) components->RemoveComponent(group);
    if (SystemComponentGroup* group = components->GetSessionGroup()) components->RemoveComponent(group);
    components->SetDOCoreGroup(nullptr);
    components->SetSessionGroup(nullptr);
    ScopedCS hold(core->GetScheduler()->GetExecutionLock());
    // The teardown terminated the root components, so a surviving Core has them initialised again.
    components->Initialize();
    components->GetState();
  }
}

// False means no teardown was queued: already terminating, a null context, no scheduler, or a
// context that could not start. terminating_ is set only after these checks, so a refused call can
// be repeated.
bool ProductFacade::Terminate(CallContext* context) {
  if (terminating_ || context == nullptr) return false;
  {
    Scheduler* scheduler = core_ != nullptr ? core_->GetScheduler() : nullptr;
    if (scheduler == nullptr) return false;
    ScopedCS hold(scheduler->GetExecutionLock());
    if (!context->StartAndRegister()) return false;
  }
  terminating_ = true;
  // With no DOCore there is nothing to tear down, so the context succeeds at once without a job.
  if (!valid_ || doCore_ == nullptr) {
    context->SetSuccess(Result(kOutcomeSuccess));
    return true;
  }
  DOCoreProtocols& protocols = doCore_->GetProtocols();
  protocols.GetConnectionManager().SetAccepting(false);
  StopLANDiscovery();
  // Both recurring jobs are stopped before the teardown is queued, as its wait for jobs goes on
  // only when none remain.
  protocols.GetBundlingPolicy().StopFlushJob();
  protocols.GetProtocol().GetCallRegister().StopExpiryJob();
  core_->GetScheduler()->Queue(new JobTerminateFacade(*this, context->GetRegisterKey()));
  return true;
}

// Waits without limit on a context of its own; false when the teardown did not start or did not
// succeed.
bool ProductFacade::Terminate() {
  auto* context = new CallContext;
  bool succeeded = false;
  if (Terminate(context)) {
    context->Wait(CallContext::kWaitForever);
    succeeded = context->GetState() == CallContext::kSucceeded;
  }
  context->Release();
  return succeeded;
}

// Called by the teardown job; GetKitDOCore gives null afterwards and the destructor's reset has
// nothing left to do.
void ProductFacade::DeleteKitDOCore() { doCore_.reset(); }

ProductFacade* ProductFacade::GetInstance() {
  InstanceControl* control = InstanceControl::GetInstance(kSlot, 0);
  return control != nullptr ? static_cast<ProductFacade*>(control->GetObject()) : nullptr;
}

uint32_t ProductFacade::GetStartCount() {
  ScopedCS hold(FacadeLock());
  return gStartCount;
}

bool ProductFacade::EndStart() {
  ScopedCS hold(FacadeLock());
  // Keeps the unsigned count from wrapping below 0, so only the call that takes it from 1 to 0
  // returns true.
  if (gStartCount == 0) return false;
  return --gStartCount == 0;
}

uint32_t ProductFacade::GetFacadeCount() {
  ScopedCS hold(FacadeLock());
  return gFacadeCount;
}

}  // namespace Corvane
