// The Direct3D 9 device's frame on the recording device: refused frames and
// their ending, the frame clock, clears and target changes made into drawables,
// immediate and user primitives copied into the frame's pools as batch
// drawables, and debug lines in batches. The drawables are taken as the device
// hands them on; what they draw is the call log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx11/draws/ImmediateLineBatch.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCFrameDrawables.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"
#include "engine/render/dx9/drawables/PCPrimitive.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/drawables/PCRenderImage.h"
#include "engine/render/dx9/materials/PCBuiltInMaterials.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/render/params/DrawParams.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"
#include "tools/packer/textures/PCD9TextureWriter.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

// The fixture hands over a device with a frame already open and collects the drawables it emits in
// captured_. Tests that need their own BeginFrame therefore call EndFrame first, and those that
// count Direct3D calls clear the call log just before the step they measure.
class PCRenderDeviceFrameTest : public PCFrameFixture {};

TEST_F(PCRenderDeviceFrameTest, ARefusedFrameDrawsNothingAndTheNextBeginFrameEndsIt) {
  device_->EndFrame();
  PCRenderContext* context = device_->GetCurrentContext();
  ASSERT_NE(context, nullptr);
  // Three is the first count that is refused, the limit being two.
  context->SetLostFrames(3);
  const uint32_t before = device_->GetFrameIndex();
  // The refusal resets the count to 0, so the next BeginFrame is accepted. If the count stayed at
  // 3, the context would refuse frames for good.
  EXPECT_FALSE(device_->BeginFrame(0.0f)) << "more than two lost frames";
  EXPECT_EQ(context->GetLostFrames(), 0u) << "counting starts again";
  EXPECT_TRUE(device_->IsInFrame()) << "the refused frame stays open";
  EXPECT_TRUE(device_->IsFrameSkipped());
  const std::vector<BatchVertex> quad = Vertices(4);
  Matrix identity;
  identity.SetIdentity();
  device_->AddClear(kEngineClearColour, 1, 0.0f, Vector4{}, 1.0f, 0);
  // Both calls are made while the frame is open but skipped. They must be dropped without a
  // drawable, so callers need not test for a skipped frame themselves.
  device_->DrawScreenQuad(&identity, nullptr, quad.data(), 1, kFrameQuadKind, 0.0f);
  EXPECT_TRUE(captured_.drawables.empty());

  EXPECT_TRUE(device_->BeginFrame(0.0f));
  // Two BeginFrame calls move the index by two, although the first was refused. Anything keyed by
  // frame index thus still sees a new number for the skipped frame.
  EXPECT_EQ(device_->GetFrameIndex(), before + 2) << "the skipped frame was ended and counted";
  EXPECT_FALSE(device_->IsFrameSkipped());
}

TEST_F(PCRenderDeviceFrameTest, FramesEndedWhileTheDeviceIsLostCountUpAndADrawnFrameStartsTheCountAgain) {
  PCRenderContext* context = device_->GetCurrentContext();
  ASSERT_NE(context, nullptr);
  context->SetLostFrames(2);
  ASSERT_TRUE(device_->EndFrame());
  EXPECT_EQ(context->GetLostFrames(), 0u) << "a frame on a working device";

  ASSERT_TRUE(device_->BeginFrame(0.0f));
  // Marking the manager lost leaves the open frame as it is, so the first EndFrame in the loop
  // ends a frame begun normally and the later ones end refused frames.
  GetPCDeviceManager()->MarkLost();
  // EndFrame keeps succeeding because a refused BeginFrame leaves its frame open. Each pass
  // therefore adds one lost frame: 1, 2, then 3.
  for (uint32_t lost = 1; lost <= 3; ++lost) {
    ASSERT_TRUE(device_->EndFrame());
    EXPECT_EQ(context->GetLostFrames(), lost);
    EXPECT_FALSE(device_->BeginFrame(0.0f)) << "refused while lost; the count is read once it is back";
  }
}

TEST_F(PCRenderDeviceFrameTest, TheFrameClockAddsEachFramesTruncatedMilliseconds) {
  const uint32_t before = device_->GetTotalMilliseconds();
  device_->EndFrame();
  // 0.0166 seconds are 16.6 milliseconds, and the clock takes 16. The fraction is cut off per
  // frame, not carried into the next one.
  ASSERT_TRUE(device_->BeginFrame(0.0166f));
  EXPECT_EQ(device_->GetTotalMilliseconds() - before, 16u);
}

