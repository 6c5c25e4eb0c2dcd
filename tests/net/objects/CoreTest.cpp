// The DOCore: its slot and components, the core's approval of operations, its error
// report, and the job that empties the game's objects when the station leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "net/kit/core/Core.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/LogContext.h"
#include "net/objects/DOSubset.h"
#include "net/objects/DuplicatedObjectStates.h"
#include "net/objects/FetchContext.h"
#include "net/objects/MigrationContext.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/RefTemplate.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::SystemComponent;

class CoreTest : public ::testing::Test {
 protected:
  // Brings a DOCore that has already taken the slot, so every test of this fixture starts with one
  // live core.
  ObjectWorld world;
};

TEST_F(CoreTest, TheCoreStandsInItsSlotReadyWithItsComponentsAndClosesOnTermination) {
  EXPECT_EQ(Corvane::DOCore::GetInstance(), &world.core);
  EXPECT_EQ(Corvane::DOCore::GetLiveCount(), 1u);
  EXPECT_EQ(Corvane::DOStore::GetInstance(), &world.core.GetStore());
  EXPECT_EQ(Corvane::OperationRegistry::GetInstance(), &world.core.GetOperationRegistry());
  EXPECT_EQ(world.core.GetJoinProcessing().GetName(), Corvane::String(u"Join processing"));
  EXPECT_EQ(world.core.GetFaultProcessing().GetName(), Corvane::String(u"Fault processing"));
  EXPECT_EQ(world.core.GetCoreState().GetName(), Corvane::String(u"DOCore state"));
  EXPECT_EQ(world.core.GetUserDOs().GetName(), Corvane::String(u"UserDOs"));
  EXPECT_EQ(world.core.GetCoreState().GetState(), SystemComponent::kReady);
  // By default local operations count as local and no function is set, a combination that lets
  // every operation pass.
  EXPECT_TRUE(world.core.GetOperationApproval().GetLocalOrigin());
  EXPECT_EQ(world.core.GetOperationApproval().GetApprovalFunction(), nullptr);

  struct Case {
    SystemComponent::State state;
    bool closing;
  };
  // Of these four states only ready means the core is open. A faulty core counts as closing as
  // well, although nobody asked it to terminate.
  for (Case c : {Case{SystemComponent::kReady, false}, Case{SystemComponent::kTerminating, true},
                 Case{SystemComponent::kTerminated, true}, Case{SystemComponent::kFaulty, true}}) {
    world.core.GetCoreState().SetState(c.state, true);
    EXPECT_EQ(world.core.IsClosing(), c.closing) << c.state;
    // The static form has to agree with the member, since world.core is the one in the slot.
    EXPECT_EQ(Corvane::DOCore::IsCoreClosing(), c.closing) << c.state;
  }
}

TEST_F(CoreTest, TheLocalStationBecomesTheLogsStationContext) {
  Corvane::EventLog log;
  kit_test::ScopedLogRecording recording(log, Corvane::kLogInfo);
  log.GetOutputFormat()->SetStation(true);
  // Setting the local station stores the context value, but the log prints it only through the
  // context installed here.
  Corvane::InstallKitLogContext();
  world.core.SetLocalStation(StationHandle(5));
  EXPECT_EQ(Corvane::LogContextValue.Get(), StationHandle(5).GetValue());
  log.Print(Corvane::kLogInfo, "%s", "joined");
  // Removed before the first ASSERT, which would leave the test on failure and keep the context
  // installed for the tests after it.
  Corvane::RemoveKitLogContext();
  ASSERT_EQ(recording.Lines().size(), 1u);
  // The station part is the handle in hex: 3 << 22 | 5 gives c00005.
  EXPECT_EQ(recording.Lines()[0], u"(Info|S:c00005) joined");
}

// Uses no fixture, because the world's core would hold the slot and this one would stand second.
// The inner scope ends the core's life, after which the context must be back to 0.
TEST(CoreContextTest, TheInstancesCoreTakesItsStationContextWithIt) {
  {
    Corvane::DOCore core;
    core.SetLocalStation(StationHandle(6));
    EXPECT_EQ(Corvane::LogContextValue.Get(), StationHandle(6).GetValue());
  }
  EXPECT_EQ(Corvane::LogContextValue.Get(), 0u);
}

TEST_F(CoreTest, ASecondCoreLeavesTheFirstInItsSlot) {
  {
    // Counted as live but given no slot. Its destruction must not clear the slot either, since
    // another core stands there.
    Corvane::DOCore second;
    EXPECT_EQ(Corvane::DOCore::GetInstance(), &world.core);
    EXPECT_EQ(Corvane::DOCore::GetLiveCount(), 2u);
  }
  EXPECT_EQ(Corvane::DOCore::GetInstance(), &world.core);
}

