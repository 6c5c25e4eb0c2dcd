/*
 * Checks the render device's quad drawing against a recording D3D context. A draw must fill the
 * dynamic vertex buffer through one discard map, bind it and finish with the draw call, while a
 * map that fails must leave neither unmap nor draw behind. The fixture makes a 1280 x 720 device
 * and then clears the context's log, so the exact call counts cover the test's own draw alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextOp;

class PCDX11ScreenQuadsTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(1280, 720);
    Context()->ClearLog();
  }
};

// Mirrors one vertex as it lies in the buffer: 12 bytes of position, 4 of colour and 16 of values
// make 32, the stride expected when the buffer is bound.
struct WrittenVertex {
  float x, y, z;
  uint32_t colour;
  float values[4];
};

TEST_F(PCDX11ScreenQuadsTest, QuadVerticesFillTheDynamicBufferAndDrawAStripOfFour) {
  device_->DrawQuadVertices(-1.0f, -0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);

  platform::d3d::Resource* buffer = device_->GetDynamicQuad()->GetD3DBuffer();
  ASSERT_NE(buffer, nullptr);
  uint32_t maps = 0, unmaps = 0;
  bool bound = false;
  for (const platform::d3d::ContextCall& call : Context()->GetLog()) {
    if (call.object != buffer) continue;
    if (call.op == ContextOp::Map && call.args[1] == platform::d3d::kMapWriteDiscard) ++maps;
    if (call.op == ContextOp::Unmap) ++unmaps;
    if (call.op == ContextOp::SetVertexBuffer && call.args[0] == 0 && call.args[1] == 32) bound = true;
  }
  EXPECT_EQ(maps, 1u) << "one discard map";
  EXPECT_EQ(unmaps, 1u);
  EXPECT_TRUE(bound) << "the quad buffer at input slot 0";
  WrittenVertex vertices[4];
  std::memcpy(vertices, buffer->GetSubresource(0)->bytes.data(), sizeof(vertices));
  // The arguments give two opposite corners, (-1, -0.5) and (0.5, 1). The strip zigzags right,
  // left, right, left, so its two triangles together cover the rectangle.
  const float corners[4][2] = {{0.5f, -0.5f}, {-1.0f, -0.5f}, {0.5f, 1.0f}, {-1.0f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vertices[i].x, corners[i][0]) << i;
    EXPECT_EQ(vertices[i].y, corners[i][1]) << i;
    EXPECT_EQ(vertices[i].z, 0.0001f);
    EXPECT_EQ(vertices[i].colour, 0xFFFFFFFFu);
    EXPECT_EQ(vertices[i].values[2], 1.0f);
  }
  const auto log = Context()->GetLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().op, ContextOp::Draw);
  EXPECT_EQ(log.back().args[0], 4u);
  EXPECT_EQ(log.back().args[1], 0u);
}

TEST_F(PCDX11ScreenQuadsTest, AFailedMapDrawsNothing) {
  // Injected only after SetUp has made the device, so making the device cannot run into it.
  platform::d3d::InjectFailure(platform::d3d::CallKind::Map, platform::d3d::kErrorDeviceRemoved);
  device_->DrawQuadVertices(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFF000000u);
  EXPECT_EQ(Context()->GetCallCount(ContextOp::Map), 1u);
  EXPECT_EQ(Context()->GetCallCount(ContextOp::Unmap), 0u) << "nothing mapped";
  EXPECT_EQ(Context()->GetCallCount(ContextOp::Draw), 0u) << "a discarded buffer is not drawn";
}

}  // namespace
}  // namespace zyn
