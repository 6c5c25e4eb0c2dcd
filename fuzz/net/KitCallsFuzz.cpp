// Remote calls with any arguments on the kit's own objects of a hosted session: the
// session, the promotion referee, the session clock, the local station and an ID
// generator, each call run as the operation a received RMC_CALL becomes, from any of four
// stations, then the jobs it queued. No crash, no hang, no read beyond the arguments.
//
// Input: calls one after another, each {object byte, method byte, caller byte, length
// byte, that many argument bytes}; the object byte picks one of the five objects, the
// method byte one of the first 48 method ids.

#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/session/SessionClockExtension.h"
#include "net/objects/session/SessionControl.h"

namespace {

constexpr size_t kCallHeader = 4;
constexpr uint32_t kMethodIds = 48;
constexpr uint32_t kCallers = 4;
constexpr int kJobPasses = 64;
enum Target : uint32_t { kSession, kReferee, kClock, kLocalStation, kGenerator, kTargets };

/// The log is quiet and the kit runs on this thread alone.
void Configure() {
  static bool configured = [] {
    fuzz_net::DiscardEventLog();
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    Corvane::SetThreadedMode(false);
    return true;
  }();
  (void)configured;
}

/// The kit's classes, built afresh for each input as a kit start builds them.
void BuildClasses() {
  static Corvane::DOCoreDDLDeclarations declarations;
  Corvane::SessionClockExtDDLDeclarations::Get().Link();
  declarations.Link();
  Corvane::DDLDeclarations::InitAll();
}

void DeleteClasses() {
  Corvane::DOClass::DeleteAll();
  Corvane::DDLDeclarations::ResetAll();
  Corvane::WellKnownDOHandle::ResetAll();
}

Corvane::DuplicatedObject* FindTarget(uint32_t target) {
  switch (target) {
    case kSession: return Corvane::DOCore::FindObject(Corvane::DOCoreDDLDeclarations::SessionEntry().GetHandle());
    case kReferee: return Corvane::DOCore::FindObject(Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry().GetHandle());
    case kClock: return Corvane::SessionClock::GetCurrent();
    case kLocalStation: return Corvane::Station::GetLocalStation();
    default:
      for (Corvane::DuplicatedObject* object : Corvane::DOCore::GetInstance()->GetStore().GetAll()) {
        if (object->PeekHandle().GetClassId() == Corvane::DOClass::kIDGeneratorClassId) return object;
      }
      return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Configure();
  Corvane::Core* kit = Corvane::Core::Acquire();
  Corvane::Scheduler& scheduler = *kit->GetScheduler();
  const uint32_t ownJobs = scheduler.CountJobs();
  BuildClasses();
  auto core = std::make_unique<Corvane::DOCore>();
  auto protocols = std::make_unique<Corvane::DOCoreProtocols>(scheduler);
  auto* clocks = new Corvane::SessionClockExtension;  // makes the session's clock
  Corvane::SessionControl::CreateSession(u"fuzz", false);
  for (size_t at = 0; at + kCallHeader <= size;) {
    const uint32_t target = data[at] % kTargets;
    const auto method = static_cast<uint16_t>(1 + data[at + 1] % kMethodIds);
    const Corvane::DOHandle caller = Corvane::DOHandle::Make(Corvane::Station::kClassId, 1 + data[at + 2] % kCallers);
    const size_t length = std::min<size_t>(data[at + 3], size - at - kCallHeader);
    at += kCallHeader;
    if (Corvane::DuplicatedObject* object = FindTarget(target)) {
      Corvane::CallMethodOperation call(object, method, caller);
      call.GetArguments().Append(data + at, static_cast<uint32_t>(length));
      call.GetArguments().Seek(0);
      Corvane::ExecuteOperation(*object, call);
    }
    at += length;
  }
  // What the calls queued runs before the protocols go, as the kit's teardown waits for it.
  for (int pass = 0; pass < kJobPasses && scheduler.CountJobs() > ownJobs; ++pass) scheduler.Dispatch(0, 0);
  std::vector<Corvane::DuplicatedObject*> left;
  for (Corvane::DuplicatedObject* object : core->GetStore().GetAll()) left.push_back(object);
  for (Corvane::DuplicatedObject* object : left) object->DeleteMain();
  for (int pass = 0; pass < kJobPasses && scheduler.CountJobs() > ownJobs; ++pass) scheduler.Dispatch(0, 0);
  clocks->Release();
  protocols.reset();
  core.reset();
  DeleteClasses();
  Corvane::Core::ReleaseInstance();  // jobs still delayed go with the scheduler, unrun
  return 0;
}
