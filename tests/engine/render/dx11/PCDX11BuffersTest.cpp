/*
 * Tests the device's own quads and the pooled static buffers on an in-memory Direct3D system whose
 * resources can be read back. The fixture resets that system, gives the first adapter a display
 * mode, and builds a device manager with a render device on top. A static buffer takes a range of
 * a shared pool and queues its data when constructed; the bytes arrive when a frame runs. The
 * tests therefore count uploads before and after a frame and then read the pool's memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {
namespace {

using platform::d3d::CallKind;
using platform::d3d::ContextOp;

class PCDX11BuffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
    // An output is added only when the adapter has none; the mode list is replaced in either case,
    // so each test sees the same single mode.
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
    manager_ = std::make_unique<PCDX11DeviceManager>(RenderDeviceSettings{});
    ASSERT_TRUE(manager_->Init(0, RenderDeviceSettings{}));
    manager_->GetSettings()->multiCoreFlushMode = 3;  // uploads on the device threads
    device_ = std::make_unique<PCDX11RenderDevice>(manager_.get(), 0, 640, 480, 4);
  }
  void TearDown() override {
    // The render device holds a pointer to the manager, so it has to go first.
    device_.reset();
    manager_.reset();
    // A failure that no call has used up would otherwise strike the next test.
    platform::d3d::ClearInjectedFailures();
    platform::d3d::ResetD3DSystem();
  }
  void RunFrame() {
    ASSERT_TRUE(device_->BeginFrame(0.0f));
    device_->EndFrame();
    // Uploads run on the device threads, so counts and contents may be read only after this wait.
    device_->WaitForIdle();
  }
  uint32_t Uploads() const { return manager_->GetImmediateContext()->GetCallCount(ContextOp::UpdateSubresource); }
  template <class T>
  static std::vector<T> Contents(const platform::d3d::Resource* buffer, uint32_t offset, uint32_t count) {
    // The offset is in bytes but the count is in elements of T.
    std::vector<T> values(count);
    memcpy(values.data(), buffer->GetSubresource(0)->bytes.data() + offset, count * sizeof(T));
    return values;
  }

  std::unique_ptr<PCDX11DeviceManager> manager_;
  std::unique_ptr<PCDX11RenderDevice> device_;
};

TEST_F(PCDX11BuffersTest, TheDeviceMakesItsQuadsAndQuadIndices) {
  const platform::d3d::Resource* quad = device_->GetFullScreenQuad()->GetD3DBuffer();
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->Buffer().usage, platform::d3d::kUsageImmutable);
  EXPECT_EQ(quad->Buffer().bindFlags, platform::d3d::kBindVertexBuffer);
  // Four corners of three floats each, in strip order: bottom right, bottom left, top right, top
  // left.
  EXPECT_EQ(Contents<float>(quad, 0, 12), (std::vector<float>{1, -1, 0.0001f, -1, -1, 0.0001f, 1, 1, 0.0001f, -1, 1,
                                                               0.0001f}));
  const platform::d3d::Resource* dynamic = device_->GetDynamicQuad()->GetD3DBuffer();
  ASSERT_NE(dynamic, nullptr);
  EXPECT_EQ(dynamic->Buffer().byteWidth, 4u * 32u);
  EXPECT_EQ(dynamic->Buffer().usage, platform::d3d::kUsageDynamic);
  EXPECT_EQ(dynamic->Buffer().cpuAccessFlags, platform::d3d::kCpuAccessWrite);
  const platform::d3d::Resource* indices = device_->GetQuadIndexBuffer()->GetD3DBuffer();
  ASSERT_NE(indices, nullptr);
  // 24,000 bytes are 12,000 indices of 16 bits: two halves of 1,000 quads with six indices each.
  EXPECT_EQ(indices->Buffer().byteWidth, 24000u);
  EXPECT_EQ(indices->Buffer().bindFlags, platform::d3d::kBindIndexBuffer);
  EXPECT_EQ(Contents<uint16_t>(indices, 0, 12), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  // Quad 999 closes the first half: its indices start at 999 x 6 = 5994 and its vertices at 999 x
  // 4 = 3996.
  EXPECT_EQ(Contents<uint16_t>(indices, 2 * 5994, 6), (std::vector<uint16_t>{3996, 3997, 3998, 3996, 3998, 3999}));
  // The second half covers the same vertices again, split along the other diagonal.
  EXPECT_EQ(Contents<uint16_t>(indices, 2 * 6000, 6), (std::vector<uint16_t>{0, 3, 1, 0, 2, 3}));
  EXPECT_EQ(Contents<uint16_t>(indices, 2 * 11994, 6), (std::vector<uint16_t>{3996, 3999, 3997, 3996, 3998, 3999}));

  manager_->ReleaseDevice(kDeviceStatusIdle);
  EXPECT_EQ(device_->GetFullScreenQuad(), nullptr) << "they go with the Direct3D device";
  ASSERT_TRUE(manager_->CreateDevice(*manager_->GetSettings()));
  // The render device is the same object as before; it makes its buffers anew when the manager
  // creates another Direct3D device.
  ASSERT_NE(device_->GetQuadIndexBuffer(), nullptr);
  EXPECT_NE(device_->GetQuadIndexBuffer()->GetD3DBuffer(), nullptr);
}

TEST_F(PCDX11BuffersTest, StaticDataIsUploadedIntoItsPoolRangeAtTheNextTakeOver) {
  // Takes 200 x 32 = 6,400 bytes without giving data, so the next buffer starts at byte 6,400,
  // which is vertex 200.
  PCDX11StaticVertexBuffer first(device_.get(), device_->GetStaticVertexPool(), 32, 200, nullptr);
  std::vector<uint32_t> data(3 * 8);
  for (uint32_t i = 0; i < data.size(); ++i) data[i] = 0xC0DE0000u + i;
  PCDX11StaticVertexBuffer vertices(device_.get(), device_->GetStaticVertexPool(), 32, 3, data.data());
  EXPECT_EQ(vertices.GetAllocation().offset, 6400u);
  EXPECT_EQ(vertices.GetBaseVertex(), 200u);
  EXPECT_EQ(first.GetD3DBuffer(), vertices.GetD3DBuffer());
  const uint32_t before = Uploads();
  RunFrame();
  EXPECT_EQ(Uploads(), before + 1) << "only the buffer given data is uploaded";
  EXPECT_EQ(Contents<uint32_t>(vertices.GetD3DBuffer(), 6400, 24), data);
  RunFrame();
  EXPECT_EQ(Uploads(), before + 1) << "once";

  PCDX11StaticIndexBuffer ownIndices(device_.get(), device_->GetStaticIndexPool(), 9, nullptr);
  ASSERT_NE(ownIndices.GetOwnedData(), nullptr);
  // No source was passed, so the buffer supplies memory of its own, and the last of its nine
  // indices reads 0.
  EXPECT_EQ(ownIndices.GetOwnedData()[8], 0u);
  const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
  PCDX11StaticIndexBuffer indices(device_.get(), device_->GetStaticIndexPool(), 6, quad);
  EXPECT_EQ(indices.GetStartIndex(), indices.GetAllocation().offset / 2);
  EXPECT_EQ(indices.GetStartIndex(), 9u);
  RunFrame();
  // Nine indices of two bytes lie in front, hence byte 18.
  EXPECT_EQ(Contents<uint16_t>(indices.GetD3DBuffer(), 18, 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(PCDX11BuffersTest, ABufferDestroyedWhileItsUploadIsQueuedTakesTheUploadOut) {
  const uint32_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint32_t before = Uploads();
  {
    // Its upload is still queued when the scope ends. Left in the queue, it would refer to a
    // buffer that no longer exists.
    PCDX11StaticVertexBuffer gone(device_.get(), device_->GetStaticVertexPool(), 32, 1, data);
  }
  auto kept = std::make_unique<PCDX11StaticVertexBuffer>(device_.get(), device_->GetStaticVertexPool(), 32, 1, data);
  RunFrame();
  EXPECT_EQ(Uploads(), before + 1) << "only the buffer that still exists";
  EXPECT_EQ(kept->GetAllocation().offset, 0u) << "the destroyed one gave its range back";
}

TEST_F(PCDX11BuffersTest, AFailedCreationLeavesANullBufferAndAStaticBufferWithoutRoomQueuesNothing) {
  platform::d3d::InjectFailure(CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
  PCDX11SimpleDynamicVertexBuffer failed(manager_.get(), 16, 4);
  EXPECT_EQ(failed.GetD3DBuffer(), nullptr);
  // The injected failure is used up by the first creation, so this one succeeds.
  PCDX11SimpleStaticVertexBuffer made(manager_.get(), 4, 1, "abcd");
  EXPECT_NE(made.GetD3DBuffer(), nullptr);

  const uint32_t before = Uploads();
  // The source is one byte although the buffer asks for a page and one byte more, so the test
  // relies on a buffer without room not reading it.
  const uint8_t byte = 7;
  PCDX11StaticVertexBuffer tooLarge(device_.get(), device_->GetStaticVertexPool(), 1,
                                    PCDX11RenderDevice::kStaticPoolPageBytes + 1, &byte);
  EXPECT_EQ(tooLarge.GetD3DBuffer(), nullptr);
  RunFrame();
  EXPECT_EQ(Uploads(), before);
}

}  // namespace
}  // namespace zyn
