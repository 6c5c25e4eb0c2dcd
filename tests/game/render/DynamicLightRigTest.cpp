// The dynamic light rig: its fade by a fixed step per render, switching and detaching, the
// background quad, and the glow's chain of levels with the view settings' thresholds, weights
// and divisor as the general bank's render record gives them.
#include "game/render/screen/DynamicLightRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/CollectibleViewer.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScreenPassFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace dynamic_light_rig_test {

using zyn::DynamicLightRig;

class OffsetMaterials final : public zyn::ScreenEffectMaterials {
 public:
  zyn::Material* At(uint32_t offset) override {
    zyn::Material*& material = byOffset[offset];
    if (material == nullptr) material = zyn::NewStandInMaterial();
    return material;
  }
  // A linear search by pointer. 0 means that the material did not come from this table, so a 0 in
  // a list of materials marks a foreign or missing one.
  uint32_t OffsetOf(const zyn::Material* material) const {
    for (const auto& [offset, m] : byOffset)
      if (m == material) return offset;
    return 0;
  }
  std::map<uint32_t, zyn::Material*> byOffset;
};

class DynamicLightRigTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  // The base fixture has already begun a scene. It is ended and replaced by one with every pass
  // enabled and a 640 by 360 target, which fixes the level sizes expected below. The record starts
  // as zeros, and its address is handed out, so record_ must not be resized afterwards.
  DynamicLightRigTest() {
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(640, 360, 0x11, 0), nullptr, 0, 0, 0);
    record_.assign(zyn::kGeneralBankRenderRecordSize, 0);
    zyn::SetGeneralBankRenderRecord(record_.data());
  }
  // The installed pointer leads into record_, which is freed right after this body; it is
  // withdrawn first.
  ~DynamicLightRigTest() override { zyn::SetGeneralBankRenderRecord(nullptr); }

  // Writes into the installed record itself, so the next Render reads the new settings without a
  // further call.
  void StoreView(const zyn::RigViewSettings& view) { memcpy(record_.data() + zyn::kRigViewSettings, &view, sizeof(view)); }
  std::vector<uint32_t> Materials() const {
    std::vector<uint32_t> out;
    for (const ::test::QuadCall& quad : device.quads) out.push_back(materials.OffsetOf(quad.material));
    return out;
  }
  static zyn::RigViewSettings Glowing() {
    zyn::RigViewSettings view = {};
    view.glowOn = 1;
    for (uint32_t k = 0; k < zyn::RigViewSettings::kLevels; ++k) {
      // The weights are 0.5, 1.5, 2.5 and so on, so a level that took its neighbour's weight would
      // be noticed.
      view.glowWeights[k] = 0.5f + static_cast<float>(k);
      view.blurWidths[k] = 2.0f;
      view.blurFactors[k] = 1.5f;
      view.thresholds[k][0] = 0.2f;
      view.thresholds[k][1] = 0.6f;
    }
    view.downsampleLane2 = 0.7f;
    view.downsampleDivisor = 4.0f;
    return view;
  }

  std::vector<uint8_t> record_;
  OffsetMaterials materials;
  zyn::ScopedService<zyn::ScreenEffectMaterials> useMaterials{zyn::ScreenEffectMaterialsSlot(), materials};
  ::test::InstanceWorld world;
  DynamicLightRig rig;
};

TEST_F(DynamicLightRigTest, TheFadeMovesAFixedStepPerRenderAndSwitchingOnTwiceDoesNotRestartIt) {
  rig.Render();
  EXPECT_TRUE(device.quads.empty()) << "a rig switched off draws nothing";
  rig.SetEnabled(true);
  // The share of the whole fade that one render covers. It depends on the number of renders and
  // not on the clock, so the expected values are exact multiples.
  const float step = DynamicLightRig::kRenderStep / DynamicLightRig::kFadeSeconds;
  for (int frame = 1; frame <= 3; ++frame) {
    device.quads.clear();
    rig.Render();
    ASSERT_FALSE(device.quads.empty());
    // The fade travels in the w of the background quad's first constant. The first render already
    // shows one step, not 0.
    EXPECT_NEAR(device.quads[0].c[0].w, step * static_cast<float>(frame), 1e-5f) << "frame " << frame;
    EXPECT_EQ(device.quads[0].passMask, DynamicLightRig::kBackgroundPassMask);
    EXPECT_EQ(materials.OffsetOf(device.quads[0].material), static_cast<uint32_t>(zyn::kRigBackgroundMaterial));
  }
  rig.SetEnabled(true);
  EXPECT_NEAR(rig.GetFade().progress, 3.0f * step, 1e-5f) << "not restarted";
  rig.SetEnabled(false);
  EXPECT_FALSE(rig.IsEnabled());
  // Switching off only changes the target and the start. The quad goes on being drawn while the
  // fade runs down, so there is no jump.
  EXPECT_FLOAT_EQ(rig.GetFade().target, 0.0f);
  EXPECT_NEAR(rig.GetFade().start, 3.0f * step, 1e-5f) << "fades out from where it stood";
}

