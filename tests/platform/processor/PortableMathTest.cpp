// The portable functions against the x87 long-double library (which no CPU feature
// changes): within one unit in the last place everywhere, and the C library's answers at
// zeros, infinities, NaNs and negative bases.
#include "platform/processor/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// How many floats lie between a and b (same-signed or across zero).
int64_t UlpsApart(float a, float b) {
  auto ordered = [](float v) {
    int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits < 0 ? static_cast<int64_t>(INT32_MIN) - bits : static_cast<int64_t>(bits);
  };
  const int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

void ExpectWithinAnUlp(float actual, long double exact, const char* what, float x, float y = 0.0f) {
  EXPECT_LE(UlpsApart(actual, static_cast<float>(exact)), 1)
      << what << "(" << x << ", " << y << ") = " << actual << ", exactly " << static_cast<double>(exact);
}

TEST(PortableMathTest, SineAndCosineAreWithinAnUlpOverManyTurns) {
  constexpr int kSamples = 20000;
  for (int i = 0; i <= kSamples; ++i) {
    const float x = -200.0f + 400.0f * static_cast<float>(i) / kSamples;
    ExpectWithinAnUlp(zyn::Sin(x), sinl(x), "sin", x);
    ExpectWithinAnUlp(zyn::Cos(x), cosl(x), "cos", x);
  }
  // Near the quarter turns, where the reduction must keep pi's low bits, and far out.
  for (float x : {0.78539819f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f, 1e-30f, -1e-6f, 12345.678f,
                  -98765.43f, 3.0e6f, 1.0e7f}) {
    ExpectWithinAnUlp(zyn::Sin(x), sinl(x), "sin", x);
    ExpectWithinAnUlp(zyn::Cos(x), cosl(x), "cos", x);
  }
}

TEST(PortableMathTest, SineAndCosineOfZerosAndNonFiniteValues) {
  EXPECT_TRUE(std::signbit(zyn::Sin(-0.0f)));
  EXPECT_EQ(zyn::Sin(0.0f), 0.0f);
  EXPECT_EQ(zyn::Cos(-0.0f), 1.0f);
  for (float x : {kInf, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(zyn::Sin(x))) << x;
    EXPECT_TRUE(std::isnan(zyn::Cos(x))) << x;
  }
}

TEST(PortableMathTest, PowerIsWithinAnUlpOverBasesAndExponents) {
  for (int i = 1; i <= 200; ++i) {
    const float x = 0.05f * static_cast<float>(i);
    for (int j = -40; j <= 40; ++j) {
      const float y = 0.37f * static_cast<float>(j);
      ExpectWithinAnUlp(zyn::Pow(x, y), powl(x, y), "pow", x, y);
    }
  }
  // A damping factor over a frame, a cube root, and bases and exponents near the range's ends.
  for (auto [x, y] : {std::pair{0.98f, 0.016666668f}, {27.0f, 0.33333334f}, {2.0f, 127.0f}, {2.0f, -149.0f},
                      {1e-30f, 1.2f}, {1e30f, 1.25f}, {-3.0f, 3.0f}, {-0.5f, -4.0f}}) {
    ExpectWithinAnUlp(zyn::Pow(x, y), powl(x, y), "pow", x, y);
  }
}

TEST(PortableMathTest, PowerOfSpecialValuesIsTheCLibrarys) {
  struct Case {
    float x, y;
  };
  const Case cases[] = {
      {kNaN, 0.0f}, {1.0f, kNaN},  {kNaN, 2.0f},   {2.0f, kNaN},   {0.0f, -1.0f},  {-0.0f, -1.0f}, {-0.0f, -2.0f},
      {0.0f, 3.0f}, {-0.0f, 3.0f}, {-0.0f, 0.5f},  {-2.0f, 0.5f},  {-2.0f, 3.0f},  {-2.0f, 4.0f},  {-1.0f, kInf},
      {0.5f, kInf}, {0.5f, -kInf}, {2.0f, kInf},   {2.0f, -kInf},  {kInf, -1.0f},  {-kInf, 3.0f},  {-kInf, -3.0f},
      {-kInf, 0.5f}, {1e30f, 3.0f}, {1e-30f, 3.0f}, {-1e30f, 3.0f}, {2.0f, 2e9f},  {-2.0f, 2e9f},
  };
  for (const Case& c : cases) {
    const float want = std::pow(c.x, c.y);
    const float got = zyn::Pow(c.x, c.y);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << c.x << " ^ " << c.y;
    } else {
      EXPECT_EQ(got, want) << c.x << " ^ " << c.y;
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.x << " ^ " << c.y;
    }
  }
}

TEST(PortableMathTest, NaturalLogIsWithinAnUlpAndTheCLibrarysAtTheEdges) {
  for (int i = 1; i <= 20000; ++i) {
    const float x = 0.0007f * static_cast<float>(i) * static_cast<float>(i);
    ExpectWithinAnUlp(zyn::NaturalLog(x), logl(x), "log", x);
  }
  for (float x : {1.0f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, 0.99999994f, 1.0000001f}) {
    ExpectWithinAnUlp(zyn::NaturalLog(x), logl(x), "log", x);
  }
  EXPECT_EQ(zyn::NaturalLog(0.0f), -kInf);
  EXPECT_EQ(zyn::NaturalLog(-0.0f), -kInf);
  EXPECT_EQ(zyn::NaturalLog(kInf), kInf);
  EXPECT_TRUE(std::isnan(zyn::NaturalLog(-1.0f)));
  EXPECT_TRUE(std::isnan(zyn::NaturalLog(kNaN)));
}

}  // namespace
