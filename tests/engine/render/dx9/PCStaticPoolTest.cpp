/*
 * Tests the pool that places static vertex and index ranges inside shared D3D9 blocks, and the
 * buffers that draw their ranges from it. The fixture starts each pool test from a reset D3D
 * system and a freshly acquired device manager, then borrows the manager's pool. Tests fill
 * buffers with known byte patterns and compare them with the bytes the block holds at the range's
 * offset. Device loss is driven through flags on the D3D system, and single calls are made to fail
 * by injection. The quad index test at the end needs no device and checks only a generated table.
 */
#include "engine/render/dx9/PCStaticPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCQuadIndices.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingBuffer9.h"
#include "tests/engine/render/dx9/RecordingInternalResource.h"

namespace zyn {
namespace {

using platform::d3d::GetD3DSystem;

class PCStaticPoolTest : public ::testing::Test {
 protected:
  // The D3D system is reset before the manager is acquired, so the manager starts without state
  // from an earlier test. A failed ASSERT here makes gtest skip the test body but still run
  // TearDown.
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    RecordedResourceCalls().clear();
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(manager_->ApplySettings(1, RenderDeviceSettings{}));
    pool_ = manager_->GetStaticPool();
    ASSERT_NE(pool_, nullptr);
  }
  // Buffers are locals of the test bodies, so they are gone before the manager is released here.
  // The D3D system is reset last, once the manager no longer uses it.
  void TearDown() override {
    ReleasePCDeviceManager();
    platform::d3d::ClearInjectedFailures();
    platform::d3d::ResetD3DSystem();
  }
  // Bytes count up from the seed and wrap after 255: 160 bytes from seed 100 run 100 to 255, then
  // 0 to 3. Different seeds let a copy to the wrong range show up.
  static std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed) {
    std::vector<uint8_t> data(bytes);
    std::iota(data.begin(), data.end(), seed);
    return data;
  }
  static bool HoldsAt(const PCStaticAllocation& range, const std::vector<uint8_t>& data) {
    // The null and size tests come first, so memcmp never reads past the end of the block.
    return range.buffer != nullptr && range.buffer->GetBytes().size() >= range.offset + data.size() &&
           std::memcmp(range.buffer->GetBytes().data() + range.offset, data.data(), data.size()) == 0;
  }
  // A failing reset makes the manager recreate the device.
  void Recreate() {
    GetD3DSystem().deviceLost = true;
    GetD3DSystem().failedDeviceResets = 1;
    manager_->CheckDeviceLost();
    // An ASSERT in a helper leaves only the helper; the calling test goes on after a failure.
    ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  }
  // No failing reset is asked for here, so the device is reset in place, unlike in Recreate.
  void Reset() {
    GetD3DSystem().deviceLost = true;
    manager_->CheckDeviceLost();
    ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  }

  PCDeviceManager* manager_ = nullptr;
  PCStaticPool* pool_ = nullptr;
};

TEST_F(PCStaticPoolTest, StridesTwentyAndThirtyTwoShareABlockAlignedToTheirStrides) {
  const std::vector<uint8_t> first = Pattern(20 * 10, 1);
  const std::vector<uint8_t> second = Pattern(32 * 5, 100);
  PCStaticVertexBuffer a(pool_);
  a.Init(first.data(), 20, 10, nullptr);
  PCStaticVertexBuffer b(pool_);
  b.Init(second.data(), 32, 5, nullptr);
  EXPECT_EQ(a.GetAllocation().offset, 0u);
  EXPECT_EQ(b.GetAllocation().offset, 224u) << "the next multiple of 32 after 200";
  // 224 / 32 = 7. An offset that is a whole number of strides is what lets a draw address the
  // range by base vertex.
  EXPECT_EQ(b.GetBaseVertex(), 7u);
  EXPECT_EQ(a.GetD3DBuffer(), b.GetD3DBuffer());
  ASSERT_EQ(pool_->GetVertexBlocks().size(), 1u);
  const platform::d3d::Buffer9* block = pool_->GetVertexBlocks()[0];
  EXPECT_EQ(block->GetDescription().length, kStaticVertexBlockSize);
  // D3D9 keeps a system memory copy of managed resources, so they outlive a device reset.
  EXPECT_EQ(block->GetDescription().pool, platform::d3d::kPool9Managed);
  EXPECT_TRUE(HoldsAt(a.GetAllocation(), first));
  EXPECT_TRUE(HoldsAt(b.GetAllocation(), second));
}