// The approval takes plain function pointers, which cannot carry state, so the count is static. It
// outlives a test and has to be set to zero before use.
struct Refusals {
  static bool Refuse(Corvane::Operation&) { return false; }
  static void Count(Corvane::Operation&) { ++refused; }
  static inline int refused = 0;
};

// Records the phases it passes through, so a test can tell an operation that ran from one that was
// refused, and by whom.
struct TracingOperation final : Corvane::DOOperation {
  TracingOperation(DuplicatedObject* target, DOHandle origin) : DOOperation(Corvane::kOpRemoveFromStore + 100, target, origin) {}
  const char* GetName() const override { return "Tracing"; }
  // Packs both values into one number, the phase from bit 8 up and the flags below, so a whole
  // course can be compared as one list. This holds while the flags stay under 256.
  void Trace(uint32_t phase, uint32_t flags) override { phases.push_back(phase << 8 | flags); }
  std::vector<uint32_t> phases;
};

TEST_F(CoreTest, TheApprovalLetsLocalOperationsPassAndRefusesOthersThroughItsFunction) {
  DuplicatedObject* o = world.AddThing(1);
  Refusals::refused = 0;
  Corvane::OperationApproval& approval = world.core.GetOperationApproval();
  // The function refuses whatever it is asked about, so an operation that passes shows that it was
  // never asked.
  approval.SetApprovalFunction(&Refusals::Refuse);
  approval.SetRefusalHook(&Refusals::Count);

  struct Case {
    DOHandle origin;
    bool localOrigin;
    bool runs;
  };
  // The local-origin byte is what exempts this station. The last row repeats the second without it
  // and is refused.
  const Case cases[] = {
      {DOHandle(), true, true},          // no origin: the local station
      {world.local, true, true},     // on behalf of this station
      {StationHandle(2), true, false},   // another station: the function decides
      {world.local, false, false},   // without the local-origin byte, even this station
  };
  for (const Case& c : cases) {
    approval.SetLocalOrigin(c.localOrigin);
    TracingOperation op(o, c.origin);
    // Clears the error left by an earlier case, so the check below cannot pass on an old value.
    Corvane::SignalErrorCode(0);
    EXPECT_EQ(Corvane::ExecuteOperation(*o, op), c.runs);
    if (c.runs) {
      EXPECT_EQ(op.phases, (std::vector<uint32_t>{Corvane::Operation::kTraceBefore << 8, Corvane::Operation::kTraceAfter << 8}));
    } else {
      EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorRefusedByCore);
      EXPECT_EQ(op.GetRefusal(), Corvane::kRefusedByCore);
      // A refused operation shows neither the before nor the after phase. The core's refusal comes
      // first without flags, then the general refusal with its reason in the low byte.
      EXPECT_EQ(op.phases, (std::vector<uint32_t>{Corvane::Operation::kTraceRefusedByCore << 8,
                                                  Corvane::Operation::kTraceRefused << 8 | Corvane::kRefusedByCore}));
    }
  }
  // Two of the four cases are refused, and the hook runs once for each.
  EXPECT_EQ(Refusals::refused, 2);
  approval.SetApprovalFunction(nullptr);
  // The local-origin byte is still off from the last case and the origin is another station, yet
  // the operation passes, because without a function nobody can refuse.
  TracingOperation remote(o, StationHandle(2));
  EXPECT_TRUE(Corvane::ExecuteOperation(*o, remote));  // no function: every operation passes
}

