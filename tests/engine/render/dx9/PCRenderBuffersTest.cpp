/*
 * Checks vertex and index buffers that game code writes on the CPU side and the device draws from.
 * A static buffer is open from creation, is copied into a range of a shared device buffer on
 * Close, and has to keep its bytes when the device is reset or recreated. A dynamic one opens anew
 * in each frame it is written in and has nothing to draw in other frames. The creation flags
 * choose between the two kinds and between frame and heap memory. Buffers are used between
 * BeginFrame and EndFrame wherever they depend on the frame.
 */
#include "engine/render/dx9/buffers/PCRenderBuffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingBuffer9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kBuffersGameWindow = 1;
constexpr uint32_t kDynamicFlag = 1u << 0;
constexpr uint32_t kInFrameFlag = 1u << 1;

// Consecutive byte values, so that a block copied to the wrong place shows up: 200 bytes from 1
// run from 1 to 200 without a repeat. Past 255 the values wrap to 0.
std::vector<uint8_t> Counting(size_t bytes, uint8_t first) {
  std::vector<uint8_t> data(bytes);
  std::iota(data.begin(), data.end(), first);
  return data;
}

// The bytes a device buffer holds for its vertices.
std::vector<uint8_t> BytesOf(const PCVertexBuffer* buffer) {
  // The device buffer is shared, so the bytes start at base vertex times stride, not at 0. The
  // widening to size_t comes before the multiplication, which keeps the product from being cut to
  // 32 bits.
  const std::vector<uint8_t>& all = buffer->GetD3DBuffer()->GetBytes();
  const size_t start = size_t{buffer->GetBaseVertex()} * buffer->GetStride();
  return std::vector<uint8_t>(all.begin() + start, all.begin() + start + size_t{buffer->GetVertexCount()} *
                                                                               buffer->GetStride());
}

class PCRenderBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d::ResetD3DSystem();
    device_ = static_cast<PCRenderDevice*>(CreateD3D9CommonRenderDevice(kBuffersGameWindow, 640, 480));
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    DestroyD3D9CommonRenderDevice();
    d3d::ResetD3DSystem();
  }
  // Tells where an object lives by its address alone: the arena's range includes its first byte
  // and excludes the one just past its end.
  static bool InFrameMemory(const PCRenderDevice* device, const void* object) {
    const LinearArena* arena = device->GetFrameArena();
    const auto* at = static_cast<const uint8_t*>(object);
    return at >= arena->begin && at < arena->begin + arena->size;
  }

  PCRenderDevice* device_ = nullptr;
};

