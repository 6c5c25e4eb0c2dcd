// The host's arbitration of reported melee hits: the 200 ms wait, the earlier of two
// crossing hits winning, reports against an executed attacker dropped, unresolvable reports
// forgotten after 1000 ms, and the bounded list.

#include "game/net/character/MeleeHitArbitration.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

// Feeds made-up hit reports and clock values to the arbitration list and checks which hits are
// executed, kept, cancelled or refused. Register places a report by time, and RunPass then hands
// the due ones to a callback whose result says whether the hit could be carried out. The times are
// plain numbers passed in by the test, so the limits are hit to the millisecond without waiting.
constexpr uint32_t kAda = 1, kBram = 2, kCora = 3, kDov = 4;

PendingMeleeHit Hit(uint32_t attacker, uint32_t victim, uint64_t time) {
  PendingMeleeHit hit;
  hit.attacker = attacker;
  hit.victim = victim;
  hit.time = time;
  return hit;
}

// Executes every due hit and keeps the attackers in the order executed.
struct Executor {
  std::vector<uint32_t> attackers;
  // When false, the callback records nothing and reports failure, so the hit stays listed until
  // its lifetime ends.
  bool resolvable = true;
  MeleeHitArbitration::Execute Get() {
    // Captures the executor by pointer, so it must outlive the callback, and a later change of
    // resolvable is seen.
    return [this](const PendingMeleeHit& hit) {
      if (resolvable) attackers.push_back(hit.attacker);
      return resolvable;
    };
  }
};

TEST(MeleeHitArbitrationTest, OfTwoCrossingHitsOnlyTheEarlierIsExecutedWhateverLiesBetween) {
  MeleeHitArbitration list;
  ASSERT_TRUE(list.Register(Hit(kBram, kAda, 1100)));  // arrives first, happened later
  ASSERT_TRUE(list.Register(Hit(kAda, kBram, 1000)));
  ASSERT_TRUE(list.Register(Hit(kCora, kDov, 1050)));  // between them, unrelated
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.At(0).attacker, kAda) << "kept in time order";
  Executor executor;

  // The hit from 1000 is exactly 200 ms old here and still waits; at 1201 it is 201 ms old and
  // due.
  list.RunPass(1200, executor.Get());
  EXPECT_TRUE(executor.attackers.empty()) << "a hit waits more than 200 ms";
  list.RunPass(1201, executor.Get());
  EXPECT_EQ(executor.attackers, (std::vector<uint32_t>{kAda}));
  // Three reports less Bram's from 1100 leaves two: Ada's, now marked executed, and Cora's, which
  // at 151 ms old still waits.
  ASSERT_EQ(list.Count(), 2u) << "the victim's own hit is cancelled";
  EXPECT_TRUE(list.At(0).executed);
  EXPECT_EQ(list.At(1).attacker, kCora);

  list.RunPass(1400, executor.Get());
  EXPECT_EQ(executor.attackers, (std::vector<uint32_t>{kAda, kCora})) << "an executed hit is not executed again";
}

TEST(MeleeHitArbitrationTest, AReportByAnAttackerAlreadyHitIsDropped) {
  MeleeHitArbitration list;
  Executor executor;
  list.Register(Hit(kAda, kBram, 1000));
  list.RunPass(1300, executor.Get());
  // Ada's executed hit from 1000 stays in the list, and that is what refuses Bram's later report
  // from 1250.
  EXPECT_FALSE(list.Register(Hit(kBram, kAda, 1250))) << "Bram was hit first";
  EXPECT_TRUE(list.Register(Hit(kCora, kAda, 1250))) << "another attacker still may";
  EXPECT_EQ(list.Count(), 2u);
}

TEST(MeleeHitArbitrationTest, EqualTimesGoAfterAndAnUnresolvableHitIsForgottenAfterASecond) {
  MeleeHitArbitration list;
  list.Register(Hit(kAda, kBram, 500));
  list.Register(Hit(kCora, kDov, 500));
  EXPECT_EQ(list.At(1).attacker, kCora);
  Executor executor;
  executor.resolvable = false;
  list.RunPass(1500, executor.Get());
  EXPECT_EQ(list.Count(), 2u) << "1000 ms old is not yet past its lifetime";
  list.RunPass(1501, executor.Get());
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_TRUE(executor.attackers.empty());
}

TEST(MeleeHitArbitrationTest, AFullListGivesUpItsOldestReport) {
  MeleeHitArbitration list;
  // Attackers and victims are all different, so no two reports cross and only the capacity can
  // push one out.
  for (uint32_t i = 0; i < MeleeHitArbitration::kCapacity; ++i) list.Register(Hit(100 + i, 500 + i, 1000 + i));
  ASSERT_TRUE(list.Register(Hit(kAda, kBram, 1010)));
  ASSERT_EQ(list.Count(), MeleeHitArbitration::kCapacity);
  EXPECT_EQ(list.At(0).attacker, 101u) << "the oldest went";
  // Time 1010 equals that of entry 10, so the report goes in at 11 and moves to 10 once the oldest
  // is gone.
  EXPECT_EQ(list.At(10).attacker, kAda) << "placed after the equal time";
  EXPECT_FALSE(list.Register(Hit(kCora, kDov, 1))) << "older than all: it is the one to give way";
  EXPECT_EQ(list.At(0).attacker, 101u);
}

}  // namespace
}  // namespace zyn
