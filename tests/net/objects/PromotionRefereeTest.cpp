// The promotion referee's elections: one winner for every asker, the referee's own master
// winning at once, declines and removed candidates reopening, unconfirmed winners expiring.

#include <gtest/gtest.h>

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/builtin/PromotionReferee.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::ElectionAnswer;
using Corvane::PromotionReferee;

constexpr uint8_t kOldVersion = 7;

class PromotionRefereeTest : public ::testing::Test {
 protected:
  PromotionRefereeTest() {
    referee = static_cast<PromotionReferee*>(
        DuplicatedObject::CreateWithID(world.local, PromotionReferee::kClassId, 1));
    referee->Publish(0);
  }
  /// A request of station `asker` for the thing whose master was station 9.
  ElectionAnswer Ask(uint32_t asker, bool mastersReferee = false) {
    auto [priority, delay] = PromotionReferee::LocalCandidacy(mastersReferee);
    return referee->OnElectNewMaster(kThing, kFailed, kOldVersion, StationHandle(asker), priority, delay);
  }
  void Pass(uint64_t ms) { source.now += ms; }

  const DOHandle kThing = DOHandle::Make(kThingClass, 40);
  const DOHandle kFailed = StationHandle(9);
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource useSource{&source};
  uint64_t settled = (Corvane::ResetKitTime(), Corvane::GetKitTime());
  ObjectWorld world;
  Corvane::_DOC_PromotionReferee referees;
  PromotionReferee* referee = nullptr;
};

TEST_F(PromotionRefereeTest, TwoSurvivorsGetTheFirstAskerAfterItsWindowAndTheOtherOnlyOnceItConfirmed) {
  ElectionAnswer first = Ask(2);
  EXPECT_TRUE(first.elected.IsEmpty());
  EXPECT_EQ(first.retryMs, 15000u);
  Pass(1000);
  ElectionAnswer second = Ask(3);  // the same priority keeps the earlier candidate
  EXPECT_TRUE(second.elected.IsEmpty());
  EXPECT_EQ(second.retryMs, 14000u);
  EXPECT_EQ(referee->GetElections().begin()->second.candidate, StationHandle(2));

  Pass(14001);
  first = Ask(2);  // the window closed: the candidate wins
  EXPECT_EQ(first.elected, StationHandle(2));
  EXPECT_EQ(first.version, kOldVersion + 1);
  second = Ask(3);
  EXPECT_TRUE(second.elected.IsEmpty());  // not before the winner confirmed
  EXPECT_EQ(second.retryMs, PromotionReferee::kClosedRetryMs);
  referee->OnConfirmElection(kThing, kFailed);
  second = Ask(3);
  EXPECT_EQ(second.elected, StationHandle(2));
  EXPECT_EQ(second.version, kOldVersion + 1);
}

TEST_F(PromotionRefereeTest, TheRefereesMasterReplacesAnOpenCandidateAndWinsAtItsNextRequest) {
  Ask(2);
  Pass(500);
  ElectionAnswer own = Ask(1, true);
  EXPECT_TRUE(own.elected.IsEmpty());  // its window of no delay closes at its next request
  EXPECT_EQ(own.retryMs, 0u);
  Pass(1);
  own = Ask(1, true);
  EXPECT_EQ(own.elected, StationHandle(1));
  referee->OnConfirmElection(kThing, kFailed);
  EXPECT_EQ(Ask(2).elected, StationHandle(1));
}

TEST_F(PromotionRefereeTest, ADeclineOrARemovedCandidateReopensAndAnUnconfirmedWinnerExpires) {
  Ask(2, true);
  Pass(1);
  ASSERT_EQ(Ask(2, true).elected, StationHandle(2));
  referee->OnDeclinePromotion(kThing, kFailed);
  EXPECT_TRUE(referee->GetElections().empty());
  Ask(3, true);
  EXPECT_EQ(referee->GetElections().begin()->second.candidate, StationHandle(3));
  PromotionReferee::OnStationRemoved(StationHandle(3));
  EXPECT_TRUE(referee->GetElections().empty());

  // A winner that never confirms: the others wait until 5 s after the window closed.
  Ask(4, true);
  Pass(1);
  ASSERT_EQ(Ask(4, true).elected, StationHandle(4));
  Pass(PromotionReferee::kExpiryMs);
  EXPECT_TRUE(Ask(5).elected.IsEmpty());
  EXPECT_EQ(referee->GetElections().size(), 1u);
  Pass(1);
  Ask(5);  // past the expiry: the election goes after this answer
  EXPECT_TRUE(referee->GetElections().empty());
  Ask(5);
  EXPECT_EQ(referee->GetElections().begin()->second.candidate, StationHandle(5));
}

