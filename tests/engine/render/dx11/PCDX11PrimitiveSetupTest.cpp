#include <gtest/gtest.h>

#include <array>

#include "engine/render/dx11/draws/PCDX11PrimitiveSetup.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"

namespace zyn {
namespace {

TEST(PCDX11PrimitiveSetupTest, FlagsChooseIndexCountPrimitivesAndTopology) {
  struct Case {
    uint32_t flags;
    uint32_t primitives;
    bool indexed;
    uint32_t indexCount;
    uint32_t primitiveCount;
    uint32_t topology;
  };
  const Case cases[] = {
      {kPrimitiveTriangles, 5, false, 15, 5, kTopologyTriangleList},
      {kPrimitiveQuads, 5, true, 30, 5, kTopologyTriangleList},
      {kPrimitiveQuads, 5, false, 20, 5, kTopologyTriangleList},
      {kPrimitiveStrip, 6, false, 6, 4, kTopologyTriangleStrip},
      {kPrimitiveStrip, 2, false, 2, 0, kTopologyTriangleStrip},
      {kPrimitiveLines, 7, false, 14, 7, kTopologyLineList},
      {kPrimitiveTriangles | 0x1000, 0, true, 0, 0, kTopologyTriangleList},
  };
  for (const Case& c : cases) {
    const PCDX11PrimitiveSetup setup = MakePrimitiveSetup(c.flags, c.primitives, c.indexed);
    EXPECT_EQ(setup.flags, c.flags);
    EXPECT_EQ(setup.indexCount, c.indexCount) << std::hex << c.flags << " x" << std::dec << c.primitives;
    EXPECT_EQ(setup.primitiveCount, c.primitiveCount) << std::hex << c.flags;
    EXPECT_EQ(setup.topology, c.topology) << std::hex << c.flags;
  }
}

TEST(PCDX11PrimitiveSetupTest, QuadIndicesExpandInTheWindingTheFlagChooses) {
  const std::array<uint16_t, 8> quads = {0, 1, 2, 3, 10, 11, 12, 13};
  std::array<uint16_t, 12> out{};
  ExpandQuadIndices(quads.data(), 2, kPrimitiveQuads, out.data());
  EXPECT_EQ(out, (std::array<uint16_t, 12>{0, 1, 2, 0, 2, 3, 10, 11, 12, 10, 12, 13}));

  ExpandQuadIndices(quads.data(), 2, kPrimitiveQuads | kFlagAlternateQuadWinding, out.data());
  EXPECT_EQ(out, (std::array<uint16_t, 12>{0, 3, 1, 0, 2, 3, 10, 13, 11, 10, 12, 13}));
}

}  // namespace
}  // namespace zyn
