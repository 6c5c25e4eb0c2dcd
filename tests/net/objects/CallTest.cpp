// Received remote calls: the role checks of the first run, the outcomes of refusals, the
// response that carries the outcome first, and a postponed call answered exactly once.
// An operation kept for later runs once from its job.

#include <gtest/gtest.h>

#include "net/kit/errors/ResultCodes.h"
#include "net/objects/JobExecuteDelayedOperation.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

constexpr uint32_t kCallClass = 21;
constexpr uint16_t kAnswerMethod = 7;
constexpr uint32_t kAnswer = 42;
constexpr uint32_t kPostponeMs = 1;

/// A class whose method answers 42, after postponing itself `postpones` times.
class CallClass : public TestClass {
 public:
  CallClass() : TestClass(kCallClass, u"Caller") {}
  void DispatchRMCCall(Corvane::CallMethodOperation& call) override {
    if (call.GetMethodID() != kAnswerMethod) return TestClass::DispatchRMCCall(call);
    ++runs;
    if (call.GetRunCount() <= postpones) return call.Postpone(kPostponeMs);
    uint32_t argument = 0;
    call.GetArguments().ExtractValue(argument);
    call.GetResponseStream().AppendValue<uint32_t>(kAnswer + argument);
  }
  uint32_t postpones = 0;
  int runs = 0;
};

std::vector<unsigned char> Words(std::initializer_list<uint32_t> words) {
  std::vector<unsigned char> bytes;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(w >> (8 * i)));
  }
  return bytes;
}

class CallTest : public ::testing::Test {
 protected:
  Corvane::CallMethodOperation* Call(DuplicatedObject* target, uint16_t callId, uint32_t flags, uint32_t argument = 0,
                                     uint16_t method = kAnswerMethod) {
    auto* call = new Corvane::CallMethodOperation(target, method, StationHandle(2), callId, flags);
    call->GetArguments().AppendValue<uint32_t>(argument);
    call->GetArguments().Seek(0);
    return call;
  }
  std::vector<SentMessage> Responses() {
    std::vector<SentMessage> responses;
    for (const SentMessage& m : world.outbox.sent) {
      if (m.kind == "RESPONSE") responses.push_back(m);
    }
    return responses;
  }

  DispatchedCore kit;
  ObjectWorld world;
  CallClass callClass;
};

TEST_F(CallTest, EachRefusalAnswersItsOutcomeAndASuccessCarriesTheReturnValues) {
  world.AddStation(2);
  DuplicatedObject* master = DuplicatedObject::CreateWithID(world.local, kCallClass, 1);
  master->Publish(0);
  DuplicatedObject* migrating = DuplicatedObject::CreateWithID(world.local, kCallClass, 2);
  migrating->Publish(0);
  migrating->SetMigrationInProgress(true);
  DuplicatedObject* duplica = DuplicatedObject::MakeDuplica(DOHandle::Make(kCallClass, 3), Corvane::MasterStationRef(StationHandle(2), 2));
  Corvane::AddToStoreOperation arrive(duplica, StationHandle(2), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*duplica, arrive));

  using Op = Corvane::CallMethodOperation;
  struct Case {
    const char* what;
    DuplicatedObject* target;
    uint32_t flags;
    uint16_t method;
    std::vector<unsigned char> response;
  };
  const Case cases[] = {
      {"no object", nullptr, 0, kAnswerMethod, Words({Corvane::kOutcomeErrorObjectNotFound})},
      {"master only, on a duplica", duplica, Op::kFlagMasterOnly, kAnswerMethod, Words({Corvane::kOutcomeErrorInvalidRole})},
      {"authority, on a duplica", duplica, Op::kFlagNeedsAuthority, kAnswerMethod, Words({Corvane::kOutcomeErrorNoAuthority})},
      {"authority, migrating", migrating, Op::kFlagNeedsAuthority, kAnswerMethod, Words({Corvane::kOutcomeErrorNoAuthority})},
      {"unknown method", master, 0, 99, Words({Corvane::kOutcomeErrorRMCDispatchFailed})},
      {"answered", master, Op::kFlagMasterOnly | Op::kFlagNeedsAuthority, kAnswerMethod,
       Words({Corvane::kOutcomeCallSuccess, kAnswer + 5})},
      {"answered on a duplica", duplica, 0, kAnswerMethod, Words({Corvane::kOutcomeCallSuccess, kAnswer + 5})},
  };
  uint16_t callId = 1;
  for (const Case& c : cases) {
    world.outbox.sent.clear();
    Op::RunReceived(Call(c.target, callId, c.flags, 5, c.method));
    auto responses = Responses();
    ASSERT_EQ(responses.size(), 1u) << c.what;
    EXPECT_EQ(responses[0].extra, callId) << c.what;
    EXPECT_EQ(responses[0].station, StationHandle(2)) << c.what;
    EXPECT_EQ(responses[0].bytes, c.response) << c.what;
    ++callId;
  }

  // Refused by the core: access denied, and the method never ran.
  world.outbox.sent.clear();
  world.core.GetOperationApproval().SetApprovalFunction([](Corvane::Operation&) { return false; });
  int runs = callClass.runs;
  Op::RunReceived(Call(master, 50, 0));
  world.core.GetOperationApproval().SetApprovalFunction(nullptr);
  ASSERT_EQ(Responses().size(), 1u);
  EXPECT_EQ(Responses()[0].bytes, Words({Corvane::kOutcomeErrorAccessDenied}));
  EXPECT_EQ(callClass.runs, runs);

  // A one-way call is run and answered to nobody.
  world.outbox.sent.clear();
  Op::RunReceived(Call(master, 51, Op::kFlagNoResponse));
  EXPECT_TRUE(Responses().empty());
  EXPECT_EQ(callClass.runs, runs + 1);
}

