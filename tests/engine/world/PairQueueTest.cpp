/*
 * Checks a queue of key and data pairs whose nodes come from a fixed-size allocator. PushPair
 * appends, or with unique flags returns a matching pair already queued; PopFront gives out the
 * oldest pair and returns its node. The allocator's free count therefore shows whether a node was
 * leaked or taken without need. The allocator has to outlive the queue, which hands back its
 * remaining nodes when destroyed.
 */
#include "engine/world/PairQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memory/FixedAllocator.h"

namespace zyn {
namespace {

constexpr uint32_t kQueueNodes = 8;

// Empties the queue while reading it, so a test can call it once per filling. Each key is copied
// before the next pop.
std::vector<uint32_t> QueuedKeys(PairQueue& queue) {
  std::vector<uint32_t> keys;
  while (const KeyedPair* pair = queue.PopFront()) keys.push_back(pair->key);
  return keys;
}

class PairQueueTest : public ::testing::Test {
 protected:
  // Declared before queue_, so it is destroyed after it and can still take the nodes back.
  FixedAllocator nodes_{sizeof(PairQueue::Node), kQueueNodes, 0, 0, kMemMisc, false};
  PairQueue queue_{nodes_};
};

TEST_F(PairQueueTest, AppendKeepsOrderAndPopCopiesThePairOut) {
  PushPair(queue_, 1, 10, 0);
  PushPair(queue_, 2, 20, 0);
  PushPair(queue_, 1, 30, 0);
  const KeyedPair* first = queue_.PopFront();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->key, 1u);
  EXPECT_EQ(first->data, 10u);
  EXPECT_EQ(nodes_.GetFreeBlocks(), kQueueNodes - 2);  // the popped node went back
  EXPECT_EQ(QueuedKeys(queue_), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(nodes_.GetFreeBlocks(), kQueueNodes);
}

TEST_F(PairQueueTest, PopOnEmptyGivesNullAndLeavesTheQueueUsable) {
  EXPECT_EQ(queue_.PopFront(), nullptr);
  EXPECT_TRUE(queue_.IsEmpty());
  PushPair(queue_, 5, 0, 0);
  EXPECT_EQ(QueuedKeys(queue_), (std::vector<uint32_t>{5}));
}

TEST_F(PairQueueTest, UniquePushesMatchByKeyOrByKeyAndData) {
  struct Case {
    uint32_t flags;
    uintptr_t secondData;
    size_t expectedNodes;
  };
  const Case cases[] = {
      {kPairUniqueKey, 7, 1},                    // same key: one node
      {kPairUniqueKey, 8, 1},                    // data not looked at
      {kPairUniqueKey | kPairUniqueData, 7, 1},  // same key and data
      {kPairUniqueKey | kPairUniqueData, 8, 2},  // different data: two nodes
      {0, 7, 2},                                 // plain append
  };
  // Draining the queue at the end of each case lets the next one start empty. A match returns the
  // pair already queued, which is why equal pointers go with one node.
  for (const Case& c : cases) {
    KeyedPair* first = PushPair(queue_, 3, 7, c.flags);
    KeyedPair* second = PushPair(queue_, 3, c.secondData, c.flags);
    EXPECT_EQ(first == second, c.expectedNodes == 1) << c.flags;
    EXPECT_EQ(QueuedKeys(queue_).size(), c.expectedNodes) << c.flags;
  }
}

TEST_F(PairQueueTest, RemoveByKeyKeepsOtherKeysAndPlainRemoveEmpties) {
  PushPair(queue_, 1, 0, 0);
  PushPair(queue_, 2, 0, 0);
  PushPair(queue_, 1, 9, 0);
  PushPair(queue_, 3, 0, 0);
  // The flags choose what must match: key and data together remove only 1/9 and leave 1/0. Key 3
  // is then the tail, so pushing 4 after its removal shows that the queue's end moved back to 2.
  queue_.Remove(kPairUniqueKey | kPairUniqueData, 1, 9);
  queue_.Remove(kPairUniqueKey, 3, 0);
  PushPair(queue_, 4, 0, 0);
  EXPECT_EQ(QueuedKeys(queue_), (std::vector<uint32_t>{1, 2, 4}));

  PushPair(queue_, 1, 0, 0);
  PushPair(queue_, 2, 0, 0);
  // No flags means no condition, so everything goes.
  queue_.Clear(0);
  EXPECT_TRUE(queue_.IsEmpty());
  EXPECT_EQ(nodes_.GetFreeBlocks(), kQueueNodes);
}

TEST_F(PairQueueTest, RefusedNodeIsNotLinkedAndLosesNothing) {
  for (uint32_t key = 0; key < kQueueNodes; ++key) ASSERT_NE(PushPair(queue_, key, key, 0), nullptr);
  // All 8 nodes are in use, so both a plain push and a unique push without a match return nullptr.
  // The drain below shows that the queued keys 0 to 7 kept their order.
  EXPECT_EQ(PushPair(queue_, 99, 0, 0), nullptr);
  EXPECT_EQ(PushPair(queue_, 98, 0, kPairUniqueKey), nullptr);
  EXPECT_NE(PushPair(queue_, 2, 0, kPairUniqueKey), nullptr);  // found, nothing to allocate
  const std::vector<uint32_t> keys = QueuedKeys(queue_);
  ASSERT_EQ(keys.size(), kQueueNodes);
  for (uint32_t key = 0; key < kQueueNodes; ++key) EXPECT_EQ(keys[key], key);
}

TEST(PairQueueLifetimeTest, DestructionGivesEveryNodeBack) {
  FixedAllocator nodes(sizeof(PairQueue::Node), 4, 0, 0, kMemMisc, false);
  {
    PairQueue queue(nodes);
    PushPair(queue, 1, 0, 0);
    PushPair(queue, 2, 0, 0);
  }
  EXPECT_EQ(nodes.GetFreeBlocks(), 4u);
}

}  // namespace
}  // namespace zyn
