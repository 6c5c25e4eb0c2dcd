#include "engine/camera/ProjectionScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ProjectionScaleTest, TakesTheTangentOfTheWholeAngleAndAZeroFieldOfViewIsInfinite) {
  const struct {
    float fieldOfView;
    float scale;
  } cases[] = {
      {0.7853982f, 192.0f},         // 45 degrees: tan 1
      {1.0f, 192.0f / 1.5574077f},  // not 192 / tan(0.5)
      {-0.7853982f, -192.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(zyn::GetProjectionScale(c.fieldOfView), c.scale, 1e-3f) << c.fieldOfView;
  EXPECT_TRUE(std::isinf(zyn::GetProjectionScale(0.0f)));
}

}  // namespace