TEST_F(PCRenderDeviceFrameTest, FrameRecordsForTheEffectJobsAreAlignedFrameMemoryUntilTheFrameIsSpent) {
  constexpr uintptr_t kRecordAlignment = 16;
  auto* first = static_cast<uint8_t*>(device_->AllocFrameRecord36());
  auto* second = static_cast<uint8_t*>(device_->AllocFrameRecord36());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % kRecordAlignment, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % kRecordAlignment, 0u);
  // The signed difference also shows that the second record lies behind the first, by at least a
  // whole record.
  EXPECT_GE(second - first, PCRenderDevice::kFrameRecordBytes) << "records never overlap";
  std::memset(first, 0xAB, PCRenderDevice::kFrameRecordBytes);
  // Spend the frame's memory: then no record, and the refusal is counted.
  for (uint32_t chunk : {1u << 20, 1u << 12, 16u}) {
    while (device_->AllocFrame(chunk, 0) != nullptr) {
    }
  }
  // Read after the filling loop, whose own failing allocations may have been counted too, so the
  // difference below belongs to the one refused record.
  const uint64_t refused = device_->GetTotals().frameAllocationsRefused;
  EXPECT_EQ(device_->AllocFrameRecord36(), nullptr);
  EXPECT_EQ(device_->GetTotals().frameAllocationsRefused, refused + 1);
}

TEST_F(PCRenderDeviceFrameTest, ClearsBecomeDrawablesThatClearWithDirect3DFlags) {
  device_->AddClear(kEngineClearColour, 0, 0.0f, Vector4{}, 1.0f, 0);
  EXPECT_TRUE(captured_.drawables.empty()) << "passes 0 make no drawable";

  struct Case {
    uint32_t engineFlags;
    uint32_t d3dFlags;
  };
  // Each engine flag is translated by itself and then all three together. The last case, a bit
  // that is none of the three, must give 0 instead of leaking through to Direct3D.
  const Case cases[] = {{kEngineClearColour, d3d::kClear9Target},
                        {kEngineClearDepth, d3d::kClear9ZBuffer},
                        {kEngineClearStencil, d3d::kClear9Stencil},
                        {kEngineClearColour | kEngineClearDepth | kEngineClearStencil,
                         d3d::kClear9Target | d3d::kClear9ZBuffer | d3d::kClear9Stencil},
                        {1u, 0u}};
  for (const Case& c : cases) EXPECT_EQ(D3DClearFlagsOf(c.engineFlags), c.d3dFlags) << c.engineFlags;

  const Vector4 red{1.0f, 0.0f, 0.0f, 1.0f};
  // The pass mask 2 is not zero, so a drawable is made. Nothing is cleared yet: the Direct3D call
  // comes when the drawable's Draw runs.
  device_->AddClear(kEngineClearColour | kEngineClearDepth, 2, 5.0f, red, 0.5f, 7);
  const auto clears = captured_.Of<PCClearDrawable>();
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0]->sortValue, 5.0f);
  d3d_->ClearCalls();
  clears[0]->Draw(0, nullptr);
  const auto calls = Calls(d3d::Call9::Clear);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].a, d3d::kClear9Target | d3d::kClear9ZBuffer);
  // Direct3D packs colours as alpha, red, green, blue: 1, 1, 0, 0 in that order become FF, FF, 00,
  // 00.
  EXPECT_EQ(calls[0].b, 0xFFFF0000u) << "the colour as a Direct3D colour";
  // The stencil value is passed on even though the stencil flag is not set. The flags decide what
  // the clear touches.
  EXPECT_EQ(calls[0].c, 7u);
  EXPECT_EQ(calls[0].depth, 0.5f);
}

