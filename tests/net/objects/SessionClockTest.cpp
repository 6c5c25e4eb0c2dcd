// The session clock: a duplica's smoothed estimate of its master's time from pulse
// answers, the master's answers, the pulse rhythm and the creation at session start.

#include <gtest/gtest.h>

#include <cmath>

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/session/SessionClockExtension.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::SessionClock;
using Corvane::Time;

// Tests SessionClock under a time source moved by hand, so each duration comes from source.now and
// not from real time. ArrivedClock gives a duplica mastered by station 2, MasterClock one mastered
// here; both use id 1 of the clock class. A duplica learns the time from responses, which Respond
// builds relative to the current kit time, while requests and answers sent out are read back from
// the world's outbox as ONEWAY records. Member order matters: the manual source must be in force
// before kit time is reset and before the scheduler and world are built.
class SessionClockTest : public ::testing::Test {
 protected:
  /// The clock mastered by station 2, arrived here.
  SessionClock* ArrivedClock() {
    world.AddStation(2);
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(SessionClock::kClassId, 1),
                                                        Corvane::MasterStationRef(StationHandle(2), 2));
    Corvane::AddToStoreOperation arrive(d, StationHandle(2), false);
    Corvane::ExecuteOperation(*d, arrive);
    return static_cast<SessionClock*>(d);
  }
  SessionClock* MasterClock() {
    auto* clock = static_cast<SessionClock*>(DuplicatedObject::CreateWithID(world.local, SessionClock::kClassId, 1));
    // Set before publishing, so the clock already counts from 0 when it becomes the session's
    // clock.
    clock->StartAtZero();
    EXPECT_TRUE(clock->Publish(0));
    return clock;
  }
  Time Now() { return Corvane::GetKitTimeNow(); }
  /// A response to a request sent `roundTrip` ms ago, received `localDelay` ms ago.
  void Respond(SessionClock& clock, uint64_t masterTime, int32_t roundTrip, int32_t localDelay, int32_t masterDelay) {
    // Read once, so that both times below are measured from the same instant.
    const Time now = Now();
    // The argument order differs from this helper's: master delay third, time of receipt last.
    // With a round trip of 40 and a local delay of 2, the request left at now - 40 and the answer
    // came at now - 2.
    clock.ProcessSyncResponse(Time{now.value - roundTrip}, Time{masterTime}, masterDelay, Time{now.value - localDelay});
  }

  kit_test::ManualTimeSource source;
  // Declared after the source it points to, so it is also undone before that source is destroyed.
  Corvane::ScopedKitTimeSource useSource{&source};
  // Kit time from 1 again: the offset is a float, exact only while the times are small, and
  // earlier tests may have run the clock far ahead.
  uint64_t settled = (Corvane::ResetKitTime(), Corvane::GetKitTime());
  DispatchedCore kit;
  ObjectWorld world;
  Corvane::_DOC_SessionClock clocks;
};

TEST_F(SessionClockTest, WithoutAClockTheSessionTimeIsZeroAndADuplicaReadsOneBeforeAnyResponse) {
  EXPECT_EQ(SessionClock::GetTime(), Time{0});
  SessionClock* clock = ArrivedClock();
  EXPECT_EQ(SessionClock::GetCurrent(), clock);
  EXPECT_EQ(clock->GetClockTime(), Time{1});
  EXPECT_EQ(SessionClock::GetTime(), Time{1});
  // Half a second passes and the reading stays 1: without a response there is no offset, and the
  // clock does not run.
  source.now += 500;
  EXPECT_EQ(clock->GetClockTime(), Time{1});
  EXPECT_FALSE(clock->IsSynchronised());
}

