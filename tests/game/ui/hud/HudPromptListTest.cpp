// The action prompt list: sixteen at most, a copy of each label, removal by id with the last
// prompt moving into the gap, and the highest priority chosen first of equals.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/hud/HudPromptList.h"

namespace zyn {
namespace {

// Exercises the prompt list through appends, removals and lookups, checking that ids, labels and
// the shown index stay matched as entries move. Prompts are named by id but reached by index, and
// a removal can change an index, so the tests look indices up again after each one. One filter
// value serves every prompt.
constexpr EventId kFilter = 0x51;

TEST(HudPromptListTest, KeepsItsOwnCopyOfEachLabel) {
  HudPromptList prompts;
  {
    std::string label = "Climb the wall";
    ASSERT_TRUE(prompts.Append(1, kFilter, 5, true, label.c_str()));
    // Overwritten in place at the same length, so a list that kept only the pointer would read x's
    // here and freed memory after the block.
    label.assign(label.size(), 'x');  // the requester's text changes, then goes
  }
  ASSERT_TRUE(prompts.Append(2, kFilter, 0, false, nullptr));
  EXPECT_STREQ(prompts.At(0).Label(), "Climb the wall");
  EXPECT_TRUE(prompts.At(0).blink);
  EXPECT_EQ(prompts.At(0).priority, 5);
  EXPECT_EQ(prompts.At(0).filter, kFilter);
  EXPECT_STREQ(prompts.At(1).Label(), "") << "no label";
}

TEST(HudPromptListTest, ASeventeenthPromptIsRefusedAndNothingOfItKept) {
  HudPromptList prompts;
  for (int32_t id = 1; id <= static_cast<int32_t>(HudPromptList::kCapacity); ++id)
    ASSERT_TRUE(prompts.Append(id, kFilter, id, false, "p"));
  EXPECT_TRUE(prompts.IsFull());
  // Its priority of 99 beats all sixteen held prompts, yet it displaces none of them.
  EXPECT_FALSE(prompts.Append(17, kFilter, 99, false, "seventeenth"));
  EXPECT_EQ(prompts.Count(), HudPromptList::kCapacity);
  EXPECT_EQ(prompts.IndexOf(17), HudPromptList::kNotFound);
  ASSERT_TRUE(prompts.Remove(3));
  EXPECT_TRUE(prompts.Append(17, kFilter, 99, false, "room again"));
  // The cast relies on the append above having succeeded; kNotFound is no valid index.
  EXPECT_STREQ(prompts.At(static_cast<uint32_t>(prompts.IndexOf(17))).Label(), "room again");
}

TEST(HudPromptListTest, RemovalMovesTheLastPromptIntoItsPlace) {
  HudPromptList prompts;
  prompts.Append(1, kFilter, 1, false, "one");
  prompts.Append(2, kFilter, 2, false, "two");
  prompts.Append(3, kFilter, 3, true, "three");
  EXPECT_FALSE(prompts.Remove(9));
  // The order 1, 2, 3 becomes 3, 2: the last entry fills index 0 with its label and blink flag,
  // and 2 stays where it was.
  ASSERT_TRUE(prompts.Remove(1));
  ASSERT_EQ(prompts.Count(), 2u);
  EXPECT_EQ(prompts.At(0).id, 3);
  EXPECT_STREQ(prompts.At(0).Label(), "three");
  EXPECT_TRUE(prompts.At(0).blink);
  EXPECT_EQ(prompts.At(1).id, 2);
  ASSERT_TRUE(prompts.Remove(2));  // the last one: nothing moves
  ASSERT_TRUE(prompts.Remove(3));
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST(HudPromptListTest, TheShownIndexFollowsTheMovedPromptAndGoesWithARemovedOne) {
  HudPromptList prompts;
  prompts.Append(1, kFilter, 1, false, "one");
  prompts.Append(2, kFilter, 2, false, "two");
  prompts.Append(3, kFilter, 3, false, "three");
  // This is an index, not an id: it selects prompt 3.
  prompts.shown = 2;
  prompts.Remove(1);  // three moves into index 0
  ASSERT_NE(prompts.Shown(), nullptr);
  EXPECT_EQ(prompts.Shown()->id, 3);
  prompts.Remove(3);
  EXPECT_EQ(prompts.Shown(), nullptr);
}

TEST(HudPromptListTest, TheHighestPriorityWinsAndTheFirstOfEqualOnes) {
  HudPromptList prompts;
  EXPECT_EQ(prompts.HighestPriority(), HudPromptList::kNotFound);
  prompts.Append(1, kFilter, 2, false, "a");
  prompts.Append(2, kFilter, 7, false, "b");
  prompts.Append(3, kFilter, 7, false, "c");
  prompts.Append(4, kFilter, -1, false, "d");
  EXPECT_EQ(prompts.HighestPriority(), 1);
  // The list is now 1, 4, 3, so the best prompt sits at index 2 and an index kept from before
  // would name prompt 4.
  prompts.Remove(2);  // 4 moves into index 1, 3 stays the best
  EXPECT_EQ(prompts.At(static_cast<uint32_t>(prompts.HighestPriority())).id, 3);
}

}  // namespace
}  // namespace zyn