TEST_F(CallTest, APostponedCallIsAnsweredOnceWhenItsMethodStopsPostponingAndSkipsTheRoleChecksLater) {
  world.AddStation(2);
  DuplicatedObject* master = DuplicatedObject::CreateWithID(world.local, kCallClass, 1);
  master->Publish(0);
  callClass.postpones = 3;
  Corvane::CallMethodOperation::RunReceived(Call(master, 9, Corvane::CallMethodOperation::kFlagNeedsAuthority, 1));
  EXPECT_TRUE(Responses().empty());
  EXPECT_EQ(kit.GetScheduler().CountJobs(), kit.ownJobs + 1);
  // A migration begun meanwhile no longer stops it: the checks belong to the first run.
  master->SetMigrationInProgress(true);
  ASSERT_TRUE(kit.RunUntilIdle());
  master->SetMigrationInProgress(false);
  EXPECT_EQ(callClass.runs, 4);
  auto responses = Responses();
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].bytes, Words({Corvane::kOutcomeCallSuccess, kAnswer + 1}));
}

TEST_F(CallTest, AKeptOperationRunsOnceFromItsJobAndOneNeverRunIsDeletedWithIt) {
  DuplicatedObject* station = world.AddStation(2);
  DuplicatedObject* object = world.AddThing(1);
  auto* job = new Corvane::JobExecuteDelayedOperation(new Corvane::ChangeDupSetOperation(object, station->PeekHandle(), true, 0, false));
  job->AddRef();
  kit.GetScheduler().Queue(job);
  kit.GetScheduler().Dispatch(0, 0);
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_TRUE(object->GetDuplicationSet().Contains(station->PeekHandle()));
  ASSERT_EQ(world.outbox.sent.size(), 1u);
  EXPECT_EQ(world.outbox.sent[0].kind, "CREATE");
  job->Execute();  // nothing is left to run
  EXPECT_EQ(world.outbox.sent.size(), 1u);
  job->Release();

  struct Hooked final : Corvane::DOOperation {
    Hooked(DuplicatedObject* target, uint32_t* seen) : DOOperation(200, target), seen(seen) {}
    const char* GetName() const override { return "Hooked"; }
    void Hook(uint32_t argument) override { *seen = argument; }
    uint32_t* seen;
  };
  uint32_t seen = 0;
  auto* kept = new Corvane::JobExecuteDelayedOperation(new Hooked(object, &seen));
  kept->ForwardHook(77);
  EXPECT_EQ(seen, 77u);
  kept->Release();  // never run: the operation goes with the job
}

}  // namespace
}  // namespace objects_test