TEST_F(SessionClockTest, TheFirstResponseSetsTheOffsetFromTheRoundTripLessBothDelays) {
  struct Case {
    int32_t roundTrip, localDelay, masterDelay;
    int64_t oneWay;
  };
  // 2 + (40 - 2 - 6) / 2 = 18; delays beyond the round trip give a negative one way: 0.
  for (const Case& c : {Case{40, 2, 6, 18}, Case{10, 4, 30, 0}, Case{41, 0, 0, 20}}) {
    // A new clock for each row, because only a first response sets the offset outright. For the
    // second row, 4 + (10 - 4 - 30) / 2 is -8, taken as 0; for the third, 41 / 2 is cut to 20.
    SessionClock* clock = ArrivedClock();
    // Kit time begins near 1 and Time is unsigned, so subtracting a round trip of 40 without this
    // step would wrap around.
    source.now += 1000;
    Respond(*clock, 50000, c.roundTrip, c.localDelay, c.masterDelay);
    EXPECT_EQ(clock->GetClockTime(), Time{static_cast<uint64_t>(50000 + c.oneWay)}) << c.roundTrip;
    source.now += 7;
    EXPECT_EQ(clock->GetClockTime(), Time{static_cast<uint64_t>(50007 + c.oneWay)});  // runs with kit time
    EXPECT_EQ(clock->GetResponses(), 1u);
    // Takes the clock away so that the next row can bring in another under the same handle.
    clock->DeleteMain();
  }
}

TEST_F(SessionClockTest, LaterResponsesMoveTheOffsetByOneTenthAndTheTenthSynchronises) {
  SessionClock* clock = ArrivedClock();
  // With no delays the sample is simply master time less kit time, here 1000, and being the first
  // it is taken whole.
  Respond(*clock, Now().value + 1000, 0, 0, 0);
  EXPECT_EQ(clock->GetOffset(), 1000);
  Respond(*clock, Now().value + 2000, 0, 0, 0);  // 0.9 * 1000 + 0.1 * 2000
  EXPECT_EQ(clock->GetOffset(), 1100);
  // Compared with a tolerance because 1.1 has no exact binary form.
  EXPECT_NEAR(clock->GetSampleWeight(), 1.1f, 1e-6f);
  Respond(*clock, Now().value - 100, 0, 0, 0);  // 0.9 * 1100 - 10
  EXPECT_EQ(clock->GetOffset(), 980);
  // Six responses, from 3 to 8, bring the count to nine. Each sample equals the current offset of
  // 980, so the smoothing leaves it unchanged.
  for (int i = 3; i < 9; ++i) Respond(*clock, Now().value + 980, 0, 0, 0);
  EXPECT_EQ(clock->GetResponses(), 9u);
  EXPECT_FALSE(clock->IsSynchronised());
  Respond(*clock, Now().value + 980, 0, 0, 0);
  EXPECT_TRUE(clock->IsSynchronised());
}

TEST_F(SessionClockTest, PulsesGoToTheMasterTwentyMillisecondsApartUntilTenResponsesThenEveryTwoSeconds) {
  SessionClock* clock = ArrivedClock();
  SessionClock::JobSendPulse pulse;
  // The job is run by hand rather than through the scheduler, which keeps the number of pulses
  // exact. Its delay is read after each run, because running it chooses the time to the next.
  pulse.Execute();
  auto sent = world.outbox.Sent("ONEWAY");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].station, StationHandle(2));
  EXPECT_EQ(sent[0].extra, clocks.GetSyncRequestID());
  EXPECT_EQ(world.outbox.oneWayFlags[0], 0x41Cu);
  Corvane::Buffer expected;
  Corvane::ByteStream(&expected).AppendValue(clock->GetLastPulseTime().value);
  // A request carries one value, the 8 bytes of the pulse time; it is compared with the time the
  // clock remembers for its last pulse.
  EXPECT_EQ(sent[0].bytes, std::vector<unsigned char>(expected.GetData(), expected.GetData() + 8));
  EXPECT_EQ(pulse.GetDelay(), SessionClock::kFastPulsePeriodMs);
  for (int i = 0; i < 10; ++i) Respond(*clock, 9000, 0, 0, 0);
  pulse.Execute();
  EXPECT_EQ(pulse.GetDelay(), SessionClock::kPulsePeriodMs);
  EXPECT_EQ(world.outbox.Sent("ONEWAY").size(), 2u);
}