TEST_F(PCRenderDeviceFrameTest, TargetChangesBindTheirTargetsAndDepthBuffer) {
  device_->AddSetRenderTarget(nullptr, nullptr, 0, 0, 0.0f);
  EXPECT_TRUE(captured_.drawables.empty()) << "passes 0 make no drawable";
  auto* target = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, 0, 0));
  auto* depth = static_cast<PCHeapDepthBuffer*>(device_->CreateDepthBuffer(64, 32, 0, 0));
  ASSERT_NE(target, nullptr);
  ASSERT_NE(depth, nullptr);
  // Null stands for no target change when the pass mask is 0, as above. Here pass mask 2 makes a
  // drawable that keeps the two surfaces until it is drawn, so both must outlive it.
  device_->AddSetRenderTarget(target, depth, 0, 2, 0.0f);
  const auto changes = captured_.Of<PCSetRTDrawable>();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->GetTargetCount(), 1u);
  EXPECT_EQ(changes[0]->GetTarget(0), static_cast<IRenderSurface*>(target));
  EXPECT_EQ(changes[0]->GetDepthBuffer(), static_cast<IRenderSurface*>(depth));
  d3d_->ClearCalls();
  changes[0]->Draw(0, nullptr);
  EXPECT_EQ(Calls(d3d::Call9::SetRenderTarget).size(), 1u);
  EXPECT_EQ(Calls(d3d::Call9::SetDepthStencilSurface).size(), 1u);
  EXPECT_NE(states_->GetDepthBuffer(), &depth_);
  // The screen effects drawn after the change read its targets as bound.
  EXPECT_EQ(device_->GetRenderStates().boundColourTarget, target);
  EXPECT_EQ(device_->GetRenderStates().boundDepthTarget, depth);
  // The fixture's own surfaces are bound again before the two test surfaces are released, so the
  // state manager no longer has them bound when they go.
  states_->SetRenderTargets(&target_, nullptr, nullptr, nullptr, 1);
  states_->SetDepthBuffer(&depth_);
  EXPECT_EQ(device_->GetRenderStates().boundColourTarget, nullptr) << "the device's own surface";
  target->Release();
  depth->Release();
}

TEST_F(PCRenderDeviceFrameTest, TheDrawImmediateCallMakesABatchOfItsQuadsWithTheFlagsDefaultMaterial) {
  const std::vector<BatchVertex> quad = Vertices(4);
  Matrix identity;
  identity.SetIdentity();
  device_->DrawScreenQuad(&identity, nullptr, quad.data(), 0, kFrameQuadKind, 0.0f);
  EXPECT_TRUE(captured_.drawables.empty()) << "a count of 0 draws nothing";

  struct Case {
    uint32_t flags;
    Vector4 parameter;
  };
  // The two flag bits steer the first parameter vector separately: 0x400000 doubles the value from
  // 1 to 2, and 0x200000 moves it from x to y. Both together, 0x600000, give 2 in y.
  const Case cases[] = {
      {0, {1, 0, 0, 0}}, {0x400000, {2, 0, 0, 0}}, {0x200000, {0, 1, 0, 0}}, {0x600000, {0, 2, 0, 0}}};
  for (const Case& c : cases) {
    captured_.drawables.clear();
    // The shared block and blended depth writes never reach an immediate batch.
    const uint32_t flags = kFrameQuadKind | c.flags | kPrimitiveSharedBlock | kPrimitiveBlendedWritesDepth | 1u;
    device_->DrawScreenQuad(&identity, nullptr, quad.data(), 1, flags, 3.0f);
    const auto batches = captured_.Of<PCNGAPrimitive>();
    ASSERT_EQ(batches.size(), 1u) << c.flags;
    const PCBatchRecord& record = *batches[0]->GetRecord();
    EXPECT_EQ(record.flags, kFrameQuadKind | c.flags | 1u);
    EXPECT_EQ(record.primitiveCount, 1u);
    EXPECT_EQ(record.indices, nullptr) << "quads without indices draw over the shared quad list";
    EXPECT_EQ(std::memcmp(&record.parametersA[0], &c.parameter, sizeof(Vector4)), 0) << c.flags;
    EXPECT_EQ(batches[0]->GetMaterial(), device_->GetMaterials().GetBuiltIns().GetDefault(DefaultMaterialIndex(flags)));
    ASSERT_NE(record.vertices, nullptr);
    EXPECT_EQ(record.vertices->GetVertexCount(), 4u);
    const auto* copied = static_cast<const PCDynamicVertexBuffer*>(record.vertices);
    // The vertices are compared inside the pool's buffer. Since the device copied them, the caller
    // may reuse or free its array once the call returns.
    EXPECT_EQ(std::memcmp(copied->GetWritePointer(), quad.data(), 4 * sizeof(BatchVertex)), 0);
  }
}

