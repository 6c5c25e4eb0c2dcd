/*
 * Tests the pools behind event messages and linked list nodes. Releasing an object only puts it on
 * its pool's pending list, and ProcessAll frees it later, so pointers stay readable for a known
 * time. Messages go at the next processing, payload blocks one processing after that. The tests
 * follow this through the live and pending counts.
 */
#include "engine/core/pools/SystemObjMgr.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/events/EventMessages.h"
#include "engine/core/pools/PooledLinkedList.h"

namespace {

using zyn::EventSysObjMgr;

TEST(EventPoolsTest, PayloadSizesPickTheSmallestBlockThatHoldsThem) {
  struct Case {
    int32_t size;
    uint32_t pool;
    uint32_t bytes;
  };
  // Block sizes double from pool to pool: pool n holds 8 << n bytes, so 17 bytes go to pool 2 with
  // 32 and 4097 to pool 10 with 8192. The cases sit on both sides of such limits.
  const Case cases[] = {{1, 0, 8},        {8, 0, 8},         {9, 1, 16},        {16, 1, 16},
                        {17, 2, 32},      {4096, 9, 4096},   {4097, 10, 8192},  {32767, 12, 32768},
                        {32768, 12, 32768}};
  EventSysObjMgr pools;
  for (const Case& test : cases) {
    EXPECT_EQ(zyn::PayloadPoolForSize(test.size), test.pool) << test.size;
    zyn::Msg* msg = pools.NewMessage(test.size);
    ASSERT_NE(msg->payload, nullptr) << test.size;
    EXPECT_EQ(msg->payload->Object().poolIndex, test.pool) << test.size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(msg->GetPayload()) % 16, 0u) << "payloads start 16-byte aligned";
    memset(msg->GetPayload(), 0xCD, test.bytes);  // the whole block is there (ASan checks)
    pools.Release(msg);
  }
  // A size of zero or less gives a message without a payload, which is not an error.
  for (int32_t size : {0, -5}) EXPECT_EQ(pools.NewMessage(size)->payload, nullptr) << size;
  EXPECT_STREQ(pools.Pool(12).name, "SafePayloadBlock32768");
  EXPECT_STREQ(pools.Pool(EventSysObjMgr::kMsgPool).name, "Msg");
  EXPECT_STREQ(pools.Pool(EventSysObjMgr::kDeferredUnRegisterPool).name, "DeferredUnRegister");
  // 13 payload pools, numbered 0 to 12, plus the two pools named above.
  EXPECT_EQ(pools.PoolCount(), 15u);
}

TEST(EventPoolsDeathTest, PayloadsAbove32768BytesAreFatal) {
  EventSysObjMgr pools;
  // One byte more than the largest block holds.
  EXPECT_EXIT(pools.NewMessage(32769), testing::ExitedWithCode(1), "Event payload of 32769 bytes");
}

TEST(EventPoolsTest, AMessageGoesAtTheNextProcessingItsPayloadOneFullFrameLater) {
  EventSysObjMgr pools;
  // 12 bytes need a 16-byte block, which is pool 1.
  zyn::ObjectPool& blocks = pools.Pool(1);
  zyn::ObjectPool& messages = pools.Pool(EventSysObjMgr::kMsgPool);

  zyn::Msg* msg = pools.NewMessage(12);
  EXPECT_EQ(msg->inUse, 1);
  pools.ProcessAll();  // frame f's processing
  pools.Release(msg);  // released during frame f + 1 (after frame f's processing)
  EXPECT_EQ(messages.LiveCount(), 1u);
  pools.ProcessAll();  // frame f + 1
  EXPECT_EQ(messages.LiveCount(), 0u) << "a message is freed at the next processing";
  EXPECT_EQ(blocks.LiveCount(), 1u) << "its payload is still valid during the next frame";
  pools.ProcessAll();  // frame f + 2
  EXPECT_EQ(blocks.LiveCount(), 0u);
}