TEST_F(SessionClockTest, TheMasterAnswersRequestsWithItsTimeAndDelayAndIgnoresResponses) {
  SessionClock* clock = MasterClock();
  EXPECT_TRUE(clock->IsSynchronised());
  source.now += 300;
  // The time of receipt lies 6 ms before the answer is made. The answer must report that wait as
  // its delay, so that the duplica can take it off the round trip.
  const Time received = Now();
  source.now += 6;
  // 777 is the sender's own time and comes back unchanged; the master does not compare it with its
  // clock.
  clock->ProcessSyncRequest(Time{777}, received, StationHandle(2));
  auto sent = world.outbox.Sent("ONEWAY");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].station, StationHandle(2));
  EXPECT_EQ(sent[0].extra, clocks.GetSyncResponseID());
  EXPECT_EQ(world.outbox.oneWayFlags[0], 0x1Cu);
  Corvane::Buffer answer;
  answer.Write(sent[0].bytes.data(), static_cast<uint32_t>(sent[0].bytes.size()));
  Corvane::ByteStream in(&answer);
  uint64_t requestTime = 0, masterTime = 0;
  int32_t delay = 0;
  // The wire order is request time, master time, then delay: two 64-bit values and a 32-bit one.
  ASSERT_TRUE(in.ExtractValue(requestTime) && in.ExtractValue(masterTime) && in.ExtractValue(delay));
  EXPECT_EQ(requestTime, 777u);
  EXPECT_EQ(masterTime, 306u);  // started at 0, 306 ms ago
  EXPECT_EQ(delay, 6);

  // A response must leave a master's offset and count alone, or a stray one would shift the
  // session's time.
  const int32_t offset = clock->GetOffset();
  Respond(*clock, 99999, 0, 0, 0);
  EXPECT_EQ(clock->GetOffset(), offset);
  EXPECT_EQ(clock->GetResponses(), 0u);
}

