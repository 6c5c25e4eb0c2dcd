/*
 * Takes a linked list through pushes, erases and a full destroy, then reads back both its order
 * and its memory use. One static counter follows the blocks taken from the allocator and another
 * the live elements, so a leak of either shows as a count that does not return to zero. Both
 * counters outlast a test, so a list that kept something would also upset the counts in the next
 * one.
 */
#include "engine/core/containers/LinkedList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/engine/core/containers/Tracked.h"

namespace {

using zyn::test::Tracked;

// Counts the blocks a list kind holds, so the sentinel's life can be seen.
struct CountingNodes {
  static inline int sBlocks = 0;
  static void* Alloc(size_t bytes) {
    ++sBlocks;
    return malloc(bytes);
  }
  static void Free(void* block) {
    --sBlocks;
    free(block);
  }
};

using List = zyn::LinkedList<Tracked, CountingNodes>;

std::vector<int> Values(const List& list) {
  std::vector<int> values;
  for (auto* node = list.Begin(); node != list.End(); node = node->next) {
    values.push_back(node->payload.Value());
  }
  return values;
}

TEST(LinkedListTest, SentinelLivesOnlyWhileTheListHoldsNodes) {
  {
    List list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Begin(), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(CountingNodes::sBlocks, 0);

    auto* only = list.PushBack(Tracked(1));
    EXPECT_EQ(CountingNodes::sBlocks, 2);  // the node and the sentinel
    EXPECT_EQ(list.Erase(only), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(CountingNodes::sBlocks, 0);

    for (int i = 1; i <= 4; ++i) list.PushBack(Tracked(i));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(CountingNodes::sBlocks, 5);
  }
  // Read after the scope has closed, so that the list's destructor has run: the four nodes and the
  // sentinel take the count from 5 back to 0.
  EXPECT_EQ(CountingNodes::sBlocks, 0);
  EXPECT_EQ(Tracked::sLive, 0);
}

TEST(LinkedListTest, EraseReturnsTheNextNodeAndDestroyFreesAll) {
  List list;
  for (int i = 0; i < 6; ++i) list.PushBack(Tracked(i));
  // The loop header has no step of its own, because an erased node's next can no longer be read
  // and Erase hands back the node to go on with. Of 0 to 5, the nodes 0, 2 and 4 go.
  for (auto* node = list.Begin(); node != list.End();) {
    node = node->payload.Value() % 2 == 0 ? list.Erase(node) : node->next;
  }
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 5}));
  auto* tail = list.Begin()->next->next;
  EXPECT_EQ(list.Erase(tail), list.End());  // the tail's next is the sentinel

  list.Destroy();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(CountingNodes::sBlocks, 0);
  EXPECT_EQ(Tracked::sLive, 0);
  list.PushBack(Tracked(9));  // a new sentinel after Destroy
  EXPECT_EQ(Values(list), (std::vector<int>{9}));
}

TEST(LinkedListTest, GameHeapListsKeepPointerPayloads) {
  int a = 1;
  int b = 2;
  zyn::LinkedList<int*> list;
  list.PushBack(&a);
  list.PushBack(&b);
  EXPECT_EQ(list.Begin()->payload, &a);
  EXPECT_EQ(list.Begin()->next->payload, &b);
  // The sentinel closes the links into a ring: it stands before the first node as well as after
  // the last.
  EXPECT_EQ(list.Begin()->prev, list.End());
  EXPECT_EQ(list.End()->prev->payload, &b);
}

}  // namespace
