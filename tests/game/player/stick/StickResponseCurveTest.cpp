// The stick response curve: interpolation between its samples, the sign kept, the size capped
// at 1, and the curve without samples passing the capped value through.
#include <gtest/gtest.h>

#include <limits>

#include "game/player/PlayerOperations.h"
#include "game/player/stick/StickResponseCurve.h"

namespace test_player {
namespace stick_response_curve_test {

using zyn::StickResponseCurve;

// Evaluates small hand-built curves, then the module's own curves, and compares each result with
// an expected output. The table in the first test pins down sign, cap and interpolation. The
// second test fills the module curves with InitResponseCurves before GetResponseCurve reads them.
TEST(StickResponseCurveTest, EvaluatesBetweenSamplesWithTheSignKeptAndTheSizeCapped) {
  const StickResponseCurve even{3, {0.0f, 0.5f, 1.0f}};
  // Samples are spaced evenly over sizes 0 to 1, so four samples make three intervals. Size 0.5
  // falls at 0.5 x 3 = 1.5, midway between 0.0625 and 0.25, which gives 0.15625.
  const StickResponseCurve steep{4, {0.0f, 0.0625f, 0.25f, 1.0f}};
  const StickResponseCurve single{1, {1.0f}};
  const StickResponseCurve& identity = zyn::IdentityStickCurve();
  // NaN fails every ordered comparison, so how the cap is written decides what it becomes. The
  // table expects full size with a positive sign.
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    const StickResponseCurve& curve;
    float x;
    float expected;
  };
  const Case cases[] = {
      {"beyond -1 takes the last sample, negated", even, -2.0f, -1.0f},
      {"between two samples", even, 0.75f, 0.75f},
      {"exactly 1 reads the last sample, nothing past it", steep, 1.0f, 1.0f},
      {"on a sample", steep, 2.0f / 3.0f, 0.25f},
      {"halfway between the second and third samples", steep, 0.5f, 0.15625f},
      {"the same below zero", steep, -0.5f, -0.15625f},
      {"zero counts as positive", steep, 0.0f, 0.0f},
      {"one sample answers it everywhere", single, 0.2f, 1.0f},
      {"with the sign of the input", single, -0.2f, -1.0f},
      {"no samples pass the value through", identity, -0.3f, -0.3f},
      {"no samples still cap it", identity, 5.0f, 1.0f},
      {"not a number is capped and reads the last sample", steep, kNan, 1.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.x), c.expected) << c.name;
}

TEST(StickResponseCurveTest, TheModuleCurvesEvaluateAsTheirSamplesSay) {
  zyn::InitResponseCurves();
  EXPECT_FLOAT_EQ(zyn::GetResponseCurve(0).Evaluate(-0.4f), -0.4f);
  EXPECT_FLOAT_EQ(zyn::GetResponseCurve(2).Evaluate(0.9f), 0.0f);
  EXPECT_FLOAT_EQ(zyn::GetResponseCurve(4).Evaluate(0.5f), 0.84375f);
  EXPECT_FLOAT_EQ(zyn::GetResponseCurve(5).Evaluate(0.9f), 0.95f);
}

}  // namespace stick_response_curve_test
}  // namespace test_player
