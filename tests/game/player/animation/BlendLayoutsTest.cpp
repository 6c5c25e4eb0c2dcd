// The player's blend layouts: the weights each layout gives at telling inputs, and that no
// input (however large, negative or not a number) reaches a channel outside the layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/anim/layered/AnimLayer.h"
#include "game/player/animation/BlendLayouts.h"

namespace test_player {
namespace blend_layouts_test {

using Layout = void (*)(zyn::AnimLayer&);
using Expected = std::map<uint32_t, float>;

// A layer with spare channels past the layout's, so a stray write would show.
constexpr uint32_t kSpareChannels = 4;

// Runs one layout on a fresh layer, so no weight can carry over from an earlier case. The channel
// count goes in before the layout runs, and just that many weights are copied out.
std::vector<float> Weights(Layout layout, uint32_t channels, float x, float y, float z = 0.0f) {
  zyn::AnimLayer layer;
  layer.SetChannelCount(channels);
  layer.SetBlendParameters(x, y, z);
  layout(layer);
  return std::vector<float>(layer.weights.begin(), layer.weights.begin() + channels);
}

// A channel missing from the map is expected to be zero, so a case names just the channels that
// carry weight and still has the others checked. A weight on the wrong channel fails twice: where
// it is missing and where it turned up.
void ExpectWeights(const std::vector<float>& weights, const Expected& expected, const char* what) {
  for (uint32_t n = 0; n < weights.size(); ++n) {
    const auto it = expected.find(n);
    EXPECT_NEAR(weights[n], it != expected.end() ? it->second : 0.0f, 1e-5f) << what << " channel " << n;
  }
}

struct Case {
  const char* what;
  Layout layout;
  float x, y, z;
  Expected expected;
};

// The rows can be checked by hand. In grid3x3 a channel is row * 3 + column and each axis runs
// from -1 to 1: x 0.5 lies halfway between columns 1 and 2, y -0.5 halfway between rows 0 and 1,
// so channels 1, 2, 4 and 5 get 0.5 * 0.5 = 0.25 each. line5 has its points 0.5 apart, so 0.3 is
// 0.6 of the way from channel 2 at 0 to channel 3 at 0.5.
TEST(BlendLayoutsTest, EachLayoutWeighsItsPoints) {
  const float third = 1.0f / 3.0f;
  // The wheels take x in turns: wheel8 at 13.0625 leaves 0.0625, times 8 channels is 0.5, halfway
  // between channels 0 and 1, while -0.25 wraps to 0.75 and lands on channel 6. Star weights need
  // not add up to 1: "star5 inside" comes to 1.25 and "star5 scaled" to two thirds.
  const std::vector<Case> cases = {
      {"grid3x3 centre", zyn::BlendGrid3x3, 0.0f, 0.0f, 0.0f, {{4, 1.0f}}},
      {"grid3x3 corner", zyn::BlendGrid3x3, -1.0f, -1.0f, 0.0f, {{0, 1.0f}}},
      {"grid3x3 quarter", zyn::BlendGrid3x3, 0.5f, -0.5f, 0.0f, {{1, 0.25f}, {2, 0.25f}, {4, 0.25f}, {5, 0.25f}}},
      {"line5 -0.75", zyn::BlendLine5, -0.75f, 0.0f, 0.0f, {{0, 0.5f}, {1, 0.5f}}},
      {"line5 0.3", zyn::BlendLine5, 0.3f, 0.0f, 0.0f, {{2, 0.4f}, {3, 0.6f}}},
      {"line5 end", zyn::BlendLine5, 1.0f, 0.0f, 0.0f, {{4, 1.0f}}},
      {"grid5x3", zyn::BlendGrid5x3, 0.75f, 0.5f, 0.0f, {{8, 0.25f}, {9, 0.25f}, {13, 0.25f}, {14, 0.25f}}},
      {"grid5x3 below", zyn::BlendGrid5x3, -0.75f, -1.0f, 0.0f, {{0, 0.5f}, {1, 0.5f}}},
      {"mirrored grid above", zyn::BlendMirroredGrid5x3, -0.375f, 0.5f, 0.0f,
       {{6, 0.25f}, {7, 0.25f}, {11, 0.25f}, {12, 0.25f}}},
      {"mirrored grid below", zyn::BlendMirroredGrid5x3, 1.0f, -0.25f, 0.0f, {{4, 0.25f}, {9, 0.75f}}},
      {"cross4 centre", zyn::BlendCross4, 0.0f, 0.0f, 0.0f, {{3, 1.0f}}},
      {"cross4 back left", zyn::BlendCross4, -0.25f, -0.75f, 0.0f, {{0, 0.75f}, {1, 0.25f}}},
      {"cross4 back right", zyn::BlendCross4, 0.5f, -0.5f, 0.0f, {{0, 0.5f}, {2, 0.5f}}},
      {"cross4 front left", zyn::BlendCross4, -0.5f, 0.5f, 0.0f, {{1, 0.5f}, {3, 0.5f}}},
      {"diamond5 corner", zyn::BlendDiamond5, 1.0f, 1.0f, 0.0f, {{3, 0.5f}, {4, 0.5f}}},
      {"diamond5 inside", zyn::BlendDiamond5, -0.25f, -0.5f, 0.0f, {{0, 0.5f}, {1, 0.25f}, {2, 0.25f}}},
      {"rows5x3x5 middle", zyn::BlendRows5x3x5, 0.5f, 0.0f, 0.0f, {{6, 0.5f}, {7, 0.5f}}},
      {"rows5x3x5 above end", zyn::BlendRows5x3x5, 1.0f, 1.0f, 0.0f, {{12, 1.0f}}},
      {"rows5x3x5 below", zyn::BlendRows5x3x5, -0.25f, -0.5f, 0.0f, {{5, 0.125f}, {6, 0.375f}, {1, 0.25f}, {2, 0.25f}}},
      {"rows9x5x9 end", zyn::BlendRows9x5x9, 1.0f, 0.0f, 0.0f, {{13, 1.0f}}},
      {"rows9x5x9 end below", zyn::BlendRows9x5x9, 1.0f, -1.0f, 0.0f, {{8, 1.0f}}},
      {"rows9x5x9 above", zyn::BlendRows9x5x9, -0.875f, 0.5f, 0.0f, {{9, 0.375f}, {10, 0.125f}, {14, 0.25f}, {15, 0.25f}}},
      {"wheel4 1", zyn::BlendWheel4, 1.0f, 0.0f, 0.0f, {{0, 1.0f}}},
      {"wheel4 2", zyn::BlendWheel4, 2.0f, 0.0f, 0.0f, {{0, 1.0f}}},
      {"wheel4 13", zyn::BlendWheel4, 13.0f, 0.0f, 0.0f, {{0, 1.0f}}},
      {"wheel4 -0.25", zyn::BlendWheel4, -0.25f, 0.0f, 0.0f, {{3, 1.0f}}},
      {"wheel4 wraps past 3", zyn::BlendWheel4, 0.875f, 0.0f, 0.0f, {{3, 0.5f}, {0, 0.5f}}},
      {"wheel8 1", zyn::BlendWheel8, 1.0f, 0.0f, 0.0f, {{0, 1.0f}}},
      {"wheel8 2", zyn::BlendWheel8, 2.0f, 0.0f, 0.0f, {{0, 1.0f}}},
      {"wheel8 13.0625", zyn::BlendWheel8, 13.0625f, 0.0f, 0.0f, {{0, 0.5f}, {1, 0.5f}}},
      {"wheel8 -0.25", zyn::BlendWheel8, -0.25f, 0.0f, 0.0f, {{6, 1.0f}}},
      {"box3x2x2 origin", zyn::BlendBox3x2x2, 0.0f, 0.0f, 0.0f, {{1, 1.0f}}},
      {"box3x2x2 mixed", zyn::BlendBox3x2x2, -0.5f, 0.5f, 1.0f, {{7, 0.25f}, {8, 0.25f}, {10, 0.25f}, {11, 0.25f}}},
      {"box3x2x2 right", zyn::BlendBox3x2x2, 0.25f, 1.0f, 0.0f, {{3, 0.25f}, {4, 0.75f}}},
      {"star5 scaled", zyn::BlendStar5, 0.5f, 0.0f, 0.5f, {{0, third}, {4, third}}},
      {"star5 scaled left", zyn::BlendStar5, -0.5f, 0.0f, 0.5f, {{2, third}, {4, third}}},
      {"star5 inside", zyn::BlendStar5, 0.25f, 0.5f, 0.25f, {{1, 0.25f}, {0, 0.25f}, {3, 0.5f}, {4, 0.25f}}},
      {"star6 below left", zyn::BlendStar6, -0.5f, -0.25f, 0.0f, {{1, 0.5f}, {0, 0.5f}, {4, 0.25f}}},
      {"star6 above left", zyn::BlendStar6, -0.5f, 0.25f, 0.0f, {{1, 0.5f}, {2, 0.5f}, {3, 0.25f}}},
      {"star6 above right", zyn::BlendStar6, 0.25f, 0.5f, 0.25f, {{1, 0.25f}, {0, 0.25f}, {3, 0.5f}, {5, 0.25f}}},
      {"box3x3x2 up right", zyn::BlendBox3x3x2, 0.5f, 0.5f, 0.0f, {{0, 0.25f}, {1, 0.25f}, {3, 0.25f}, {4, 0.25f}}},
      {"box3x3x2 up left", zyn::BlendBox3x3x2, -1.0f, 1.0f, 1.0f, {{11, 1.0f}}},
      {"box3x3x2 down right", zyn::BlendBox3x3x2, 1.0f, -1.0f, 1.0f, {{15, 1.0f}}},
      {"box3x3x2 down centre", zyn::BlendBox3x3x2, 0.0f, -1.0f, 0.0f, {{13, 1.0f}}},
      {"box3x3x2 down left", zyn::BlendBox3x3x2, -0.5f, -0.5f, 1.0f, {{7, 0.25f}, {8, 0.25f}, {15, 0.25f}, {16, 0.25f}}},
  };
  // 24 channels is one more than rows9x5x9 uses, the widest layout in the table, so each case also
  // checks at least one channel past its layout.
  for (const Case& c : cases) ExpectWeights(Weights(c.layout, 24, c.x, c.y, c.z), c.expected, c.what);
}

struct Extent {
  const char* what;
  Layout layout;
  uint32_t channels;  // the layout's listed channels: 0 to channels - 1
  bool sumsToOne;
};

TEST(BlendLayoutsTest, NoInputReachesPastTheLayoutsChannels) {
  const std::vector<Extent> extents = {
      {"grid3x3", zyn::BlendGrid3x3, 9, true},         {"line5", zyn::BlendLine5, 5, true},
      {"grid5x3", zyn::BlendGrid5x3, 15, true},        {"mirrored grid", zyn::BlendMirroredGrid5x3, 15, true},
      {"cross4", zyn::BlendCross4, 4, true},           {"diamond5", zyn::BlendDiamond5, 5, true},
      {"rows5x3x5", zyn::BlendRows5x3x5, 13, true},    {"rows9x5x9", zyn::BlendRows9x5x9, 23, true},
      {"wheel4", zyn::BlendWheel4, 4, true},           {"wheel8", zyn::BlendWheel8, 8, true},
      {"box3x2x2", zyn::BlendBox3x2x2, 12, false},     {"star5", zyn::BlendStar5, 5, false},
      {"star6", zyn::BlendStar6, 6, false},            {"box3x3x2", zyn::BlendBox3x3x2, 17, true},
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The literal 16777217 is rounded to 2^24 as a float, the size from which adding 1 gives the
  // same float back.
  const std::vector<float> inputs = {-1e30f, -inf, -13.0f, -1.0f, -0.5f, -0.25f, 0.0f, 0.3f,
                                     0.5f,   1.0f, 2.5f,   16777217.0f, 1e30f, inf, nan};
  for (const Extent& e : extents) {
    for (const float x : inputs) {
      for (const float y : inputs) {
        // y is passed as the third parameter too, so layouts that read z also meet the large,
        // infinite and NaN values there.
        const std::vector<float> weights = Weights(e.layout, e.channels + kSpareChannels, x, y, y);
        float sum = 0.0f;
        for (uint32_t n = 0; n < weights.size(); ++n) {
          // Finiteness is checked before the weight is added, because one NaN would spoil the
          // whole sum.
          ASSERT_TRUE(std::isfinite(weights[n])) << e.what << " x " << x << " y " << y;
          if (n >= e.channels) {
            // Exact zero, with no tolerance: even a tiny weight here would mean a write past the
            // layout's last channel.
            ASSERT_EQ(weights[n], 0.0f) << e.what << " x " << x << " y " << y << " channel " << n;
          }
          sum += weights[n];
        }
        // The sum is checked only while x lies in -1 to 1, but then for every y, infinite and NaN
        // included. For other x the weights need only be finite and stay inside the layout.
        if (e.sumsToOne && std::isfinite(x) && std::fabs(x) <= 1.0f) {
          EXPECT_NEAR(sum, 1.0f, 1e-5f) << e.what << " x " << x << " y " << y;
        }
      }
    }
  }
}

TEST(BlendLayoutsTest, WheelsWrapAnyAngleWithoutLooping) {
  // Too large to change by a whole turn, or no number at all: the angle wraps to 0.
  for (const float x : {1e30f, -1e30f, 16777217.0f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
    // Taking off one turn at a time would never end for 1e30, because 1e30 - 1 is the same float.
    ExpectWeights(Weights(zyn::BlendWheel8, 8, x, 0.0f), {{0, 1.0f}}, "wheel8");
  }
  // The four-point wheel holds its angle to ten turns first: 10.25 turns count as 10.
  ExpectWeights(Weights(zyn::BlendWheel4, 4, 10.25f, 0.0f), {{0, 1.0f}}, "wheel4 held");
  // 9.25 and 10.25 share the fraction 0.25, which is channel 1 of 4, so the two results differ
  // only because the hold comes before the wrap.
  ExpectWeights(Weights(zyn::BlendWheel4, 4, 9.25f, 0.0f), {{1, 1.0f}}, "wheel4 inside");
}

TEST(BlendLayoutsTest, TheSyncedLineStaysInsideItsChannels) {
  ExpectWeights(Weights(zyn::BlendLineSynced, 4, 1.25f, 0.0f), {{1, 0.75f}, {2, 0.25f}}, "inside");
  ExpectWeights(Weights(zyn::BlendLineSynced, 4, 3.0f, 0.0f), {{3, 1.0f}}, "last");
  ExpectWeights(Weights(zyn::BlendLineSynced, 4, 7.5f, 0.0f), {{3, 1.0f}}, "held to the last");
  ExpectWeights(Weights(zyn::BlendLineSynced, 4, -2.0f, 0.0f), {{0, 1.0f}}, "held to the first");
  // NaN fails every ordered comparison, so a plain pair of limit checks could let it through to
  // the channel index.
  ExpectWeights(Weights(zyn::BlendLineSynced, 4, std::numeric_limits<float>::quiet_NaN(), 0.0f), {{0, 1.0f}}, "nan");
  zyn::AnimLayer empty;
  empty.SetChannelCount(0);
  zyn::BlendLineSynced(empty);  // no channel to weigh
}

}  // namespace blend_layouts_test
}  // namespace test_player
