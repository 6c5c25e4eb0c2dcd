/*
 * Checks how the frame pools hand out vertex and index memory from chains of locked Direct3D 9
 * dynamic buffers. A request takes the next aligned piece of the current buffer, one that does not
 * fit moves to another buffer, and a new frame unlocks what was written and starts over. The pools
 * are locals built on the device manager the fixture acquires, so they are gone before TearDown
 * releases it. Results are read from the recording buffers as well as from the pools.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCIndexPool.h"
#include "engine/render/dx9/PCVertexBufferMemPool.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingBuffer9.h"

namespace zyn {
namespace {

using platform::d3d::Buffer9;

class PCFramePoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(manager_->ApplySettings(1, RenderDeviceSettings{}));
  }
  void TearDown() override {
    ReleasePCDeviceManager();
    platform::d3d::ClearInjectedFailures();
    platform::d3d::ResetD3DSystem();
  }

  PCDeviceManager* manager_ = nullptr;
};

TEST_F(PCFramePoolsTest, VertexRequestsAlignFillTheBufferThenGrowTheChainByOneBuffer) {
  PCVertexBufferMemPool pool(manager_, 256, 2);
  Buffer9* buffer = nullptr;
  uint32_t offset = 0;
  auto* first = static_cast<uint8_t*>(pool.Alloc(20, 1, &buffer, &offset));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(buffer->GetDescription().usage, kDynamicBufferUsage);
  EXPECT_EQ(buffer->GetDescription().pool, platform::d3d::kPool9Default);
  EXPECT_EQ(buffer->GetDiscardCount(), 1u);
  Buffer9* same = nullptr;
  // The first request ends at byte 20, so a 32-byte alignment moves this one to 32 and its end to
  // 64. That leaves 192 of the 256 bytes, too few for the 200 asked for further down.
  auto* second = static_cast<uint8_t*>(pool.Alloc(32, 32, &same, &offset));
  EXPECT_EQ(offset, 32u) << "rounded up to the alignment";
  EXPECT_EQ(second, first + 32);
  EXPECT_EQ(same, buffer);
  std::memcpy(second, "vertices", 8);
  Buffer9* next = nullptr;
  ASSERT_NE(pool.Alloc(200, 4, &next, &offset), nullptr);
  EXPECT_NE(next, buffer) << "200 more bytes do not fit in the first buffer";
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(pool.CountNodes(0), 2u);

  // Starts non-null, so the check below proves that a refused request clears the caller's buffer
  // pointer instead of leaving it alone.
  Buffer9* none = buffer;
  EXPECT_EQ(pool.Alloc(257, 1, &none, &offset), nullptr) << "larger than a buffer";
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(pool.CountNodes(0), 2u) << "and the chain did not grow for it";

  // The pool has two slots, so two calls come back to slot 0 and its first buffer.
  pool.NextFrame();
  EXPECT_FALSE(buffer->IsLocked());
  EXPECT_EQ(std::memcmp(buffer->GetBytes().data() + 32, "vertices", 8), 0);
  EXPECT_EQ(pool.GetCurrentSlot(), 1u);
  ASSERT_NE(pool.Alloc(16, 1, &none, &offset), nullptr);
  EXPECT_NE(none, buffer) << "the second slot has its own chain";
  pool.NextFrame();
  ASSERT_NE(pool.Alloc(16, 16, &none, &offset), nullptr);
  EXPECT_EQ(none, buffer);
  EXPECT_EQ(offset, 0u) << "a new frame starts at position 0";
  EXPECT_EQ(buffer->GetDiscardCount(), 2u) << "locked with discard again";
}

TEST_F(PCFramePoolsTest, DynamicVertexBuffersCountTheirBaseVertexInStrides) {
  PCVertexBufferMemPool pool(manager_, kFrameVertexPoolBytes, 1);
  PCDynamicVertexBuffer a(&pool, 12, 5);  // 60 bytes
  PCDynamicVertexBuffer b(&pool, 32, 2);  // at 64
  ASSERT_NE(b.GetWritePointer(), nullptr);
  // The base vertex counts whole strides: the 60 bytes of the first buffer are rounded up to 64, a
  // multiple of 32, and 64 / 32 gives 2.
  EXPECT_EQ(b.GetBaseVertex(), 2u);
  EXPECT_EQ(static_cast<uint8_t*>(b.GetWritePointer()) - static_cast<uint8_t*>(a.GetWritePointer()), 64);
  PCDynamicVertexBuffer huge(&pool, 32, kFrameVertexPoolBytes);
  EXPECT_EQ(huge.GetWritePointer(), nullptr);
  EXPECT_EQ(huge.GetD3DBuffer(), nullptr);
}

TEST_F(PCFramePoolsTest, IndexRequestsGoToFrameMemoryAndTheNextBufferWhenFull) {
  LinearArena frame(4096, 0, 0, nullptr, "test frame", 0);
  PCIndexPool pool(manager_, 0);
  EXPECT_EQ(pool.CountNodes(), 1u);
  EXPECT_EQ(pool.Alloc(6), nullptr) << "no frame memory yet";
  pool.NextFrame();
  pool.SetFrameAllocator(&frame);
  PCDynamicIndexBuffer* a = pool.Alloc(60000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetBaseIndex(), 0u);
  // 65,535 indices of 2 bytes each make 131,070 bytes. The requests for 60,000 and 5,535 use up
  // exactly that many, so one more index needs a second buffer.
  EXPECT_EQ(a->GetD3DBuffer()->GetDescription().length, 131070u);
  EXPECT_EQ(a->GetD3DBuffer()->GetDescription().format, platform::d3d::kFormat9Index16);
  PCDynamicIndexBuffer* b = pool.Alloc(5535);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetBaseIndex(), 60000u) << "exactly fills the buffer";
  EXPECT_EQ(b->GetWritePointer(), a->GetWritePointer() + 60000);
  PCDynamicIndexBuffer* c = pool.Alloc(1);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->GetD3DBuffer(), a->GetD3DBuffer());
  EXPECT_EQ(c->GetBaseIndex(), 0u);
  EXPECT_EQ(pool.CountNodes(), 2u);
  EXPECT_EQ(pool.Alloc(kIndexPoolBufferIndices + 1), nullptr);
  EXPECT_EQ(pool.CountNodes(), 2u) << "an oversized request does not grow the chain";
  EXPECT_GE(reinterpret_cast<unsigned char*>(c), frame.begin);
  EXPECT_LT(reinterpret_cast<unsigned char*>(c), frame.begin + frame.size);

  pool.NextFrame();
  // `a` lives in the arena, which this test never resets, so it can still be read after the pool
  // has let go of the arena.
  EXPECT_FALSE(a->GetD3DBuffer()->IsLocked());
  EXPECT_EQ(pool.Alloc(3), nullptr) << "the frame memory was forgotten";
}

TEST_F(PCFramePoolsTest, ReleaseDropsTheDefaultPoolBuffersSoAResetCanRun) {
  PCVertexBufferMemPool vertices(manager_, 1024, 2);
  PCIndexPool indices(manager_, kRenderDeviceIndexPoolNodes);
  Buffer9* buffer = nullptr;
  uint32_t offset = 0;
  ASSERT_NE(vertices.Alloc(64, 1, &buffer, &offset), nullptr);
  platform::d3d::GetD3DSystem().deviceLost = true;
  // Default-pool resources must be released before Direct3D 9 accepts a reset, so reaching the
  // created status again shows that the pools dropped their buffers.
  manager_->CheckDeviceLost();
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusCreated) << "the lost walk released every dynamic buffer";
  ASSERT_NE(vertices.Alloc(64, 1, &buffer, &offset), nullptr);
  EXPECT_EQ(offset, 0u);
}

}  // namespace
}  // namespace zyn