TEST(EventPoolsTest, ASecondReleaseBeforeTheFirstTakesEffectIsIgnored) {
  EventSysObjMgr pools;
  zyn::Msg* msg = pools.NewMessage(100);
  pools.Release(msg);
  pools.Release(msg);
  EXPECT_EQ(pools.Pool(EventSysObjMgr::kMsgPool).pending.Count(), 1u);
  // 100 bytes take a 128-byte block, 8 << 4, hence pool 4. The second release added neither the
  // message nor its payload again.
  EXPECT_EQ(pools.Pool(4).pending.Count(), 1u);
  pools.ProcessAll();
  pools.ProcessAll();
  pools.ProcessAll();  // ASan reports a double free if the object went twice
  EXPECT_EQ(pools.Pool(4).LiveCount(), 0u);
}

TEST(EventPoolsTest, AllocateHandsOutAResetLiveObject) {
  EventSysObjMgr pools;
  zyn::Msg* msg = pools.NewMessage(0);
  // Values other than zero, so that leftovers would show if the storage is handed out again
  // without a reset.
  msg->userWord = 7;
  msg->instanceId = 9;
  EXPECT_EQ(msg->poolIndex, EventSysObjMgr::kMsgPool);
  pools.Release(msg);
  pools.ProcessAll();
  zyn::Msg* fresh = pools.NewMessage(0);
  EXPECT_EQ(fresh->userWord, 0u);
  EXPECT_EQ(fresh->instanceId, 0u);
  EXPECT_EQ(fresh->inUse, 1);
  pools.Release(fresh);
}

TEST(EventPoolsTest, PendingArraysShrinkBackAfterABusyFrame) {
  EventSysObjMgr pools;
  // Nothing is processed in between, so all 3000 releases pile up and the array has to grow past
  // its reserve.
  for (int release = 0; release < 3000; ++release) pools.Release(pools.NewMessage(0));
  zyn::ObjectPool& messages = pools.Pool(EventSysObjMgr::kMsgPool);
  EXPECT_GT(messages.pending.Capacity(), zyn::kPendingReleaseReserve);
  pools.ProcessAll();
  EXPECT_EQ(messages.pending.Capacity(), zyn::kPendingReleaseReserve);
  EXPECT_EQ(messages.LiveCount(), 0u);

  // With a delay the entries that still wait are kept.
  for (int release = 0; release < 3000; ++release) pools.Release(pools.NewMessage(4));
  pools.ProcessAll();
  // Payloads of 4 bytes lie in pool 0 and wait for one processing more than their messages. The
  // array shrinks to the 3000 entries it still needs, and to the reserve only once they are gone.
  EXPECT_EQ(pools.Pool(0).pending.Count(), 3000u);
  EXPECT_EQ(pools.Pool(0).pending.Capacity(), 3000u);
  pools.ProcessAll();
  EXPECT_EQ(pools.Pool(0).pending.Capacity(), zyn::kPendingReleaseReserve);
}

TEST(PooledLinkedListTest, ARemovedNodeStaysReadableUntilTheContainerPoolsProcess) {
  int values[4] = {0, 1, 2, 3};
  zyn::ObjectPool& nodes = zyn::GetContainerObjMgr().Pool(zyn::ContainerObjMgr::kLinkedListNodePool);
  // These pools are shared by the whole process. Processing first clears releases left by earlier
  // code, which would otherwise lower the live count after the baseline is taken.
  zyn::GetContainerObjMgr().ProcessAll();
  const uint32_t before = nodes.LiveCount();
  {
    zyn::PooledLinkedList<int> list;
    for (int& value : values) list.PushBack(&value);
    int seen = 0;
    // The step reads nodeNext from a node that was just removed. This works because the node is
    // only pending; processing the container pools inside the loop would break it.
    for (auto* node = list.First(); node != list.End(); node = node->nodeNext) {
      seen += *list.ValueOf(node);
      list.Remove(list.ValueOf(node));  // the walk steps on from the removed node
    }
    EXPECT_EQ(seen, 6);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nodes.LiveCount(), before + 4) << "released, not yet freed";
  }
  zyn::GetContainerObjMgr().ProcessAll();
  EXPECT_EQ(nodes.LiveCount(), before);
  EXPECT_STREQ(nodes.name, "SimpleLinkedListNode");
}

}  // namespace
