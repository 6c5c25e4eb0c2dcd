/*
 * Checks two projection helpers against hand-computed values: the scale for a field of view, 192 /
 * tan(angle), and the reticle adjustment, which reads the display's aspect ratio from the
 * installed shell service.
 */
#include "engine/camera/ProjectionScale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/CameraHostServices.h"

namespace {

// The sign of the angle carries through to the scale, and an angle of 0 divides by a zero tangent,
// which gives infinity, not a trapped or clamped value.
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

// A display twice as wide as high.
class WideShell final : public zyn::CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return 0; }
  uint32_t FrameTimeMs() override { return 0; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const zyn::Instance&) override { return 0.0f; }
  float DisplayAspectRatio() override { return 2.0f; }
};

TEST(ProjectionScaleTest, TheReticleProjectionScalesTheFirstTwoColumnsOfTheFirstThreeRows) {
  WideShell shell;
  // The shell is declared before the scope that installs it, so it outlives its time in the slot.
  zyn::ScopedService<zyn::CameraShellServices> useShell(zyn::CameraShellServicesSlot(), shell);
  zyn::Matrix projection;
  // With ones everywhere, each entry afterwards equals the factor applied to it: 1 / 2 for the
  // first column from the aspect ratio, 448 / 384 for the second.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) projection.m[r][c] = 1.0f;
  zyn::AdjustReticleProjection(&projection);
  for (int r = 0; r < 4; ++r) {
    EXPECT_FLOAT_EQ(projection.m[r][0], r < 3 ? 0.5f : 1.0f) << r;
    EXPECT_FLOAT_EQ(projection.m[r][1], r < 3 ? 448.0f / 384.0f : 1.0f) << r;
    EXPECT_EQ(projection.m[r][2], 1.0f);
  }
  EXPECT_GT(zyn::GetRenderFarPlane(), zyn::GetRenderNearPlane());
}

}  // namespace
