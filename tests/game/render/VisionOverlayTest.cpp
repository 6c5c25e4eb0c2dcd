// The vision mode's passes and overlay draw on a recording device: three passes just before
// the render core's pass 5, and the overlay's back-buffer bind and unbind queued into the
// first while the overlay shows.

#include <gtest/gtest.h>

#include "engine/render/device/CommonRenderDevice.h"
#include "game/render/vision/VisionModeImpl.h"
#include "game/render/vision/VisionPasses.h"
#include "tests/game/render/ScreenPassFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::VisionMode;
using zyn::VisionPass;

constexpr float kOverlayFrame = 0.05f;

class VisionOverlayTest : public ::test::ScreenPassFixture {
 protected:
  VisionOverlayTest() {
    // The scene's lists hold the passes that existed when it began.
    EXPECT_TRUE(zyn::EnsureVisionPasses());
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    player = &world.Add(1);
  }
  size_t OverlayDrawables() const { return PassDrawables(zyn::VisionPassId(VisionPass::kOverlay)).size(); }

  ::test::InstanceWorld world;
  zyn::Instance* player = nullptr;
  zyn::VisionModeImpl vision;
};

TEST_F(VisionOverlayTest, ThePassesComeJustBeforePassFiveInOverlayInstinctSeeThroughOrder) {
  const uint32_t anchor = device.GetPassOrder(5);
  const VisionPass passes[] = {VisionPass::kOverlay, VisionPass::kInstinct, VisionPass::kSeeThrough};
  for (uint32_t i = 0; i < 3; ++i) {
    const int32_t id = zyn::VisionPassId(passes[i]);
    ASSERT_GE(id, 0);
    EXPECT_EQ(device.GetPassOrder(id), anchor - 3 + i);
    EXPECT_EQ(zyn::VisionPassMask(passes[i]), 1u << id);
  }
  EXPECT_TRUE(zyn::EnsureVisionPasses());
  EXPECT_EQ(device.GetPassOrder(zyn::VisionPassId(VisionPass::kOverlay)), anchor - 3) << "registered once";
}

TEST_F(VisionOverlayTest, TheOverlayIsQueuedWhileItShowsAndStopsOnceFadedOut) {
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), 0u) << "off";
  vision.Enter(player, VisionMode::kWithTargets);
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), 2u) << "the back buffer bound and unbound around the quad";
  vision.ExitImmediately();
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(vision.overlayActive, 0);
  const size_t queued = OverlayDrawables();
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), queued) << "nothing more once the overlay reached 0";
}

TEST_F(VisionOverlayTest, DarknessHidesTheOverlay) {
  vision.SetDarkness(true);
  vision.Enter(player, VisionMode::kWithTargets);
  vision.Tick(kOverlayFrame);
  EXPECT_EQ(OverlayDrawables(), 0u);
}

}  // namespace
