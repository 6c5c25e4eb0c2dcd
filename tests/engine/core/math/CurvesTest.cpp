#include "engine/core/math/Curves.h"

#include <gtest/gtest.h>

#include <limits>

namespace zyn {
namespace {

const CurvePoint kPoints[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}};

TEST(CurvesTest, EvaluateCurveMapsThroughTheNormalisedPoints) {
  struct Case {
    float value, inMin, inMax;
    float expected;
  } cases[] = {
      {10.0f, 10.0f, 20.0f, 100.0f},   // first point
      {12.5f, 10.0f, 20.0f, 150.0f},   // halfway up the first segment
      {17.5f, 10.0f, 20.0f, 175.0f},   // halfway down the second
      {20.0f, 10.0f, 20.0f, 150.0f},   // the upper bound takes the last point
      {5.0f, 10.0f, 20.0f, 100.0f},    // below the range
      {25.0f, 10.0f, 20.0f, 150.0f},   // above it
      {10.0f, 10.0f, 10.0f, 150.0f},   // equal bounds: the last point, no division
      {9.0f, 10.0f, 10.0f, 100.0f},    // equal bounds, below: the first point
      {15.0f, 20.0f, 10.0f, 100.0f},   // inverted bounds: below the lower
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(EvaluateCurve(c.value, c.inMin, c.inMax, 100.0f, 200.0f, kPoints, 3), c.expected)
        << c.value << " in " << c.inMin << ".." << c.inMax;
  EXPECT_EQ(EvaluateCurve(15.0f, 10.0f, 20.0f, 100.0f, 200.0f, kPoints, 1), 0.0f);
  EXPECT_EQ(EvaluateCurve(std::numeric_limits<float>::quiet_NaN(), 10.0f, 20.0f, 100.0f, 200.0f, kPoints, 3), 0.0f);
}

TEST(CurvesTest, LinearCurveEvaluatesOverItsOwnRange) {
  static const CurvePoint points[] = {{1.0f, 10.0f}, {2.0f, 20.0f}, {4.0f, 0.0f}};  // data: never the stack
  const LinearCurve curve{1.0f, 4.0f, {0, 0}, 3, points};
  struct Case {
    float x, y;
  } cases[] = {{0.0f, 10.0f}, {1.0f, 10.0f}, {1.5f, 15.0f}, {3.0f, 10.0f}, {4.0f, 0.0f}, {9.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.y) << c.x;
  // A range wider than the points leaves values in no segment.
  const LinearCurve wide{0.0f, 10.0f, {0, 0}, 3, points};
  EXPECT_EQ(wide.Evaluate(0.5f), 0.0f);
  const LinearCurve single{0.0f, 1.0f, {0, 0}, 1, points};
  EXPECT_EQ(single.Evaluate(0.5f), 0.0f);
}

TEST(CurvesTest, ByteCurvesInterpolateBetweenEvenlySpacedBytesAndClampTheirInput) {
  const uint8_t table[8] = {0, 255, 100, 50, 51, 10, 200, 255};
  struct Case {
    float x;
    float expected;  // in 255ths
  } cases[] = {
      {0.0f, 0.0f},
      {1.0f / 7.0f, 255.0f},       // exactly on the second byte
      {0.5f / 7.0f, 127.0f},       // halfway between 0 and 255: 127.5 truncated
      {3.5f / 7.0f, 50.0f},        // halfway between 50 and 51: 50.5 truncated
      {1.0f, 255.0f},              // the last byte: j stays at n - 1
      {-3.0f, 0.0f},               // clamped below
      {7.0f, 255.0f},              // clamped above
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(EvalByteCurve(table, 8, c.x), c.expected / 255.0f) << c.x;
  const uint8_t single[1] = {77};
  EXPECT_FLOAT_EQ(EvalByteCurve(single, 1, 0.6f), 77.0f / 255.0f);
  EXPECT_EQ(EvalByteCurve(nullptr, 8, 0.5f), 0.0f);
  EXPECT_EQ(EvalByteCurve(table, 0, 0.5f), 0.0f);
}

}  // namespace
}  // namespace zyn
