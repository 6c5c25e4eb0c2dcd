#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11Pool.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {
namespace {

using platform::d3d::CallKind;
using platform::d3d::ContextOp;
using platform::d3d::GetD3DSystem;

constexpr uint32_t kTestPoolPage = 4096;

class PCDX11PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    auto& adapter = GetD3DSystem().adapters[0];
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
    manager_ = std::make_unique<PCDX11DeviceManager>(RenderDeviceSettings{});
    ASSERT_TRUE(manager_->Init(0, RenderDeviceSettings{}));
  }
  void TearDown() override {
    manager_.reset();
    platform::d3d::ClearInjectedFailures();
    platform::d3d::ResetD3DSystem();
  }
  uint32_t Buffers() const { return manager_->GetDevice()->GetCreationCount(CallKind::CreateBuffer); }
  uint32_t Maps() const { return manager_->GetImmediateContext()->GetCallCount(ContextOp::Map); }

  std::unique_ptr<PCDX11DeviceManager> manager_;
};

TEST_F(PCDX11PoolTest, RangesAreAlignedToTheStrideInsideOneDynamicPage) {
  PCDX11Pool pool(manager_.get(), platform::d3d::kBindVertexBuffer, kTestPoolPage, nullptr);
  const PCDX11PoolAllocation first = pool.Alloc(2, 3);
  const PCDX11PoolAllocation second = pool.Alloc(12, 100);
  ASSERT_NE(second.range, nullptr);
  EXPECT_EQ(second.offset % 12, 0u);
  EXPECT_GE(second.offset, first.offset + first.bytes);
  EXPECT_LE(second.offset + second.bytes, kTestPoolPage);
  EXPECT_EQ(second.bytes, 1200u);
  EXPECT_EQ(second.pool, &pool);
  ASSERT_NE(second.buffer, nullptr);
  EXPECT_EQ(second.buffer, first.buffer);
  EXPECT_EQ(second.buffer->Buffer().byteWidth, kTestPoolPage);
  EXPECT_EQ(second.buffer->Buffer().usage, platform::d3d::kUsageDynamic);
  EXPECT_EQ(second.buffer->Buffer().cpuAccessFlags, platform::d3d::kCpuAccessWrite);
  EXPECT_EQ(second.buffer->Buffer().bindFlags, platform::d3d::kBindVertexBuffer);
  const PCDX11PoolAllocation third = pool.Alloc(16, 200);  // does not fit behind the others
  ASSERT_NE(third.range, nullptr);
  EXPECT_NE(third.buffer, first.buffer);
  EXPECT_EQ(pool.GetPageCount(), 2u);
}

TEST_F(PCDX11PoolTest, ARequestLargerThanAPageIsRefusedAndCounted) {
  PCDX11Pool pool(manager_.get(), platform::d3d::kBindIndexBuffer, kTestPoolPage, nullptr);
  const uint32_t before = Buffers();
  const PCDX11PoolAllocation large = pool.Alloc(2, kTestPoolPage / 2 + 1);
  EXPECT_EQ(large.range, nullptr);
  EXPECT_EQ(large.buffer, nullptr);
  EXPECT_EQ(large.shadow, nullptr);
  const PCDX11PoolAllocation overflow = pool.Alloc(0x10000, 0x10000);  // 2^32 bytes
  EXPECT_EQ(overflow.range, nullptr);
  EXPECT_EQ(pool.GetRefusedCount(), 2u);
  EXPECT_EQ(Buffers(), before);
  pool.MarkDirty(large);  // a refused allocation marks nothing
  EXPECT_NE(pool.Alloc(2, kTestPoolPage / 2).range, nullptr) << "a whole page still fits";
}