TEST_F(CoreTest, AnErrorMakesTheCoreFaultyTracesWhatIsPendingAndItsDestructionLeavesTheObjectsAlone) {
  DispatchedCore kit;  // its register holds the calls
  world.AddStation(2);
  DuplicatedObject* migrating = world.AddThing(3);
  // The fetch and the migration are started and never answered, so both calls are still pending
  // when the error is reported. Declared after kit, the two contexts are destroyed before the
  // register that holds their calls.
  Corvane::FetchContext fetch(DOHandle::Make(kThingClass, 4), StationHandle(2), true);
  ASSERT_TRUE(fetch.StartFetch());
  Corvane::MigrationContext migration(*migrating, StationHandle(2));
  ASSERT_TRUE(migration.StartMigration());
  DuplicatedObject* o = nullptr;
  // Made on the heap so that the test can delete it at a chosen point and look at the object
  // afterwards.
  auto* faulty = new Corvane::DOCore;  // stands second: the world's core keeps the slot
  {
    // A store of its own for the objects of the faulty core.
    o = DuplicatedObject::CreateWithID(world.local, kThingClass, 9);
    // Entered in the faulty core's own selection, this is the one object its report traces; the
    // things in the world's store do not appear.
    faulty->GetStore().GetAll().Add(*o);
    // Starts just before the report and ends with the scope, so the setup and the later deletion
    // add no lines to the counts.
    kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
    faulty->ReportError();
    EXPECT_EQ(faulty->GetCoreState().GetState(), SystemComponent::kFaulty);
    EXPECT_TRUE(faulty->IsClosing());
    // The report, the object, then each pending call with what it is about.
    auto logged = [&](const std::string& part) {
      return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const std::u16string& line) {
        return std::string(line.begin(), line.end()).find(part) != std::string::npos;
      });
    };
    // Writes a handle in lower-case hex without padding, for example 0xc00002 for station 2. The
    // longest result, with its end mark, takes 11 of the 16 chars.
    auto hex = [](DOHandle handle) {
      char text[16];
      std::snprintf(text, sizeof(text), "0x%x", handle.GetValue());
      return std::string(text);
    };
    EXPECT_EQ(logged("An error has been detected in the DOCore."), 1);
    EXPECT_EQ(logged("Cached duplication set:"), 1);
    // One line for the fetch and one for the migration; the checks after it tell the two apart.
    EXPECT_EQ(logged("\tPending call "), 2);
    EXPECT_EQ(logged("fetch of " + hex(fetch.GetObject()) + " from " + hex(StationHandle(2))), 1);
    EXPECT_EQ(logged("migration of " + hex(migrating->PeekHandle()) + " to " + hex(StationHandle(2)) + ", version " +
                     std::to_string(migration.GetNewVersion())),
              1);
  }
  // Taken after the object joined the faulty core's selection. If the destructor walked its
  // selections and released the objects, the number would drop.
  uint16_t total = o->GetTotalReferences();
  delete faulty;  // its selections are forgotten, not walked
  EXPECT_EQ(o->GetTotalReferences(), total);
  o->DeleteMain();
}

TEST_F(CoreTest, TheUserDOsJobHandsOverOrDeletesMastersThenRemovesDuplicasInSteps) {
  // Supplies the kit core and its scheduler. Without them StartUserDOsTermination returns null, as
  // the last test shows.
  DispatchedCore own;
  DuplicatedObject* station = world.AddStation(2);
  // Object 1 is a master and object 5 a duplica of station 2, one for each kind of work the job
  // does.
  world.AddThing(1);
  DuplicatedObject* duplica = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 5), Corvane::MasterStationRef(station->PeekHandle(), 1));
  {
    Corvane::AddToStoreOperation arrive(duplica, station->PeekHandle(), false);
    ASSERT_TRUE(Corvane::ExecuteOperation(*duplica, arrive));
  }
  // An hour, far longer than the test runs, so the job has to end by finishing its work and not by
  // timing out.
  world.core.GetUserDOs().SetTerminationTimeout(3600 * 1000);

  Corvane::Job* job = world.core.StartUserDOsTermination();
  ASSERT_NE(job, nullptr);
  // A single dispatch, so that the state after the first step can be seen before the job goes on.
  own.GetScheduler().Dispatch(0, 0);
  // The first step met a master: it was handed over or deleted, and the job waits.
  EXPECT_EQ(world.store.Find(DOHandle::Make(kThingClass, 1)), nullptr);
  // Masters go first: the duplica is still in the store while the job waits.
  EXPECT_NE(world.store.Find(duplica->PeekHandle()), nullptr);
  EXPECT_EQ(job->GetState(), Corvane::Job::kDelayed);
  EXPECT_EQ(world.core.GetUserDOs().GetState(), SystemComponent::kTerminating);

  ASSERT_TRUE(own.RunUntilCompleted(job));
  // The duplica went in a later step, and only then does the component become terminated.
  EXPECT_EQ(world.store.Find(DOHandle::Make(kThingClass, 5)), nullptr);
  EXPECT_EQ(world.core.GetUserDOs().GetState(), SystemComponent::kTerminated);
  EXPECT_NE(world.store.Find(station->PeekHandle()), nullptr);  // the kit's own objects stay
  // The test holds a reference to the job, which keeps it readable after completion and must be
  // given back.
  job->Release();
}

TEST_F(CoreTest, WithoutAKitCoreNoJobIsStarted) {
  // The kit's Core and the DOCore are separate: world.core exists here, but there is no kit core
  // to run a job.
  ASSERT_EQ(Corvane::Core::GetInstance(), nullptr);
  EXPECT_EQ(world.core.StartUserDOsTermination(), nullptr);
}

}  // namespace
}  // namespace objects_test