TEST_F(PCRenderDeviceFrameTest, AnImageDrawsItsQuadThroughTheDevicesOwnCall) {
  auto* image = static_cast<PCRenderImage*>(device_->CreateRenderImage(nullptr));
  ASSERT_NE(image, nullptr);
  const std::vector<uint8_t> data = packer::WritePCD9Texture({.width = 64, .height = 32, .levels = 1});
  image->Fill(data.data(), static_cast<uint32_t>(data.size()), 0);
  image->DrawQuad(10.0f, 20.0f, 100.0f, 50.0f, 0.25f, 0xFF00FF00, true);
  const auto batches = captured_.Of<PCNGAPrimitive>();
  ASSERT_EQ(batches.size(), 1u);
  const PCBatchRecord& record = *batches[0]->GetRecord();
  EXPECT_EQ(record.textures[0], image->GetTexture());
  EXPECT_EQ(record.primitiveCount, 1u);
  const auto* vertices =
      static_cast<const BatchVertex*>(static_cast<const PCDynamicVertexBuffer*>(record.vertices)->GetWritePointer());
  // Left edge 10 plus width 100 is 110, and 0.5 / 64 = 0.0078125 is taken off, which gives
  // 109.9921875.
  EXPECT_FLOAT_EQ(vertices[2].x, 110.0f - 0.5f / 64.0f);
  EXPECT_EQ(vertices[3].colour, 0xFF00FF00u);
  // Two-sided (flag 0x40): the quad over the shared quad list, back faces then
  // front faces.
  d3d_->ClearCalls();
  batches[0]->DrawInPass(1);
  const auto draws = Calls(d3d::Call9::DrawIndexedPrimitive);
  // A two-sided quad is drawn twice, once per facing, and each draw covers the two triangles of
  // the one quad.
  ASSERT_EQ(draws.size(), 2u);
  for (const d3d::CallRecord9& draw : draws) EXPECT_EQ(draw.b, 2u) << "one quad, two triangles";
  image->Release();
}