TEST_F(PromotionRefereeTest, TheNewVersionIsTheHighestAskersPlusOneAndWraps) {
  referee->OnElectNewMaster(kThing, kFailed, 255, StationHandle(2), 100, 0);
  EXPECT_EQ(referee->GetElections().begin()->second.newVersion, 0);
  referee->OnElectNewMaster(kThing, kFailed, 3, StationHandle(3), 0, 0);
  EXPECT_EQ(referee->GetElections().begin()->second.newVersion, 4);
  referee->OnElectNewMaster(kThing, kFailed, 1, StationHandle(3), 0, 0);
  EXPECT_EQ(referee->GetElections().begin()->second.newVersion, 4);
}

TEST_F(PromotionRefereeTest, TheClassPostponesUnansweredRequestsAndReturnsTheWinner) {
  auto request = [&](uint8_t priority, uint16_t delay) {
    auto* call = new Corvane::CallMethodOperation(referee, referees.GetElectNewMasterID(), StationHandle(2));
    Corvane::ByteStream& args = call->GetArguments();
    args.AppendValue(kThing.GetValue());
    args.AppendValue(kFailed.GetValue());
    args.AppendValue(kOldVersion);
    args.AppendValue(StationHandle(2).GetValue());
    args.AppendValue(priority);
    args.AppendValue(delay);
    args.Seek(0);
    return std::unique_ptr<Corvane::CallMethodOperation>(call);
  };
  auto waiting = request(0, 15000);
  referees.DispatchRMCCall(*waiting);
  EXPECT_TRUE(waiting->IsPostponed());
  EXPECT_EQ(waiting->GetPostponeDelay(), PromotionReferee::kMaxPostponeMs);
  EXPECT_EQ(waiting->GetResult(), Corvane::kOutcomeCallPostponed);

  referee->OnDeclinePromotion(kThing, kFailed);
  auto soon = request(100, 0);
  referees.DispatchRMCCall(*soon);
  EXPECT_EQ(soon->GetPostponeDelay(), PromotionReferee::kPostponeSlackMs);
  Pass(1);
  auto answered = request(100, 0);
  referees.DispatchRMCCall(*answered);
  EXPECT_FALSE(answered->IsPostponed());
  EXPECT_EQ(answered->GetResult(), Corvane::kOutcomeCallSuccess);

  // What the asker reads: the outcome first, then both values.
  Corvane::Buffer copy;
  Corvane::Buffer& response = const_cast<Corvane::Buffer&>(answered->GetResponse());
  copy.Write(response.GetData(), response.GetLength());
  Corvane::ByteStream in(&copy);
  uint32_t outcome = 0;
  ASSERT_TRUE(in.ExtractValue(outcome));
  EXPECT_EQ(outcome, Corvane::kOutcomeCallSuccess);
  uint32_t elected = 0;
  uint8_t version = 0;
  Corvane::RMCReturn returns(referees.GetElectNewMasterID());
  returns.AddReturnSlot(&elected);
  returns.AddReturnSlot(&version);
  returns.SetResponseStream(&in);
  ASSERT_TRUE(referees.ReadRMCReturn(returns));
  EXPECT_EQ(elected, StationHandle(2).GetValue());
  EXPECT_EQ(version, kOldVersion + 1);

  auto truncated = request(0, 0);
  truncated->GetArgumentBuffer().SetLength(9);
  referees.DispatchRMCCall(*truncated);
  EXPECT_EQ(truncated->GetResult(), Corvane::kOutcomeErrorInvalidParameters);
}

}  // namespace
}  // namespace objects_test