TEST_F(SessionClockTest, ADuplicaIgnoresRequestsAndTheClassRunsTheThreeMethods) {
  SessionClock* clock = ArrivedClock();
  clock->ProcessSyncRequest(Time{1}, Now(), StationHandle(2));
  EXPECT_TRUE(world.outbox.Sent("ONEWAY").empty());

  const Time now = Now();
  Corvane::CallMethodOperation response(clock, clocks.GetSyncResponseID(), StationHandle(2));
  response.SetReceived(now);
  // The request time equals the time of receipt and the delay is 0, so the one way is 0 and the
  // clock reads exactly the master time of 4000.
  response.GetArguments().AppendValue<uint64_t>(now.value);
  response.GetArguments().AppendValue<uint64_t>(4000);
  response.GetArguments().AppendValue<int32_t>(0);
  // The appended arguments are read from the start, so the stream is rewound before dispatch.
  response.GetArguments().Seek(0);
  clocks.DispatchRMCCall(response);
  EXPECT_EQ(response.GetResult(), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(clock->GetClockTime(), Time{4000});

  Corvane::CallMethodOperation adjust(clock, clocks.GetAdjustTimeID(), StationHandle(2));
  // The adjustment is signed and is added to the clock: 4000 - 500 gives 3500.
  adjust.GetArguments().AppendValue<int64_t>(-500);
  adjust.GetArguments().Seek(0);
  clocks.DispatchRMCCall(adjust);
  EXPECT_EQ(clock->GetClockTime(), Time{3500});

  Corvane::CallMethodOperation shortArguments(clock, clocks.GetSyncResponseID(), StationHandle(2));
  // Only the first of the three values is present. The call is refused as a whole, so the response
  // count below is still 1.
  shortArguments.GetArguments().AppendValue<uint64_t>(now.value);
  shortArguments.GetArguments().Seek(0);
  clocks.DispatchRMCCall(shortArguments);
  EXPECT_EQ(shortArguments.GetResult(), Corvane::kOutcomeErrorInvalidParameters);
  EXPECT_EQ(clock->GetResponses(), 1u);
}

TEST_F(SessionClockTest, ArrivalStartsThePulsesAndRemovalOrTakingOverStopsThem) {
  SessionClock* clock = ArrivedClock();
  ASSERT_TRUE(clock->IsPulsing());
  // Kit time stands still here, so the scheduler is not dispatched: the job's place is read.
  EXPECT_EQ(kit.GetScheduler().CountJobs(), kit.ownJobs + 1);
  // The local station becomes master, so there is no longer anyone to send pulses to and the job
  // must leave the scheduler.
  Corvane::ChangeMasterStationOperation takeOver(clock, StationHandle(2), StationHandle(2),
                                                 Corvane::MasterStationRef(world.local, 3), {}, 0);
  Corvane::ExecuteOperation(*clock, takeOver);
  EXPECT_TRUE(clock->IsSynchronised());  // keeps its offset, needs no answers
  EXPECT_FALSE(clock->IsPulsing());
  EXPECT_EQ(kit.GetScheduler().CountJobs(), kit.ownJobs);

  SessionClock* other = ArrivedClock();
  ASSERT_TRUE(other->IsPulsing());
  Corvane::RemoveFromStoreOperation remove(other, true, false);
  Corvane::ExecuteOperation(*other, remove);
  EXPECT_FALSE(other->IsPulsing());
  EXPECT_EQ(kit.GetScheduler().CountJobs(), kit.ownJobs);
}

TEST_F(SessionClockTest, ANewSessionsClockStartsAtZeroAndNeedsItsClass) {
  // Registered entries stay listed until the world resets them: not on the stack.
  static Corvane::WellKnownDOHandle entry;
  entry.Register(SessionClock::kClassId);
  ASSERT_TRUE(SessionClock::CreateForNewSession(entry));
  SessionClock* clock = SessionClock::GetCurrent();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->IsADuplicationMaster());
  EXPECT_EQ(clock->GetClockTime(), Time{1});  // 0 reads as 1
  source.now += 25;
  // 25 and not 26: reading 1 at time 0 replaces the value only and does not move the clock
  // forward.
  EXPECT_EQ(SessionClock::GetTime(), Time{25});

  static Corvane::WellKnownDOHandle unknown;
  // No class is registered under this id, so the clock cannot be created and the call fails with
  // an error code.
  unknown.Register(kThingClass + 1);
  EXPECT_FALSE(SessionClock::CreateForNewSession(unknown));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNotCreatedThroughClass);
}

TEST_F(SessionClockTest, TheExtensionIsReadyOnlyOnceTheLocalClockIsSynchronised) {
  auto* extension = new Corvane::SessionClockExtension;
  EXPECT_EQ(std::u16string(extension->GetTypeName()), u"SessionClockExtension");
  EXPECT_FALSE(extension->IsReady());
  // Repeated after each change below, so that every check of readiness follows an Initialize that
  // saw the current clock.
  extension->Initialize();
  EXPECT_FALSE(extension->IsReady());  // no clock
  SessionClock* clock = ArrivedClock();
  extension->Initialize();
  EXPECT_FALSE(extension->IsReady());  // not synchronised
  // The master time given does not matter here; it is the number of responses that synchronises
  // the clock.
  for (uint32_t i = 0; i < SessionClock::kSynchronisationThreshold; ++i) Respond(*clock, 1000, 0, 0, 0);
  extension->Initialize();
  EXPECT_TRUE(extension->IsReady());
  // Ended before the creator's reference is given up, after which the pointer must not be used.
  extension->Terminate();
  extension->Release();
}

}  // namespace
}  // namespace objects_test