TEST_F(PCStaticPoolTest, ARangeThatWouldCrossABlockStartsANewBlockMadeOnDemand) {
  // A pool with tiny blocks reaches the block boundary after two requests. Its index blocks hold
  // 128 bytes, which is 64 indices of 16 bits.
  PCStaticPool pool(manager_, 256, 128, false, nullptr);
  PCStaticAllocation first = pool.AllocVertices(16, 12);  // 192 bytes
  PCStaticAllocation second = pool.AllocVertices(16, 8);  // 128 more would cross 256
  ASSERT_NE(second.buffer, nullptr);
  EXPECT_EQ(second.offset, 0u);
  ASSERT_EQ(pool.GetVertexBlocks().size(), 2u);
  EXPECT_NE(first.buffer, second.buffer);
  EXPECT_EQ(second.buffer, pool.GetVertexBlocks()[1]);
  PCStaticAllocation index = pool.AllocIndices(64);  // exactly one block
  ASSERT_NE(index.buffer, nullptr);
  EXPECT_EQ(index.buffer->GetDescription().format, platform::d3d::kFormat9Index16);
  // Freeing takes the range by address and clears its pointers, so a freed range no longer names a
  // block.
  pool.FreeVertices(&first);
  pool.FreeVertices(&second);
  pool.FreeIndices(&index);
  EXPECT_EQ(first.buffer, nullptr);
  EXPECT_EQ(first.block, nullptr);
}

TEST_F(PCStaticPoolTest, RequestsLargerThanABlockOrEmptyGetNoRangeAndLeaveTheDeviceAlone) {
  struct Case {
    uint32_t stride;
    uint32_t count;
  };
  // The cases are no vertices, no stride, one vertex more than a block holds, and a product of
  // 2^32, which would wrap to 0 in 32 bits.
  for (const Case& request : {Case{16, 0}, Case{0, 16}, Case{4, kStaticVertexBlockSize / 4 + 1}, Case{0x10000, 0x10000}}) {
    PCStaticAllocation range = pool_->AllocVertices(request.stride, request.count);
    EXPECT_EQ(range.block, nullptr) << request.stride << " x " << request.count;
    EXPECT_EQ(range.buffer, nullptr);
  }
  EXPECT_EQ(pool_->AllocIndices(kStaticIndexBlockSize / 2 + 1).block, nullptr);
  EXPECT_NE(pool_->AllocVertices(4, kStaticVertexBlockSize / 4).block, nullptr) << "a whole block fits";

  const std::vector<uint8_t> small = Pattern(12, 3);
  PCStaticVertexBuffer huge(pool_);
  // The source holds only 3 vertices while the count asks for four blocks' worth of bytes. The
  // request has to be refused before any copy, or the read would run past the source.
  huge.Init(small.data(), 4, kStaticVertexBlockSize, nullptr);
  EXPECT_EQ(huge.GetD3DBuffer(), nullptr) << "nothing to draw";
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusCreated) << "no device error";
  // Registered after the buffer without a range, so it is created a second time only if the
  // recreation walk gets past that buffer.
  RecordingInternalResource after(manager_, "after");
  Recreate();
  EXPECT_EQ(after.creations, 2) << "the walk goes on past the buffer without a range";
}

TEST_F(PCStaticPoolTest, AResetKeepsBaseVerticesAndARecreationCopiesTheSourceAgain) {
  const std::vector<uint8_t> first = Pattern(24 * 3, 7);
  const std::vector<uint8_t> second = Pattern(12 * 4, 50);
  PCStaticVertexBuffer a(pool_);
  a.Init(first.data(), 24, 3, nullptr);
  PCStaticVertexBuffer b(pool_);
  b.Init(second.data(), 12, 4, nullptr);
  std::vector<uint16_t> indices(30);
  std::iota(indices.begin(), indices.end(), uint16_t{5});
  PCStaticIndexBuffer list(pool_);
  list.Init(indices.data(), static_cast<uint32_t>(indices.size()));
  // The first buffer takes 24 * 3 = 72 bytes, already a multiple of 12, so the second starts at 72
  // with base vertex 6.
  const uint32_t baseB = b.GetBaseVertex();
  platform::d3d::Buffer9* blockBefore = b.GetD3DBuffer();

  Reset();
  EXPECT_EQ(b.GetBaseVertex(), baseB);
  EXPECT_EQ(b.GetD3DBuffer(), blockBefore) << "the managed block survives";
  EXPECT_TRUE(HoldsAt(b.GetAllocation(), second));

  Recreate();
  ASSERT_NE(b.GetD3DBuffer(), nullptr);
  EXPECT_TRUE(HoldsAt(a.GetAllocation(), first)) << "copied into the new device's block";
  EXPECT_TRUE(HoldsAt(b.GetAllocation(), second));
  // After a recreation the base vertex is checked against the new offset and not against the old
  // value, as ranges may be placed anew.
  EXPECT_EQ(b.GetBaseVertex(), b.GetAllocation().offset / 12);
  // HoldsAt compares bytes, so the 30 indices are viewed as 60 bytes.
  std::vector<uint8_t> indexBytes(indices.size() * 2);
  std::memcpy(indexBytes.data(), indices.data(), indexBytes.size());
  EXPECT_TRUE(HoldsAt(list.GetAllocation(), indexBytes));
  EXPECT_EQ(list.GetBaseIndex(), list.GetAllocation().offset / 2);
}