TEST_F(PCDX11PoolTest, DirtyPagesAreUploadedWholeOnceAndRangesLastOneFrame) {
  PCDX11Pool pool(manager_.get(), platform::d3d::kBindVertexBuffer, kTestPoolPage, nullptr);
  const PCDX11PoolAllocation data = pool.Alloc(4, 4);
  const uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  memcpy(data.shadow + data.offset, bytes, sizeof(bytes));
  pool.MarkDirty(data);
  const uint32_t maps = Maps();
  pool.UpdateAllBuffers(manager_->GetImmediateContext());
  EXPECT_EQ(Maps(), maps + 1);
  const platform::d3d::Subresource* stored = data.buffer->GetSubresource(0);
  ASSERT_EQ(stored->bytes.size(), kTestPoolPage);
  EXPECT_EQ(memcmp(stored->bytes.data() + data.offset, bytes, sizeof(bytes)), 0);
  pool.UpdateAllBuffers(manager_->GetImmediateContext());
  EXPECT_EQ(Maps(), maps + 1) << "a clean page is not mapped";

  const uint32_t buffers = Buffers();
  pool.StartFrame();
  const PCDX11PoolAllocation again = pool.Alloc(4, 4);
  EXPECT_EQ(again.offset, data.offset);
  EXPECT_EQ(again.buffer, data.buffer);
  EXPECT_EQ(Buffers(), buffers);

  platform::d3d::InjectFailure(CallKind::Map, platform::d3d::kErrorInvalidCall);
  pool.MarkDirty(again);
  pool.UpdateAllBuffers(manager_->GetImmediateContext());  // logged and skipped
  pool.UpdateAllBuffers(manager_->GetImmediateContext());
  EXPECT_EQ(Maps(), maps + 3) << "the page stays dirty until it was uploaded";
}

TEST_F(PCDX11PoolTest, APageWhoseBufferCannotBeMadeRefusesItsRequest) {
  PCDX11Pool pool(manager_.get(), platform::d3d::kBindVertexBuffer, kTestPoolPage, nullptr);
  platform::d3d::InjectFailure(CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
  EXPECT_EQ(pool.Alloc(4, 4).range, nullptr);
  EXPECT_EQ(pool.GetRefusedCount(), 1u);
  const PCDX11PoolAllocation later = pool.Alloc(4, 4);
  ASSERT_NE(later.range, nullptr);
  EXPECT_EQ(later.offset, 0u) << "the refused range was given back";
  pool.OnDestroyDevice();
  EXPECT_EQ(pool.GetPage(0), nullptr);
  EXPECT_EQ(pool.GetPageCount(), 1u) << "the page array stays";
}

TEST_F(PCDX11PoolTest, TheDeviceUploadsItsDynamicDataWhenItTakesAFrameOver) {
  manager_->GetSettings()->multiCoreFlushMode = 3;  // built and drawn on the device threads
  PCDX11RenderDevice device(manager_.get(), 0, 640, 480, 4);
  ASSERT_TRUE(device.BeginFrame(0.0f));
  PCDX11Pool* pool = device.GetDynamicVertexPool();
  const PCDX11PoolAllocation data = pool->Alloc(4, 1);
  ASSERT_NE(data.range, nullptr);
  EXPECT_EQ(data.buffer->Buffer().byteWidth, kDynamicVertexPageBytes);
  const uint32_t word = 0xA5A5F00D;
  memcpy(data.shadow + data.offset, &word, sizeof(word));
  pool->MarkDirty(data);
  device.EndFrame();
  device.WaitForIdle();
  uint32_t uploaded = 0;
  memcpy(&uploaded, data.buffer->GetSubresource(0)->bytes.data() + data.offset, sizeof(uploaded));
  EXPECT_EQ(uploaded, word);
  ASSERT_TRUE(device.BeginFrame(0.0f));
  EXPECT_EQ(device.GetDynamicVertexPool()->Alloc(4, 1).offset, data.offset) << "ranges last one frame";
  EXPECT_EQ(device.GetDynamicIndexPool()->Alloc(2, 3).buffer->Buffer().byteWidth, kDynamicIndexPageBytes);
  device.EndFrame();
}

}  // namespace
}  // namespace zyn
