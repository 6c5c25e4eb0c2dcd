#include "net/transport/election/ElectionTable.h"

#include <gtest/gtest.h>

#include "net/kit/time/KitClock.h"
#include "tests/net/kit/ManualTimeSource.h"

namespace {

using Corvane::ElectionTable;

class ElectionTableTest : public ::testing::Test {
 protected:
  // The answer, with the wait hint and byte it gave.
  struct Answer {
    uint32_t candidate;
    uint32_t wait;
    uint8_t byte;
  };
  Answer Elect(uint32_t candidate, uint8_t priority, uint8_t byteValue = 0, uint32_t first = 7, uint32_t second = 9) {
    Answer a{0, 0xFFFFFFFFu, 0xEE};
    a.candidate = table_.Elect(first, second, byteValue, candidate, 500, priority, a.wait, a.byte);
    return a;
  }

  kit_test::ManualTimeSource source_;
  Corvane::ScopedKitTimeSource use_{&source_};
  ElectionTable table_;
};

TEST_F(ElectionTableTest, AClosingPriorityIsAnsweredWithItsOwnCandidateAtOnce) {
  const Answer a = Elect(0x400001, ElectionTable::kClosingPriority, 4);
  EXPECT_EQ(a.candidate, 0x400001u);
  EXPECT_EQ(a.byte, 5);  // the byte given, plus one
}

TEST_F(ElectionTableTest, TheStrongestCandidateOfTheWindowWinsForEveryone) {
  Answer a = Elect(11, 3, 1);
  EXPECT_EQ(a.candidate, 0u);
  EXPECT_EQ(a.wait, 500u);
  source_.now += 100;
  a = Elect(22, 9, 6);  // stronger: takes over, the window starts again
  EXPECT_EQ(a.candidate, 0u);
  EXPECT_EQ(a.wait, 500u);
  source_.now += 100;
  a = Elect(33, 9);  // as strong: the earlier stays
  EXPECT_EQ(a.wait, 400u);
  EXPECT_EQ(table_.Find(7, 9)->candidate, 22u);
  source_.now += 401;  // past the deadline
  a = Elect(22, 1);
  EXPECT_EQ(a.candidate, 22u);
  EXPECT_EQ(a.byte, 7);  // the largest byte given
  a = Elect(11, 1);  // another candidate after the window
  EXPECT_EQ(a.candidate, 0u);
  EXPECT_EQ(a.wait, ElectionTable::kClosedWaitMs);
  table_.Confirm(7, 9);
  EXPECT_EQ(Elect(11, 1).candidate, 22u);  // confirmed: everyone learns the winner
}

TEST_F(ElectionTableTest, RecordsExpireDeclineAndLeaveWithTheirCandidate) {
  Elect(5, ElectionTable::kClosingPriority, 0, 1, 1);
  Elect(5, 2, 0, 1, 2);
  Elect(6, 2, 0, 2, 2);
  EXPECT_EQ(table_.GetCount(), 3u);
  table_.RemoveCandidate(5);
  EXPECT_EQ(table_.GetCount(), 1u);
  table_.Decline(2, 2);
  EXPECT_EQ(table_.GetCount(), 0u);

  Elect(8, ElectionTable::kClosingPriority, 0, 3, 3);  // closed now: expires 5000 ms on
  source_.now += 5000;
  Elect(9, ElectionTable::kClosingPriority, 0, 4, 4);
  EXPECT_NE(table_.Find(3, 3), nullptr);
  source_.now += 1;
  Elect(9, ElectionTable::kClosingPriority, 0, 4, 4);  // any key's request sweeps
  EXPECT_EQ(table_.Find(3, 3), nullptr);
  table_.Clear();
  EXPECT_EQ(table_.GetCount(), 0u);
}

}  // namespace