TEST_F(PCRenderBuffersTest, StaticBuffersCopyIntoTheStaticPoolAndKeepTheirBytesAcrossResetAndRecreation) {
  RenderResource* resource = device_->CreateVertexBuffer(10, 20, 0);
  auto* vertices = dynamic_cast<PCExternalVertexBuffer*>(resource);
  ASSERT_NE(vertices, nullptr);
  EXPECT_FALSE(vertices->IsDynamic());
  EXPECT_TRUE(vertices->IsOpen()) << "a static buffer may be written from the start";
  const std::vector<uint8_t> data = Counting(200, 1);
  // Two halves at offsets 0 and 100 fill the 10 x 20 = 200 bytes.
  vertices->Write(data.data(), 100, 0);
  vertices->Write(data.data() + 100, 100, 100);
  // 196 + 8 is 204, past the 200 bytes. The whole write is dropped, not clipped: had its first
  // four bytes gone in, the comparison with `data` below would fail.
  vertices->Write(data.data(), 8, 196);  // past the data: nothing
  vertices->Close();
  EXPECT_FALSE(vertices->IsOpen());
  PCVertexBuffer* buffer = vertices->GetDeviceBuffer();
  ASSERT_NE(buffer, nullptr);
  ASSERT_NE(buffer->GetD3DBuffer(), nullptr);
  EXPECT_EQ(BytesOf(buffer), data);
  // Kept to show that a reset leaves the buffer in the same range of the shared pool.
  const uint32_t base = buffer->GetBaseVertex();

  auto* indices = dynamic_cast<PCExternalIndexBuffer*>(device_->CreateIndexBuffer(6, 0));
  ASSERT_NE(indices, nullptr);
  const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
  indices->Write(quad, sizeof(quad), 0);
  indices->Close();
  ASSERT_NE(indices->GetDeviceBuffer(), nullptr);
  EXPECT_EQ(indices->GetDeviceBuffer()->GetIndexCount(), 6u);
  EXPECT_EQ(indices->GetByteSize(), 12u);

  d3d::GetD3DSystem().deviceLost = true;
  GetPCDeviceManager()->CheckDeviceLost();
  ASSERT_EQ(GetPCDeviceManager()->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(vertices->GetDeviceBuffer()->GetBaseVertex(), base) << "a reset keeps the range";
  // The second loss also fails one reset, which forces a new device. The old device buffers are
  // gone then, so the bytes have to come from the copy kept on the CPU side. The range may differ,
  // so BytesOf looks up the base vertex again.
  d3d::GetD3DSystem().deviceLost = true;
  d3d::GetD3DSystem().failedDeviceResets = 1;
  GetPCDeviceManager()->CheckDeviceLost();
  ASSERT_EQ(GetPCDeviceManager()->GetStatus(), kD3D9StatusCreated);
  ASSERT_NE(vertices->GetDeviceBuffer()->GetD3DBuffer(), nullptr);
  EXPECT_EQ(BytesOf(vertices->GetDeviceBuffer()), data) << "a recreation copies the data again";
  const std::vector<uint8_t>& indexBytes = indices->GetDeviceBuffer()->GetD3DBuffer()->GetBytes();
  uint16_t first[6] = {};
  // The base index counts 16-bit indices, so it is doubled to give a byte offset into the shared
  // buffer.
  std::memcpy(first, indexBytes.data() + size_t{indices->GetDeviceBuffer()->GetBaseIndex()} * 2, sizeof(first));
  EXPECT_EQ(std::memcmp(first, quad, sizeof(quad)), 0);
  resource->Release();
  indices->Release();
  ASSERT_TRUE(device_->BeginFrame(0.016f));
  device_->EndFrame();
}

TEST_F(PCRenderBuffersTest, ADynamicBufferOpensOnItsFirstWriteOfEachFrame) {
  // 4 vertices of 32 bytes make 128 bytes, written below as two halves of 64.
  PCRenderVertexBuffer sprites(device_, 4, 32, true);
  EXPECT_FALSE(sprites.IsOpen());
  EXPECT_EQ(sprites.GetOpenFrame(), kRenderBufferNeverOpened);
  const std::vector<uint8_t> quad = Counting(128, 7);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(device_->BeginFrame(0.016f));
    // No Open call is needed: the first write of a frame opens the buffer and records the frame
    // index. The second write finds that index current and goes on in the same memory; opening
    // again there could lose the first half.
    sprites.Write(quad.data(), 64, 0);
    void* first = sprites.GetData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(sprites.GetOpenFrame(), device_->GetFrameIndex());
    sprites.Write(quad.data() + 64, 64, 64);
    EXPECT_EQ(sprites.GetData(), first) << "the same frame writes the same memory";
    PCVertexBuffer* buffer = sprites.GetDeviceBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetStride(), 32u);
    EXPECT_EQ(std::memcmp(first, quad.data(), quad.size()), 0);
    device_->EndFrame();
  }
  // A frame without a write. The contents of the frame before do not carry over, so a caller has
  // to check the device buffer for null before drawing.
  ASSERT_TRUE(device_->BeginFrame(0.016f));
  EXPECT_EQ(sprites.GetDeviceBuffer(), nullptr) << "not opened in this frame: nothing to draw";
  device_->EndFrame();

  PCRenderIndexBuffer indices(device_, 6, true);
  ASSERT_TRUE(device_->BeginFrame(0.016f));
  // Opening by hand gives memory and a device buffer without any write, for callers that fill the
  // data through GetData.
  indices.Open();
  ASSERT_NE(indices.GetData(), nullptr);
  ASSERT_NE(indices.GetDeviceBuffer(), nullptr);
  EXPECT_EQ(indices.GetDeviceBuffer()->GetIndexCount(), 6u);
  indices.Close();
  device_->EndFrame();
}

TEST_F(PCRenderBuffersTest, TheCreationFlagsPickFrameOrHeapMemoryAndTheDynamicKind) {
  struct Case {
    uint32_t flags;
    bool inFrame;
    bool dynamic;
  };
  // The frame is open around the whole loop because two of the cases take their memory from the
  // frame arena.
  ASSERT_TRUE(device_->BeginFrame(0.016f));
  // A buffer in frame memory is dynamic with or without the dynamic flag. The heap buffers are
  // external resources, while those in frame memory are not.
  for (const Case& c : {Case{0, false, false}, Case{kDynamicFlag, false, true}, Case{kInFrameFlag, true, true},
                        Case{kInFrameFlag | kDynamicFlag, true, true}}) {
    RenderResource* vertices = device_->CreateVertexBuffer(8, 16, c.flags);
    RenderResource* indices = device_->CreateIndexBuffer(8, c.flags);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(InFrameMemory(device_, vertices), c.inFrame) << c.flags;
    EXPECT_EQ(InFrameMemory(device_, indices), c.inFrame) << c.flags;
    EXPECT_EQ(dynamic_cast<PCRenderVertexBuffer*>(vertices)->IsDynamic(), c.dynamic) << c.flags;
    EXPECT_EQ(dynamic_cast<PCRenderIndexBuffer*>(indices)->IsDynamic(), c.dynamic) << c.flags;
    EXPECT_EQ(dynamic_cast<RenderExternalResource*>(vertices) == nullptr, c.inFrame) << c.flags;
    vertices->Release();
    indices->Release();
  }
  device_->EndFrame();
  // One vertex buffer for each of the four cases. The count covers both kinds of memory and does
  // not go down when the buffers are released.
  EXPECT_EQ(device_->GetCounts().vertexBuffers, 4u);
}

}  // namespace
}  // namespace zyn
