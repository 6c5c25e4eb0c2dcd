/*
 * Checks how a static buffer pool places allocations in fixed-size pages, and how the format
 * functions map codes to DXGI numbers. The fixture creates and initialises a device manager; each
 * pool test builds its own pool over it, allocates, and reads back ranges, offsets and page
 * buffers. The ranges and the page buffers have separate lifetimes: a range can stay taken while
 * its page's buffer is gone, and a failed buffer must give its range back. The format tests need
 * no device and walk tables of expected results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11Formats.h"
#include "engine/render/dx11/PCDX11StaticPool.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/InjectedFailures.h"
#include "tests/engine/render/dx11/FullHdMachineTest.h"

namespace zyn {
namespace {

using platform::d3d::CallKind;

constexpr uint32_t kPage = 4096;

class PCDX11StaticPoolTest : public FullHdMachineTest {
 protected:
  void SetUp() override {
    FullHdMachineTest::SetUp();
    manager_ = std::make_unique<PCDX11DeviceManager>(RenderDeviceSettings{});
    ASSERT_TRUE(manager_->Init(0, RenderDeviceSettings{}));
  }
  // The manager goes before the base class takes down what it was built on. Injected failures are
  // global state, so they are cleared here to keep an unused one from reaching the next test.
  void TearDown() override {
    manager_.reset();
    platform::d3d::ClearInjectedFailures();
    FullHdMachineTest::TearDown();
  }
  uint32_t Buffers() const { return manager_->GetDevice()->GetCreationCount(CallKind::CreateBuffer); }

  std::unique_ptr<PCDX11DeviceManager> manager_;
};

TEST_F(PCDX11StaticPoolTest, AnAllocationInPageFiveGrowsTheArrayToSixAndMakesOnlyThatPage) {
  PCDX11StaticPool pool(manager_.get(), platform::d3d::kBindVertexBuffer, kPage, nullptr);
  PCDX11StaticAllocation whole[5];
  // 16 bytes times 256 elements is exactly 4096, so each of these allocations fills a whole page
  // and the five take pages 0 to 4.
  for (PCDX11StaticAllocation& page : whole) ASSERT_NE(pool.Alloc(&page, 16, kPage / 16)->range, nullptr);
  pool.OnDestroyDevice();  // the pages go with the device; the ranges stay taken
  EXPECT_EQ(pool.GetPageCount(), 0u);
  pool.Free(&whole[0]);
  pool.Free(&whole[1]);
  PCDX11StaticAllocation again[2];
  // Only pages 0 and 1 have free ranges now, so these two allocations land there and bring back
  // just two buffers, while pages 2 to 4 are still fully taken without one.
  for (PCDX11StaticAllocation& page : again) pool.Alloc(&page, 16, kPage / 16);
  ASSERT_EQ(pool.GetPageCount(), 2u);  // a pool of two pages
  const uint32_t before = Buffers();

  PCDX11StaticAllocation fifth;
  pool.Alloc(&fifth, 4, 100);
  ASSERT_NE(fifth.range, nullptr);
  // The 400 bytes fit in none of pages 0 to 4, so the range comes from page 5. The array must jump
  // from two entries to six, leaving 2 to 4 null instead of creating buffers nobody asked for.
  ASSERT_EQ(pool.GetPageCount(), 6u);
  EXPECT_EQ(Buffers(), before + 1);
  for (size_t page = 2; page < 5; ++page) EXPECT_EQ(pool.GetPage(page), nullptr) << page;
  EXPECT_EQ(fifth.buffer, pool.GetPage(5));
  EXPECT_EQ(fifth.offset, 0u);
  EXPECT_EQ(fifth.size, 400u);
  EXPECT_EQ(fifth.buffer->Buffer().byteWidth, kPage);
  EXPECT_EQ(fifth.buffer->Buffer().bindFlags, platform::d3d::kBindVertexBuffer);
  EXPECT_EQ(fifth.buffer->Buffer().usage, platform::d3d::kUsageDefault);
}

TEST_F(PCDX11StaticPoolTest, RangesAreAlignedToTheElementAndStayInsideOnePage) {
  PCDX11StaticPool pool(manager_.get(), platform::d3d::kBindIndexBuffer, kPage, nullptr);
  PCDX11StaticAllocation first, second, third, tooLarge;
  pool.Alloc(&first, 2, 33);     // 66 bytes
  pool.Alloc(&second, 12, 10);   // aligned to 12
  pool.Alloc(&third, 16, 250);   // 4000 bytes: does not fit after the others in page 0
  EXPECT_EQ(first.offset, 0u);
  EXPECT_EQ(second.offset % 12, 0u);
  EXPECT_GE(second.offset, 66u);
  EXPECT_EQ(third.offset + third.size <= kPage, true);
  // The second range ends at 72 + 120 = 192, and 192 + 4000 exceeds 4096, so the third must open
  // another page.
  EXPECT_NE(third.buffer, first.buffer);
  // 257 elements of 16 bytes make 4112, more than a page can hold, so the request fails with both
  // range and buffer null.
  EXPECT_EQ(pool.Alloc(&tooLarge, 16, kPage / 16 + 1)->range, nullptr);
  EXPECT_EQ(tooLarge.buffer, nullptr);
  pool.Free(&second);
  EXPECT_EQ(second.range, nullptr);
  PCDX11StaticAllocation reuse;
  pool.Alloc(&reuse, 12, 10);
  EXPECT_EQ(reuse.offset, 72u);  // the freed range again (66 rounded up to 12)
}

TEST_F(PCDX11StaticPoolTest, AFailedPageCreationReturnsTheRangeAndGivesNone) {
  PCDX11StaticPool pool(manager_.get(), platform::d3d::kBindVertexBuffer, kPage, nullptr);
  platform::d3d::InjectFailure(CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
  PCDX11StaticAllocation failed;
  pool.Alloc(&failed, 4, 16);
  EXPECT_EQ(failed.range, nullptr);
  EXPECT_EQ(failed.buffer, nullptr);
  EXPECT_EQ(pool.GetPage(0), nullptr);
  PCDX11StaticAllocation next;
  pool.Alloc(&next, 4, 16);
  // Offset 0 shows that the failed call released its 64 bytes; had it kept them, this range would
  // start at 64.
  EXPECT_EQ(next.offset, 0u);
  EXPECT_NE(next.buffer, nullptr);
}

TEST(PCDX11FormatsTest, DepthBuffersHaveTheirViewFormats) {
  struct Case {
    uint32_t typeless, view, depth, stencil;
  } cases[] = {{39, 40, 41, 0}, {44, 45, 46, 47}, {53, 55, 56, 0}, {28, 0, 0, 0}, {0, 0, 0, 0}};
  // Only the row for 44 has a stencil format. Formats without a depth view, such as 28, give 0
  // from all three functions.
  for (const Case& c : cases) {
    EXPECT_EQ(GetDepthViewFormat(c.typeless), c.view) << c.typeless;
    EXPECT_EQ(GetDepthReadFormat(c.typeless), c.depth) << c.typeless;
    EXPECT_EQ(GetStencilReadFormat(c.typeless), c.stencil) << c.typeless;
  }
}

TEST(PCDX11FormatsTest, TextureCodesMapToTheirDxgiFormats) {
  struct Case {
    uint32_t code, dxgi;
  } cases[] = {
      {20, 28}, {21, 28}, {22, 28}, {26, 28}, {27, 28}, {29, 28}, {30, 28}, {23, 85}, {24, 86}, {25, 86},
      {28, 65}, {31, 24}, {35, 24}, {32, 87}, {33, 87}, {34, 35}, {36, 11}, {111, 54}, {112, 34}, {113, 10},
      {114, 41}, {115, 16}, {116, 2}, {50, 0}, {0, 0}, {FourCC("DXT1"), 71}, {FourCC("DXT2"), 74},
      {FourCC("DXT3"), 74}, {FourCC("DXT4"), 77}, {FourCC("DXT5"), 77}, {FourCC("DXT6"), 0},
  };
  // Both functions must agree on each code, and a code without a mapping, such as 50 or DXT6,
  // gives 0.
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertTextureFormat(c.code), c.dxgi) << c.code;
    EXPECT_EQ(TextureFormatToDxgi(c.code), c.dxgi) << c.code;
  }
}

TEST(PCDX11FormatsTest, CompressedCodesKeepTheBlockSizeOfTheirData) {
  // Texture data holds 8-byte blocks for DXT1 and 16-byte blocks for DXT2 to DXT5: the DXGI
  // format must read blocks of the same size, or a level's bytes would be read as half or twice.
  struct Case {
    uint32_t code, blockBytes;
  } cases[] = {{FourCC("DXT1"), 8}, {FourCC("DXT2"), 16}, {FourCC("DXT3"), 16}, {FourCC("DXT4"), 16},
               {FourCC("DXT5"), 16}};
  for (const Case& c : cases) {
    const platform::d3d::FormatBlock block = platform::d3d::GetFormatBlock(ConvertTextureFormat(c.code));
    EXPECT_EQ(block.blockWidth, 4u) << c.code;
    EXPECT_EQ(block.bytesPerBlock, c.blockBytes) << c.code;
  }
}

}  // namespace
}  // namespace zyn
