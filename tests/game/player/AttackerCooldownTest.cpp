// The attacker cool-down list, the last-target record and the ring of handles.
#include "game/player/AttackerCooldown.h"
#include "game/player/StepSequence.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "tests/support/InstanceFixtures.h"

namespace attacker_cooldown_test {

using zyn::AttackerCooldownList;

// Check takes the time as an argument, so the tests pass fixed values and need no running clock.
constexpr uint32_t kNow = 1000;

// The wait is given in frames at 30 to the second and stored in whole milliseconds. An attacker
// let in at 1000 with 30 frames gets 2000 as its next time, is refused at exactly 2000 and let in
// at 2001. Ten frames then give 2001 + 333 = 2334, the fraction being cut off.
TEST(AttackerCooldownTest, TimedModeWaitsUntilThePassedTimeAndRestartsIt) {
  ::test::InstanceWorld world;
  zyn::Instance& attacker = world.Add(7);
  AttackerCooldownList list;
  EXPECT_TRUE(list.Check(&attacker, AttackerCooldownList::kModeTimed, true, 0, 30, kNow)) << "a new attacker";
  EXPECT_EQ(list.GetEntry(0).nextTimeMs, kNow + 1000);
  EXPECT_TRUE(list.LastAttacker() == attacker.handle);

  // A refused hit must not move the stored time, or an attacker that keeps trying would put off
  // its own next hit.
  EXPECT_FALSE(list.Check(&attacker, AttackerCooldownList::kModeTimed, true, 0, 30, kNow + 1000)) << "equal: not yet";
  EXPECT_EQ(list.GetEntry(0).nextTimeMs, kNow + 1000) << "the next time stays";
  EXPECT_TRUE(list.Check(&attacker, AttackerCooldownList::kModeTimed, true, 0, 10, kNow + 1001));
  EXPECT_EQ(list.GetEntry(0).nextTimeMs, kNow + 1001 + 333) << "10 frames are 333 ms";

  // The attacker is already listed with a next time of 2334, and both calls pass 1000. The mode
  // alone decides here, not the time.
  EXPECT_FALSE(list.Check(&attacker, AttackerCooldownList::kModeRefuse, true, 0, 0, kNow));
  EXPECT_TRUE(list.Check(&attacker, AttackerCooldownList::kModeAccept, true, 0, 0, kNow));
}

TEST(AttackerCooldownTest, DisallowingClearsTheAllowByteOnceAndOtherModesListAgain) {
  ::test::InstanceWorld world;
  zyn::Instance& attacker = world.Add(7);
  zyn::Instance& other = world.Add(8);
  AttackerCooldownList list;
  // The first call lets the attacker in because it is new, even in the refusing mode, and stores 1
  // as its allow byte. The later calls with false work on that byte: the first finds 1, clears it
  // and accepts, and the next finds 0 and refuses.
  ASSERT_TRUE(list.Check(&attacker, AttackerCooldownList::kModeRefuse, true, 1, 0, kNow));
  EXPECT_TRUE(list.Check(&attacker, AttackerCooldownList::kModeRefuse, false, 1, 0, kNow)) << "allow cleared";
  EXPECT_EQ(list.GetEntry(0).allow, 0);
  EXPECT_FALSE(list.Check(&attacker, AttackerCooldownList::kModeRefuse, false, 1, 0, kNow)) << "only once";

  EXPECT_TRUE(list.Check(&attacker, 3, true, 0, 0, kNow)) << "mode 3 lists the attacker a second time";
  EXPECT_TRUE(list.GetEntry(1).handle == attacker.handle);
  // Last and previous shift when a different attacker comes in. The repeated calls before this
  // were all from the same one, so it is the one that becomes previous.
  ASSERT_TRUE(list.Check(&other, 3, true, 0, 0, kNow));
  EXPECT_TRUE(list.PreviousAttacker() == attacker.handle);
  EXPECT_TRUE(list.LastAttacker() == other.handle);
}

TEST(AttackerCooldownTest, AFullListRefusesUntilAnAttackerIsGone) {
  ::test::InstanceWorld world;
  AttackerCooldownList list;
  zyn::Instance* first = nullptr;
  for (uint32_t i = 0; i < AttackerCooldownList::kEntries; ++i) {
    // Ids run upwards from 100, so they stay clear of the late attacker's 200 as long as kEntries
    // is no more than 100.
    zyn::Instance& attacker = world.Add(100 + i);
    if (first == nullptr) first = &attacker;
    ASSERT_TRUE(list.Check(&attacker, AttackerCooldownList::kModeTimed, true, 0, 1, kNow));
  }
  zyn::Instance& late = world.Add(200);
  EXPECT_FALSE(list.Check(&late, AttackerCooldownList::kModeTimed, true, 0, 1, kNow));
  // An entry keeps a handle, and freeing the slot makes that handle stale. The next newcomer may
  // then take the entry, here index 0, as the first attacker was listed first.
  zyn::FreeInstanceSlot(first->handle.slotIndex);
  EXPECT_TRUE(list.Check(&late, AttackerCooldownList::kModeTimed, true, 0, 1, kNow)) << "the gone one's entry";
  EXPECT_TRUE(list.GetEntry(0).handle == late.handle);
  // A null attacker is refused even in the mode that accepts a listed one.
  EXPECT_FALSE(list.Check(nullptr, AttackerCooldownList::kModeAccept, true, 0, 1, kNow));
}

TEST(AttackerCooldownTest, LastTargetAndHandleRing) {
  ::test::InstanceWorld world;
  zyn::Instance& a = world.Add(1);
  zyn::Instance& b = world.Add(2);
  zyn::Instance& c = world.Add(3);
  zyn::LastTarget target;
  target.Set(&a);
  target.Set(&b);
  EXPECT_TRUE(target.previous == a.handle);
  EXPECT_TRUE(target.current == b.handle);
  // The current target is gone before the next Set. It must not move to previous, and the older
  // previous, a, must not survive either, so both end unset.
  zyn::FreeInstanceSlot(b.handle.slotIndex);
  target.Set(nullptr);
  EXPECT_FALSE(target.previous.IsSet()) << "the gone target is not remembered";
  EXPECT_FALSE(target.current.IsSet());

  zyn::InstanceHandle items[2] = {};
  zyn::HandleRing ring(items, 2);
  // A null push is skipped without using up a place, so the position stays 0.
  ring.Push(nullptr);
  EXPECT_EQ(ring.Position(), 0u);
  ring.Push(&a);
  // Duplicates are kept: a fills both places, the position wraps to 0, and c replaces the older a.
  ring.Push(&a);
  ring.Push(&c);
  EXPECT_TRUE(items[0] == c.handle) << "past the capacity the oldest is overwritten";
  EXPECT_TRUE(items[1] == a.handle);
  EXPECT_EQ(ring.Position(), 1u);
}

TEST(StepSequenceTest, StartPassesOverStepsOfNoDurationAndTheEndIsDone) {
  int first = 1, second = 2, third = 3;
  const zyn::StepSequenceEntry steps[] = {{&first, 0.0f}, {&second, 0.0f}, {&third, 5.0f}};
  zyn::StepSequence sequence;
  sequence.Set(steps, 3);
  // A stale elapsed time from an earlier run. Start must reset it, or the step of 5 would count as
  // done at once.
  sequence.elapsed = 9.0f;
  sequence.Start();
  EXPECT_EQ(sequence.index, 2u);
  EXPECT_EQ(sequence.data, &third);
  EXPECT_EQ(sequence.elapsed, 0.0f);
  EXPECT_FALSE(sequence.IsStepDone());
  // Equal counts as done, so a step ends when elapsed reaches its duration, not after it has
  // passed it.
  sequence.elapsed = 5.0f;
  EXPECT_TRUE(sequence.IsStepDone()) << "its duration has run";
  sequence.Advance();
  EXPECT_EQ(sequence.data, nullptr);
  EXPECT_TRUE(sequence.IsStepDone()) << "no further step";

  const zyn::StepSequenceEntry empty[] = {{&first, 0.0f}};
  sequence.Set(empty, 1);
  sequence.Start();
  EXPECT_EQ(sequence.index, 1u) << "a sequence of no duration ends as it starts";
  // A null table with a count of 4 must be treated as having no steps, so Start may not trust the
  // count alone.
  sequence.Set(nullptr, 4);
  sequence.Start();
  EXPECT_TRUE(sequence.IsStepDone());
}

}  // namespace attacker_cooldown_test