TEST_F(DynamicLightRigTest, DetachingAnyInstanceClearsTheItemAndFadesTheRigOut) {
  zyn::Instance& item = world.Add(501);
  zyn::Instance& other = world.Add(502);
  rig.Attach(item);
  rig.SetYawPitch(0.5f, 0.25f);
  EXPECT_EQ(rig.GetAttached(), &item);
  // Attaching the same item again still resets the rotation: the yaw goes from 0.5 back to 0.
  rig.Attach(item);
  EXPECT_EQ(rig.GetYaw(), 0.0f) << "attaching starts from no rotation";
  rig.SetEnabled(true);
  // The instance passed in is not the attached one, and the item is cleared and the rig switched
  // off all the same.
  rig.Detach(other);
  EXPECT_EQ(rig.GetAttached(), nullptr);
  EXPECT_FALSE(rig.IsEnabled());
  rig.Attach(item);
  rig.DetachCurrent();
  EXPECT_EQ(rig.GetAttached(), nullptr);
}

TEST_F(DynamicLightRigTest, TheGlowRunsItsThreeLevelsWithTheViewSettings) {
  struct Case {
    const char* what;
    bool glowOn;
    float thresholdEnd;   // of the eighth level
    float divisor;
  };
  // The second row joins three edge cases: no glow, a ramp whose end equals its start at 0.2, and
  // a divisor of 0. Each touches a different constant, so they do not hide one another.
  const Case cases[] = {{"glowing", true, 0.6f, 4.0f},
                        {"glow off, an empty eighth ramp, a zero divisor", false, 0.2f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::RigViewSettings view = Glowing();
    view.glowOn = c.glowOn;
    view.thresholds[1][1] = c.thresholdEnd;
    view.downsampleDivisor = c.divisor;
    StoreView(view);
    rig.SetEnabled(true);
    device.quads.clear();
    rig.Render();
    // Fifteen quads in the order the data needs: the background and its copy, one quarter and two
    // further downsamples, a threshold for each of the three levels, two blurs for each level, and
    // the composite. The indices used below rely on this order.
    const std::vector<uint32_t> expected = {
        zyn::kRigBackgroundMaterial,      zyn::kRigCopyMaterial,       zyn::kRigQuarterDownsampleMaterial,
        zyn::kRigLevelDownsampleMaterial, zyn::kRigLevelDownsampleMaterial, zyn::kRigThresholdMaterial,
        zyn::kRigThresholdMaterial,       zyn::kRigThresholdMaterial,  zyn::kRigBlurMaterial,
        zyn::kRigBlurMaterial,            zyn::kRigBlurMaterial,       zyn::kRigBlurMaterial,
        zyn::kRigBlurMaterial,            zyn::kRigBlurMaterial,       zyn::kRigCompositeMaterial};
    ASSERT_EQ(Materials(), expected);
    const auto size = [&](size_t i) {
      auto* target = static_cast<zyn::NullRenderSurface*>(device.quads[i].target);
      return std::pair<int32_t, int32_t>{target->GetWidth(), target->GetHeight()};
    };
    // The quarter of 640 by 360, then two halvings. The last height would be 22.5 and is cut to
    // 22.
    EXPECT_EQ(size(2), (std::pair<int32_t, int32_t>{160, 90}));
    EXPECT_EQ(size(3), (std::pair<int32_t, int32_t>{80, 45}));
    EXPECT_EQ(size(4), (std::pair<int32_t, int32_t>{40, 22}));
    const ::test::QuadCall& quarter = device.quads[2];
    EXPECT_FLOAT_EQ(quarter.c[1].z, 0.7f);
    EXPECT_FLOAT_EQ(quarter.c[1].w, c.divisor != 0.0f ? 0.25f : 0.0f) << "1 / value at 24, 0 for 0";
    // Height over width of the quarter target, 0.5625.
    EXPECT_FLOAT_EQ(quarter.c[3].z, 90.0f / 160.0f);
    EXPECT_FLOAT_EQ(device.quads[5].c[0].x, 2.5f) << "1 / (0.6 - 0.2)";
    // The offset is -0.2 * 2.5, so the ramp gives 0 at a brightness of 0.2 and 1 at 0.6.
    EXPECT_FLOAT_EQ(device.quads[5].c[0].y, -0.5f);
    // Quad 6 is the second threshold, the level whose end the case changes. Its scale is 0 where 1
    // / (0.2 - 0.2) would be infinite.
    EXPECT_FLOAT_EQ(device.quads[6].c[0].x, c.thresholdEnd > 0.2f ? 2.5f : 0.0f) << "an end at the start: no ramp";
    const ::test::QuadCall& composite = device.quads.back();
    // x and z carry the first and third level weights, 0.5 and 2.5.
    EXPECT_EQ(composite.c[0].x, c.glowOn ? 0.5f : 0.0f) << "the composite still runs, its weights 0 when off";
    EXPECT_EQ(composite.c[0].z, c.glowOn ? 2.5f : 0.0f);
    EXPECT_EQ(composite.target, device.GetSceneColorTarget());
    rig.SetEnabled(false);
  }
}

// The viewer is reached through a general accessor that returns the rig's single instance.
// Compared by address, so a second rig would fail. With nothing set up, its camera stands 250
// units back along y and looks along positive y.
TEST(CollectibleViewerTest, TheRigIsTheViewerInForce) {
  EXPECT_EQ(&zyn::GetCollectibleViewer(), &DynamicLightRig::Get());
  EXPECT_TRUE(DynamicLightRig::Exists());
  zyn::Vector3 position, direction;
  zyn::GetCollectibleViewer().GetCameraVectors(&position, &direction);
  EXPECT_EQ(position.y, -250.0f);
  EXPECT_EQ(direction.y, 1.0f);
}

}  // namespace dynamic_light_rig_test