TEST_F(PCRenderDeviceFrameTest, UserQuadsBecomeTwoTrianglesEachAlongTheDiagonalTheFlagsChoose) {
  DrawParams params(true, device_);
  ASSERT_NE(params.block, nullptr);
  const std::vector<BatchVertex> vertices = Vertices(8);
  const uint16_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  struct Case {
    uint32_t flags;
    std::vector<uint16_t> expected;
  };
  // Without the flag, quad 0 1 2 3 splits along 0-2 into 0 1 2 and 0 2 3. With it the shared edge
  // is 0-3, giving 0 3 1 and 0 2 3. The second quad repeats the pattern with 4 added to each
  // index.
  const Case cases[] = {{kFrameQuadKind, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
                        {kFrameQuadKind | kPrimitiveSecondQuadHalf, {0, 3, 1, 0, 2, 3, 4, 7, 5, 4, 6, 7}}};
  for (const Case& c : cases) {
    captured_.drawables.clear();
    params.SetFlags(c.flags);
    params.passMask = 0xFFFF;
    device_->DrawVertices(&params, vertices.data(), device_->GetBuiltInFormat(0), 8, indices, 2, 0.0f);
    const auto batches = captured_.Of<PCNGAPrimitive>();
    ASSERT_EQ(batches.size(), 1u);
    const PCBatchRecord& record = *batches[0]->GetRecord();
    ASSERT_NE(record.indices, nullptr);
    // Six indices per quad, so the pool's index buffer is larger than the eight indices the caller
    // gave. The record's kind and count are rewritten to match.
    EXPECT_EQ(record.indices->GetIndexCount(), 12u) << "two quads give 12 indices";
    EXPECT_EQ(record.primitiveCount, 4u) << "drawn as four triangles";
    EXPECT_EQ(PrimitiveKindOf(record.flags), PCPrimitiveKind::TriangleList);
    const auto* written = static_cast<const PCDynamicIndexBuffer*>(record.indices)->GetWritePointer();
    EXPECT_EQ(std::vector<uint16_t>(written, written + 12), c.expected);
  }
  // Fewer vertices than the primitives take are refused rather than read past.
  captured_.drawables.clear();
  params.SetFlags(0);
  // Two triangles without indices need six vertices and five are given, so the call is dropped
  // before a copy could run past the array.
  device_->DrawVertices(&params, vertices.data(), device_->GetBuiltInFormat(0), 5, nullptr, 2, 0.0f);
  EXPECT_TRUE(captured_.drawables.empty());
  // Passes the material does not draw in are dropped; none left draws nothing.
  params.passMask = 0;
  device_->DrawVertices(&params, vertices.data(), device_->GetBuiltInFormat(0), 0, nullptr, 1, 0.0f);
  EXPECT_TRUE(captured_.drawables.empty());
  params.Release();
}

TEST_F(PCRenderDeviceFrameTest, DebugLinesGoInBatchesOf2000AndANewWidthOrFlagsWordFlushes) {
  // Two points per line, so 4,500 lines need 9,000 points. The x of a point is its index, which
  // lets a stored vertex be recognised.
  std::vector<LinePoint> points(2 * 4500);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {static_cast<float>(i), 1.0f, 2.0f, 0xFFFFFFFFu};
  Matrix move;
  move.SetIdentity();
  move.m[3][0] = 10.0f;
  device_->DrawLines(&move, points.data(), 4500, 0, 1.0f);
  // The first two batches are full at 2,000 lines each, and the remaining 500 wait in the open
  // batch. EndScene is what pushes them out.
  device_->EndScene();
  auto lines = captured_.Of<PCPrimitive>();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->GetPrimitiveCount(), 2000u);
  EXPECT_EQ(lines[1]->GetPrimitiveCount(), 2000u);
  EXPECT_EQ(lines[2]->GetPrimitiveCount(), 500u);
  EXPECT_EQ(PrimitiveKindOf(lines[0]->GetFlags()), PCPrimitiveKind::LineList);
  EXPECT_EQ(lines[0]->GetVertexCount(), 4000u);
  const auto* stored = static_cast<const PCLineVertex*>(lines[0]->GetVertexBuffer()->GetWritePointer());
  // Point 1 has x = 1 and the matrix moves x by 10, so 11 is stored. The transform is applied
  // while the line is added, which lets lines with different matrices share a batch.
  EXPECT_EQ(stored[1].x, 11.0f) << "each point through the matrix";
  EXPECT_EQ(stored[1].w, 1.0f);
  EXPECT_EQ(stored[1].colour, 0xFFFFFFFFu);

  captured_.drawables.clear();
  device_->DrawLines(nullptr, points.data(), 3, 0, 1.0f);
  device_->DrawLines(nullptr, points.data(), 2, 0, 1.0f);
  EXPECT_TRUE(captured_.drawables.empty()) << "the same width and flags share a batch";
  // The flush sends out the 3 + 2 = 5 lines of width 1. The four lines of width 2 stay in the new
  // batch, so just one drawable appears.
  device_->DrawLines(nullptr, points.data(), 4, 0, 2.0f);
  lines = captured_.Of<PCPrimitive>();
  ASSERT_EQ(lines.size(), 1u) << "a new width flushes the first batch";
  EXPECT_EQ(lines[0]->GetPrimitiveCount(), 5u);
  device_->DrawLines(nullptr, points.data(), 1, 0x10000000, 2.0f);
  // A null view opens no scene, but the call still flushes the pending line first. The captured
  // list was not cleared since, so it holds the batches of 5, 4 and 1 lines.
  device_->BeginScene(nullptr, nullptr, nullptr, 0, 0, 0);
  lines = captured_.Of<PCPrimitive>();
  ASSERT_EQ(lines.size(), 3u) << "a new flags word flushes, and so does a scene";
  EXPECT_EQ(lines[1]->GetPrimitiveCount(), 4u);
  EXPECT_EQ(lines[2]->GetPrimitiveCount(), 1u);
}

}  // namespace
}  // namespace zyn