TEST_F(PCStaticPoolTest, ThirtyTwoBitPoolsWidenEveryIndex) {
  PCStaticPool wide(manager_, kStaticVertexBlockSize, kStaticIndexBlockSize, true, nullptr);
  PCStaticAllocation pad = wide.AllocIndices(3);  // 12 bytes: the next range starts at 12
  const uint16_t indices[] = {0, 1, 0xFFFF, 7};
  // Declared after the pool, so it is destroyed first, while the pool still exists.
  PCStaticIndexBuffer list(&wide);
  list.Init(indices, 4);
  EXPECT_EQ(list.GetBaseIndex(), 3u);
  ASSERT_NE(list.GetD3DBuffer(), nullptr);
  EXPECT_EQ(list.GetD3DBuffer()->GetDescription().format, platform::d3d::kFormat9Index32);
  // 0xFFFF must widen to 0x0000FFFF; a sign-extending copy would give 0xFFFFFFFF and fail here.
  const uint32_t expected[] = {0, 1, 0xFFFF, 7};
  EXPECT_EQ(std::memcmp(list.GetD3DBuffer()->GetBytes().data() + 12, expected, sizeof(expected)), 0);
  wide.FreeIndices(&pad);
}

TEST_F(PCStaticPoolTest, AFailedBlockOrLockIsADeviceError) {
  const std::vector<uint8_t> data = Pattern(64, 0);
  // The pool has no vertex block yet, so Init has to create one and runs into the failure.
  platform::d3d::InjectFailure(platform::d3d::CallKind::CreateBuffer, platform::d3d::kError9OutOfVideoMemory);
  PCStaticVertexBuffer a(pool_);
  a.Init(data.data(), 16, 4, nullptr);
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusDeviceError);
  EXPECT_EQ(a.GetD3DBuffer(), nullptr);
  EXPECT_EQ(a.GetAllocation().block, nullptr) << "the release walk took the range back";
  EXPECT_TRUE(pool_->GetVertexBlocks().empty() || pool_->GetVertexBlocks()[0] == nullptr);

  ASSERT_TRUE(manager_->RecoverDevice());
  EXPECT_NE(a.GetD3DBuffer(), nullptr) << "made again with the new device";
  // The second buffer fits in the block that already exists, so this time the lock is the call
  // that fails.
  platform::d3d::InjectFailure(platform::d3d::CallKind::Map, platform::d3d::kError9DeviceLost);
  PCStaticVertexBuffer b(pool_);
  b.Init(data.data(), 16, 4, nullptr);
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusDeviceError);
}

TEST(PCQuadIndicesTest, BothHalvesDescribeTheSameQuadsInTheirWindings) {
  std::vector<uint16_t> indices(kQuadIndexCount);
  BuildQuadIndices(indices.data());
  EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 6000, indices.begin() + 6006),
            (std::vector<uint16_t>{0, 3, 1, 0, 2, 3}));
  // Each quad uses 6 indices and 4 vertices. The first half holds 1000 quads, so its last one
  // starts at index 5994 and vertex 999 * 4 = 3996.
  EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 5994, indices.begin() + 6000),
            (std::vector<uint16_t>{3996, 3997, 3998, 3996, 3998, 3999}));
  EXPECT_EQ(indices.back(), 3999);
}

}  // namespace
}  // namespace zyn
