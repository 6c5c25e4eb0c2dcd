/*
 * Checks which classes stand behind the pointers a DX11 render device's factory calls return, and
 * the state those objects start in. The fixture makes the device, and the tests ask it for objects
 * and use dynamic_cast to see what came back. Flag arguments decide between heap objects, which
 * are given up with Release, and frame objects, which live between BeginFrame and EndFrame and are
 * destroyed by hand. A matrix state spans both: the object outlives the frame, while its palette
 * block goes stale when the next frame begins.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/streams/PCDX11RenderBuffers.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11ProceduralTexture.h"
#include "engine/render/dx11/textures/PCDX11RenderImage.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/FormatBlocks.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

class PCDX11DeviceCreationTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(1280, 720);
  }
};

TEST_F(PCDX11DeviceCreationTest, HeapFactoriesMakeTheBackEndsObjects) {
  RenderResource* texture = device_->CreateTexture();
  EXPECT_NE(dynamic_cast<PCDX11Texture*>(texture), nullptr);
  RenderResource* image = device_->CreateRenderImage(nullptr);
  EXPECT_NE(dynamic_cast<PCDX11RenderImage*>(image), nullptr);

  // The cast result is asserted, not just expected, because the lines after it dereference the
  // pointer.
  auto* procedural = dynamic_cast<PCDX11ProceduralTexture*>(device_->CreateProceduralTexture(32, 16, 1, 0, 0));
  ASSERT_NE(procedural, nullptr);
  EXPECT_EQ(procedural->GetWidth(), 32);
  EXPECT_EQ(procedural->GetHeight(), 16);

  // The count comes before the stride, and the getters would show the two swapped. The last
  // argument 0 gives a static buffer; the 1 passed for the indices below gives a dynamic one.
  auto* vertices = dynamic_cast<PCDX11ExternalVertexBuffer*>(device_->CreateVertexBuffer(10, 24, 0));
  ASSERT_NE(vertices, nullptr);
  EXPECT_EQ(vertices->GetStride(), 24u);
  EXPECT_EQ(vertices->GetVertexCount(), 10u);
  EXPECT_FALSE(vertices->IsDynamic());
  auto* dynamicIndices = dynamic_cast<PCDX11ExternalIndexBuffer*>(device_->CreateIndexBuffer(30, 1));
  ASSERT_NE(dynamicIndices, nullptr);
  EXPECT_TRUE(dynamicIndices->IsDynamic());
  EXPECT_EQ(dynamicIndices->GetIndexCount(), 30u);

  auto* target = dynamic_cast<PCDX11HeapRenderTarget*>(device_->CreateRenderTarget(64, 32, 0, 0));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetFormat(), 28u) << "format 0: R8G8B8A8_UNORM";
  auto* depth = dynamic_cast<PCDX11HeapDepthBuffer*>(device_->CreateDepthBuffer(64, 32, 0, 0));
  ASSERT_NE(depth, nullptr);
  // The expected value is read from the current adapter, so the check holds for whichever depth
  // format that adapter has.
  EXPECT_EQ(depth->GetDepthTexture().GetFormat(), manager_->GetCurrentAdapter()->depthFormat)
      << "format 0: the adapter's depth format";
  auto* given = dynamic_cast<PCDX11HeapDepthBuffer*>(
      device_->CreateDepthBuffer(64, 32, 0x40, platform::d3d::kFormatR24G8Typeless));
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->GetDepthTexture().GetFormat(), platform::d3d::kFormatR24G8Typeless) << "flag 0x40: as given";

  // The pointers have different static types, and a braced list needs a single element type, hence
  // the casts.
  for (RenderResource* resource : {texture, image, static_cast<RenderResource*>(procedural),
                                   static_cast<RenderResource*>(vertices), static_cast<RenderResource*>(dynamicIndices)}) {
    resource->Release();
  }
  target->Release();
  depth->Release();
  given->Release();
  RunFrames(3);
}

// For the vertex buffer, the target and the depth buffer, a second cast to the heap class must
// fail. The first cast alone would also accept a class derived from the frame class.
TEST_F(PCDX11DeviceCreationTest, FrameFlagsPlaceObjectsInTheFrame) {
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  auto* vertices = dynamic_cast<PCDX11RenderVertexBuffer*>(device_->CreateVertexBuffer(4, 16, 2));
  ASSERT_NE(vertices, nullptr);
  EXPECT_EQ(dynamic_cast<PCDX11ExternalVertexBuffer*>(vertices), nullptr) << "not on the release chain";
  EXPECT_TRUE(vertices->IsDynamic()) << "frame buffers are dynamic";
  auto* indices = dynamic_cast<PCDX11RenderIndexBuffer*>(device_->CreateIndexBuffer(6, 2));
  ASSERT_NE(indices, nullptr);
  EXPECT_TRUE(indices->IsDynamic());

  // The flags passed are 0x14, and bit 0x4 must be gone from what the target reports.
  auto* target = dynamic_cast<PCDX11DefaultRenderTarget*>(device_->CreateRenderTarget(64, 32, 0x10 | 0x4, 0));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(dynamic_cast<PCDX11HeapRenderTarget*>(target), nullptr);
  EXPECT_EQ(target->GetFlags() & 0x4u, 0u) << "a frame target is never kept";
  auto* depth = dynamic_cast<PCDX11DepthBuffer*>(device_->CreateDepthBuffer(64, 32, 0x10, 0));
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(dynamic_cast<PCDX11HeapDepthBuffer*>(depth), nullptr);
  // Frame memory is rewound, never freed: the objects end with the frame.
  vertices->~PCDX11RenderVertexBuffer();
  // A destructor called by name cleans up without giving memory back, which delete would attempt.
  // The calls come before EndFrame, while the frame holding the objects is still open.
  indices->~PCDX11RenderIndexBuffer();
  target->~PCDX11DefaultRenderTarget();
  depth->~PCDX11DepthBuffer();
  device_->EndFrame();
  device_->WaitForIdle();
}

// The scale sits on the diagonal, so one element read back tells which matrix was copied.
Matrix Scaled(float scale) {
  Matrix matrix;
  matrix.BuildScale(scale, scale, scale);
  return matrix;
}

TEST_F(PCDX11DeviceCreationTest, MatrixStatesTakeTheirPaletteInTheFrame) {
  auto* state = dynamic_cast<PCDX11MatrixState*>(device_->CreateMatrixState());
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(state->IsCurrent()) << "no block yet";
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  ASSERT_TRUE(state->Allocate(0));
  EXPECT_EQ(state->GetCount(), 1u) << "zero matrices take a block for one";

  // A second Allocate in the same frame replaces the block for one matrix by a block for three.
  ASSERT_TRUE(state->Allocate(3));
  EXPECT_EQ(state->GetCount(), 3u);
  const Matrix palette[3] = {Scaled(1.0f), Scaled(2.0f), Scaled(3.0f)};
  // Three matrices from index 1 would fill slots 1 to 3, but the block ends at slot 2. Slots 1 and
  // 2 get scales 1 and 2, and slot 0 stays zero.
  state->SetFirstSet(palette, 1, 3);  // the third falls past the block
  EXPECT_EQ(state->GetFirstSet()[0].m[0][0], 0.0f);
  EXPECT_EQ(state->GetFirstSet()[1].m[0][0], 1.0f);
  EXPECT_EQ(state->GetFirstSet()[2].m[0][0], 2.0f);
  EXPECT_EQ(state->GetHeader()->first.m[0][0], 0.0f) << "the first set leaves the header";
  state->SetSecondSet(palette + 2, 0, 1);
  EXPECT_EQ(state->GetSecondSet()[0].m[1][1], 3.0f);
  EXPECT_EQ(state->GetHeader()->first.m[1][1], 3.0f) << "from index 0 the header takes it too";
  const Vector4 vectors[2] = {{1.0f, 2.0f, 3.0f, 4.0f}, {5.0f, 6.0f, 7.0f, 8.0f}};
  state->SetVectors(vectors, 1, 2);
  EXPECT_EQ(state->GetVectors()[2].w, 8.0f);
  // A null source clears the range instead of copying into it, here vector 2 alone.
  state->SetVectors(nullptr, 2, 1);
  EXPECT_EQ(state->GetVectors()[2].w, 0.0f);
  EXPECT_EQ(state->GetVectors()[1].x, 1.0f) << "the cleared range only";
  EXPECT_TRUE(state->IsCurrent());
  device_->EndFrame();
  device_->WaitForIdle();
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  EXPECT_FALSE(state->IsCurrent()) << "a block of the last frame";
  device_->EndFrame();
  device_->WaitForIdle();
  state->Release();

  // An explicit arena too small for the block leaves the state without one.
  LinearArena small(256, 0, 0, nullptr, "small", 0);
  auto* own = new PCDX11MatrixState(device_.get(), &small, PCDX11MatrixArena::Building);
  EXPECT_TRUE(own->Allocate(1));
  // The arena holds the block for one matrix but has no room for the next one, for two. The failed
  // call also gives up the earlier block, so the count drops to 0.
  EXPECT_FALSE(own->Allocate(2));
  EXPECT_EQ(own->GetCount(), 0u);
  EXPECT_FALSE(own->IsCurrent());
  own->SetFirstSet(palette, 0, 1);  // nothing to write into
  own->Release();
}

}  // namespace
}  // namespace zyn
