// Draw parameters: construction values, copy-on-write snapshots within and across frames,
// derived transient parameters and the index checks of the setters.
#include "engine/render/params/DrawParams.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/render/null/NullRenderDevice.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using test::TestRenderDevice;

class DrawParamsTest : public testing::Test {
 protected:
  DrawParamsTest() { device.BeginFrame(TestRenderDevice::kFrameSeconds); }
  ~DrawParamsTest() override {
    if (persistent != nullptr) {
      persistent->Release();
      delete persistent;
    }
  }
  // What the back end does when it queues a draw of persistent parameters.
  DrawParamBlock* Queue(DrawParams* params) {
    DrawParamBlock* snapshot = params->transient ? params->frameCopy : params->MakeWritable();
    params->dirty = 0;
    return snapshot;
  }

  TestRenderDevice device;
  DrawParams* persistent = device.CreateDrawParams(false);
  NullRenderTexture texture{4, 4};
};

TEST_F(DrawParamsTest, FreshParametersCarryTheBlockDefaults) {
  const DrawParamBlock& block = *persistent->block;
  EXPECT_EQ(block.flags, 0u);
  EXPECT_EQ(block.secondFloat, 1.0f);
  EXPECT_EQ(block.thirdFloat, 1.0f);
  EXPECT_EQ(block.largestFloat, FLT_MAX);
  EXPECT_EQ(block.vectors, nullptr);
  EXPECT_EQ(persistent->frameIndex, -1);
  EXPECT_EQ(persistent->dirty, 0u);
  EXPECT_EQ(persistent->vectorCount, 0u);

  DrawParams* transient = device.CreateDrawParams(true);
  ASSERT_NE(transient, nullptr);
  EXPECT_EQ(transient->frameCopy, transient->block);
  EXPECT_EQ(transient->frameIndex, static_cast<int32_t>(device.GetFrameIndex()));
  EXPECT_EQ(transient->dirty, DrawParams::kDirtyAll);
  EXPECT_EQ(transient->vectorCount, 5u);
  transient->Release();  // nothing: frame memory is forgotten
}

TEST_F(DrawParamsTest, SettersChangeOnlyWhatDiffersAndCheckTheirIndices) {
  persistent->SetVector(7, Vector4{1, 2, 3, 4});
  EXPECT_EQ(persistent->vectorCount, 8u);
  EXPECT_EQ(persistent->block->vectors[7].w, 4.0f);
  persistent->dirty = 0;

  persistent->SetTexture(2, &texture);
  EXPECT_EQ(persistent->block->textureMask, 1u << 3);
  persistent->dirty = 0;
  persistent->SetTexture(2, &texture);  // already held
  persistent->SetFlags(0);              // the stored value
  EXPECT_EQ(persistent->dirty, 0u);

  // Outside 0..23 and 0..4: nothing changes.
  persistent->SetVector(24, Vector4{9, 9, 9, 9});
  persistent->SetVector(UINT32_MAX, Vector4{9, 9, 9, 9});
  persistent->SetTexture(5, &texture);
  EXPECT_EQ(persistent->dirty, 0u);
  EXPECT_EQ(persistent->vectorCount, 8u);
  EXPECT_EQ(persistent->block->textureMask, 1u << 3);

  EXPECT_NE(persistent->GetVectors(), nullptr);
  EXPECT_EQ(persistent->vectorCount, 24u);
  EXPECT_EQ(persistent->dirty, DrawParams::kDirtyVectors);
}

TEST_F(DrawParamsTest, SnapshotsCopyWhatChangedAndShareTheRest) {
  persistent->SetVector(0, Vector4{1, 0, 0, 0});
  Matrix world;
  world.SetIdentity();
  persistent->SetMatrix(world);
  DrawParamBlock* first = Queue(persistent);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, persistent->block);
  EXPECT_NE(first->vectors, persistent->block->vectors);  // changed: copied into the frame
  EXPECT_EQ(Queue(persistent), first);                    // nothing changed: still valid

  // Only the vectors change: the snapshot keeps its own copy, the matrix is shared.
  persistent->SetVector(0, Vector4{2, 0, 0, 0});
  DrawParamBlock* second = Queue(persistent);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->vectors[0].x, 1.0f);
  EXPECT_EQ(second->vectors[0].x, 2.0f);
  EXPECT_EQ(second->worldMatrix, first->worldMatrix);

  // The next frame takes a new snapshot from the block itself.
  device.EndFrame();
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  DrawParamBlock* third = Queue(persistent);
  EXPECT_EQ(persistent->frameIndex, static_cast<int32_t>(device.GetFrameIndex()));
  EXPECT_EQ(third->vectors, persistent->block->vectors);  // not dirty: the block's own
}

