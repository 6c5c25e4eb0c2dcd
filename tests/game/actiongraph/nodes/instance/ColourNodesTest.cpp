// Colour nodes: every format split and built, the truncation to the low byte, a format
// beyond the known ones, and the fixed colour sent at start and on request.

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace colour_nodes {

using zyn::AGValue;

// Values are checked as sent, by reading the raw words of the newest message on an output. Since
// the splitting and building nodes also send at start, a Rebuild is often all a case needs,
// without any input being written.
class ColourNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // Reads one word of the latest message as float bits; word selects the lane of a vector. The
  // output must have sent something, because back() on an empty list is undefined.
  float FloatOn(uint32_t output, uint32_t word = 0) const {
    float value = 0.0f;
    memcpy(&value, &On(output).back().words[word], sizeof value);
    return value;
  }
};

// Bytes lowest first 0, 0, 255, 128.
constexpr uint32_t kColour = 0x80FF0000;

TEST_F(ColourNodesTest, AColourSplitsIntoItsBytesByFormat) {
  Build(44, Record().U32(0, 0).U32(4, kColour), 1, 4);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3})) << "sent at start";
  EXPECT_FLOAT_EQ(FloatOn(0), 0.0f);
  EXPECT_FLOAT_EQ(FloatOn(2), 1.0f);
  EXPECT_FLOAT_EQ(FloatOn(3), 128.0f / 255.0f);
  // Format 1 keeps the 0 to 255 scale where format 0 divides by 255. Formats 2 and 3 repeat the
  // pair with the first three components as one vector and the fourth on output 1.
  Rebuild(44, Record().U32(0, 1).U32(4, kColour), 1, 4);
  EXPECT_FLOAT_EQ(FloatOn(2), 255.0f);
  Rebuild(44, Record().U32(0, 2).U32(4, kColour), 1, 2);
  EXPECT_EQ(On(0).back().kind, AGValue::kVector);
  EXPECT_FLOAT_EQ(FloatOn(0, 2), 1.0f);
  EXPECT_FLOAT_EQ(FloatOn(1), 128.0f / 255.0f);
  Rebuild(44, Record().U32(0, 3).U32(4, kColour), 1, 2);
  EXPECT_FLOAT_EQ(FloatOn(0, 2), 255.0f);
  EXPECT_FLOAT_EQ(FloatOn(1), 128.0f);
  Rebuild(44, Record().U32(0, 4).U32(4, 0), 1, 4);
  // The colour 0 sent at start is dropped, so the values read below stem from the written input.
  Clear();
  Write(0, AGValue::Unsigned(kColour));
  Drain();
  EXPECT_EQ(On(2).back().kind, AGValue::kUnsigned);
  EXPECT_EQ(On(2).back().words[0], 255u);
  EXPECT_EQ(On(3).back().words[0], 128u);
  // An unknown format sends nothing when splitting, whereas the building node below still sends a
  // 0.
  Rebuild(44, Record().U32(0, 9).U32(4, kColour), 1, 1);
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(ColourNodesTest, ComponentsBuildAColourTruncatedToTheirLowBytes) {
  struct Case {
    uint32_t format;
    float components[4];
    uint32_t colour;
  };
  // Fractions are cut, not rounded: 0.5 * 255 = 127.5 becomes 0x7F and 0.25 * 255 = 63.75 becomes
  // 0x3F. Unscaled values keep their low byte: 300 is 0x12C and leaves 0x2C, -1 leaves 0xFF, and
  // 1e30, far beyond any 32-bit integer, gives 0.
  const Case cases[] = {
      {0, {1.0f, 0.5f, 0.0f, 1.0f}, 0xFF007FFF},
      {1, {300.0f, 1.9f, 255.0f, 0.0f}, 0x00FF012C},
      {2, {1.0f, 0.0f, 0.5f, 0.25f}, 0x3F7F00FF},
      {3, {16.0f, 32.0f, 64.0f, 128.0f}, 0x80402010},
      {1, {-1.0f, 1e30f, 0.0f, 0.0f}, 0x000000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Record record = Record().U32(0, c.format);
    for (uint32_t i = 0; i < 4; ++i) record.F32(4 + 4 * i, c.components[i]);
    // Formats 2 and 3 have two inputs, a vector and the fourth component; the others have four.
    Rebuild(46, record, c.format >= 2 ? 2 : 4, 1);
    ASSERT_FALSE(On(0).empty());
    EXPECT_EQ(On(0).back().words[0], c.colour);
  }
  // Format 4 takes whole numbers: 0x1FF is cut to 0xFF in the lowest byte, and 2, 3 and 4 fill the
  // bytes above it.
  Rebuild(46, Record().U32(0, 4).U32(4, 0x1FF).U32(8, 2).U32(12, 3).U32(16, 4), 4, 1);
  EXPECT_EQ(On(0).back().words[0], 0x040302FFu);
  // A format without a defined colour sends 0.
  Rebuild(46, Record().U32(0, 7).F32(4, 1.0f).Size(20), 4, 1);
  EXPECT_EQ(On(0).back().words[0], 0u);
}

TEST_F(ColourNodesTest, AFixedColourGoesOutAtStartAndOnEachRequest) {
  for (int16_t type : {45, 324}) {
    SCOPED_TRACE(type);
    Rebuild(type, Record().U32(0, kColour), 2, 1);
    EXPECT_EQ(On(0).size(), 1u);
    // Input 1 merely stores the colour; the signal on input 0 sends it, so the count stays at 1
    // until then.
    Write(1, AGValue::Unsigned(7));
    Drain();
    EXPECT_EQ(On(0).size(), 1u) << "a new colour alone is not sent";
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(On(0).size(), 2u);
    EXPECT_EQ(On(0).back().words[0], 7u);
  }
}

}  // namespace colour_nodes
}  // namespace nodetest