TEST_F(DrawParamsTest, DerivedParametersWriteTheirOwnCopyAndLeaveTheSourceSnapshot) {
  persistent->SetFlags(0x10);
  persistent->SetVector(3, Vector4{3, 3, 3, 3});
  DrawParams* derived = device.CreateDrawParams(true);
  persistent->passMask = 0x6;
  derived->Derive(persistent);
  EXPECT_EQ(persistent->dirty, 0u);
  EXPECT_TRUE(derived->transient);
  EXPECT_EQ(derived->passMask, 0x6u);
  DrawParamBlock* shared = derived->block;
  EXPECT_EQ(shared, persistent->frameCopy);

  derived->SetFlags(0x20);  // nothing private yet: a snapshot of its own first
  EXPECT_NE(derived->block, shared);
  EXPECT_EQ(shared->flags, 0x10u);
  EXPECT_EQ(derived->block->flags, 0x20u);
  derived->SetVector(3, Vector4{4, 4, 4, 4});
  EXPECT_EQ(shared->vectors[3].x, 3.0f);
  EXPECT_EQ(derived->block->vectors[3].x, 4.0f);
  derived->SetVector(23, Vector4{5, 5, 5, 5});  // past the vectors in use: still inside the copy
  EXPECT_EQ(derived->block->vectors[23].x, 5.0f);
}

TEST_F(DrawParamsTest, TheDepthRangeAndStreamWordChangeOnlyWhatDiffersAndCopyATransientBlockOnce) {
  DrawParams* derived = device.CreateDrawParams(true);
  derived->Derive(persistent);
  DrawParamBlock* shared = derived->block;
  derived->SetDepthRange(0.0f, 1.0f);  // the stored values
  derived->SetStreamWord(0);
  EXPECT_EQ(derived->dirty, 0u);
  EXPECT_EQ(derived->block, shared);

  derived->SetDepthRange(0.0f, 0.98f);
  DrawParamBlock* own = derived->block;
  EXPECT_NE(own, shared);
  EXPECT_EQ(shared->secondFloat, 1.0f);  // the shared snapshot stays as it was
  derived->SetStreamWord(9);
  derived->SetDepthRange(std::nanf(""), 0.98f);  // a NaN differs
  EXPECT_EQ(derived->block, own);                // copied once, before the first change
  EXPECT_EQ(own->wordA, 9u);
  EXPECT_TRUE(std::isnan(own->firstFloat));

  persistent->SetStreamWord(4);  // persistent: written in place
  EXPECT_EQ(persistent->block->wordA, 4u);
}

TEST_F(DrawParamsTest, TheStencilRecordAndDrawValueChangeOnlyWhatDiffersAndReachTheSnapshot) {
  EXPECT_EQ(persistent->block->stencil, kStencilStateDisabled);
  DrawParams* derived = device.CreateDrawParams(true);
  derived->Derive(persistent);
  DrawParamBlock* shared = derived->block;
  derived->SetStencilState(kStencilStateDisabled);  // the stored values
  derived->SetDrawValue(FLT_MAX);
  EXPECT_EQ(derived->dirty, 0u);
  EXPECT_EQ(derived->block, shared);

  const StencilState masked{{0xFF010005u, 0xFF00000Eu, 0xFFFFu}};
  derived->SetStencilState(masked);
  DrawParamBlock* own = derived->block;
  EXPECT_NE(own, shared);
  EXPECT_EQ(shared->stencil, kStencilStateDisabled) << "the shared snapshot stays as it was";
  derived->SetDrawValue(0.25f);
  EXPECT_EQ(derived->block, own) << "copied once, before the first change";
  EXPECT_EQ(own->stencil, masked);
  EXPECT_EQ(own->largestFloat, 0.25f);

  persistent->SetStencilState(masked);
  persistent->SetDrawValue(std::nanf(""));
  const DrawParamBlock* snapshot = Queue(persistent);
  EXPECT_EQ(snapshot->stencil, masked);
  EXPECT_TRUE(std::isnan(snapshot->largestFloat));
  persistent->SetDrawValue(std::nanf(""));  // a NaN differs from the stored NaN
  EXPECT_NE(persistent->dirty, 0u);
}

TEST_F(DrawParamsTest, TransientParametersWithoutFrameMemoryDoNothing) {
  while (device.AllocFrame(0x100000, 0) != nullptr) {
  }
  EXPECT_EQ(device.CreateDrawParams(true), nullptr);
  DrawParams stranded(true, &device);
  EXPECT_EQ(stranded.block, nullptr);
  stranded.SetFlags(1);
  stranded.SetVector(0, Vector4{1, 1, 1, 1});
  stranded.SetTexture(0, &texture);
  EXPECT_EQ(stranded.MakeWritable(), nullptr);
  EXPECT_GT(device.GetTotals().frameAllocationsRefused, 0u);
}

}  // namespace
}  // namespace zyn
