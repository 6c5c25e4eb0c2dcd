// The light manager's per-scene light states (current lights, shadow casters under the
// level's mask, lists set aside by a nested scene and given back), projector matrices and
// wobble, receiver clipping by the view's planes, the atlas size the settings ask for, and
// light resources released through the device's chain.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/math/MatrixInverse.h"
#include "engine/core/memory/LinearArena.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightProjector.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/dx11/lights/PCDX11LightResource.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/lights/ReceiverClip.h"
#include "engine/render/scene/TransformPointByMatrix.h"
#include "tests/engine/render/lights/LightRecordFixture.h"

namespace zyn {
namespace light_states_test {
namespace {

using light_test::LightRecordFixture;

// Drives the light manager and the free functions around it with small hand-built light records
// and compares the results with figures worked out beforehand. The fixture tests follow one order:
// create lights, begin the frame with an arena, make lights current, add casters, then push and
// pop levels or end the frame. Draw records belong to that frame, so caster counts can be read
// just between making lights current and ending it. The projector, atlas-size, clipping and
// resource tests need no manager and call their functions directly on plain values.
constexpr uint32_t kArenaBytes = 1u << 20;
constexpr float kPi = 3.14159265f;

// Lights are given up through Release, not delete, so unique_ptr needs this deleter to hold them.
struct LightDeleter {
  void operator()(PCDX11RenderLight* light) const { light->Release(); }
};
struct ResourceDeleter {
  void operator()(CommonLightResource* resource) const { resource->Release(); }
};

// Makes distinct, non-null, 16-byte-aligned addresses from 1 upwards, so FakeDrawable(2) is 0x20.
// No object lies behind them: these tests compare the pointers and must not call through them.
IRenderDrawable* FakeDrawable(uintptr_t n) { return reinterpret_cast<IRenderDrawable*>(n * 16); }

class PCDX11LightStatesTest : public ::testing::Test {
 protected:
  // Builds a resource from a filled-in record and a light on top of it, and keeps both in the
  // fixture. The returned pointer is borrowed and must not be released by the test.
  PCDX11RenderLight* Light(uint32_t type, bool casts, bool local = false) {
    LightRecordFixture record;
    record.Put<uint32_t>(light_data::kType, type);
    record.Put<float>(light_data::kRange, 100.0f);
    record.Put<float>(light_data::kIntensity, 1.0f);
    record.Put<float>(light_data::kSpotOuter, 1.0f);
    record.Put<uint8_t>(light_data::kCastsShadows, casts ? 1 : 0);
    resources_.emplace_back(NewPCDX11LightResource(record.Bytes(), LightRecordFixture::kBlockSize));
    lights_.emplace_back(new PCDX11RenderLight(resources_.back().get()));
    lights_.back()->SetLocalShadowCasting(local);
    return lights_.back().get();
  }
  // Reads through the draw record without a check, so the light must be current in a running
  // frame; before that, or after EndFrame, the record is null.
  static uint32_t Count(const PCDX11RenderLight* light, uint32_t list = 0) {
    return light->GetDrawRecord()->casters[list].count;
  }

  std::vector<std::unique_ptr<CommonLightResource, ResourceDeleter>> resources_;
  std::vector<std::unique_ptr<PCDX11RenderLight, LightDeleter>> lights_;

 public:
  // Empties both lists by hand, lights first because they refer to their resources. Leaving it to
  // member destruction would destroy the manager and arena before the lights, as those members are
  // declared later.
  ~PCDX11LightStatesTest() override {
    lights_.clear();
    resources_.clear();
  }
  std::unique_ptr<PCDX11LightManager> owned = std::make_unique<PCDX11LightManager>();
  // Bound to the object owned by the member above, so the declaration order of the two must stay.
  PCDX11LightManager& manager = *owned;
  LinearArena arena{kArenaBytes, 0, 0, nullptr, "light state frame", 0};
};

TEST_F(PCDX11LightStatesTest, CurrentLightsGetRecordsAndCastersOnlyWhereShadowsAreActive) {
  PCDX11RenderLight* sun = Light(kLightTypeDirectional, true);
  PCDX11RenderLight* lamp = Light(kLightTypePoint, false);
  PCDX11RenderLight* extra = Light(kLightTypePoint, false);
  manager.BeginFrame(&arena, 0, true);
  PCDX11RenderLight* lights[] = {sun, lamp};
  // The last argument is the level's mask, here cascades 0 and 1. The caster added below carries
  // 0b0110, and 0b0110 & 0b0011 leaves 0b0010, so the sun's list 1 alone takes it.
  manager.SetCurrentLights(lights, 2, &extra, 1, 0b0011);
  const PCDX11LightState& state = manager.GetCurrentState();
  ASSERT_EQ(state.lightCount, 2u);
  EXPECT_EQ(state.lights[0], sun->GetDrawRecord());
  EXPECT_EQ(state.lights[2], nullptr) << "null-terminated";
  EXPECT_EQ(state.extraCount, 1u);
  EXPECT_EQ(state.shadowingCount, 1u) << "only the directional light draws shadows";
  EXPECT_EQ(extra->GetDrawRecord(), nullptr) << "extra lights get no record of their own";

  manager.AddShadowCaster(FakeDrawable(1), 0b0110);
  EXPECT_EQ(Count(sun, 0), 0u);
  EXPECT_EQ(Count(sun, 1), 1u) << "the mask and the level's mask both name cascade 1";
  EXPECT_EQ(Count(sun, 2), 0u) << "the level's mask leaves cascade 2 out";
  EXPECT_EQ(Count(lamp), 0u) << "a light casting no shadows takes no casters";

  manager.EndFrame();
  EXPECT_EQ(sun->GetDrawRecord(), nullptr) << "records go with the frame";
  EXPECT_EQ(manager.GetCurrentState().lightCount, 0u);
}

TEST_F(PCDX11LightStatesTest, ANestedLevelSetsTheListsAsideAndGivesThemBack) {
  PCDX11RenderLight* spot = Light(kLightTypeSpot, true, true);
  manager.BeginFrame(&arena, 0, true);
  manager.SetCurrentLights(&spot, 1, nullptr, 0, kAllCasterBits);
  manager.AddShadowCaster(FakeDrawable(1), 1);
  ASSERT_EQ(Count(spot), 1u);

  struct Case {
    bool keep;
    uint32_t inChild;
    uint32_t afterPop;
  };
  // The cases run in this order on one list that starts with one caster. Without keep, the child
  // starts empty, counts 1 after its own caster, and the pop brings back the old list of 1. With
  // keep, the child starts from that 1, reaches 2, and the pop leaves 2. Swapped, the case without
  // keep would get 2 back and fail.
  for (const Case& c : {Case{false, 1, 1}, Case{true, 2, 2}}) {
    ASSERT_TRUE(manager.PushLightState(c.keep));
    EXPECT_EQ(manager.GetStateDepth(), 1u);
    manager.AddShadowCaster(FakeDrawable(2), 1);
    EXPECT_EQ(Count(spot), c.inChild) << "keep " << c.keep;
    manager.PopLightState(c.keep);
    EXPECT_EQ(Count(spot), c.afterPop) << "keep " << c.keep;
    EXPECT_EQ(manager.GetStateDepth(), 0u);
  }
  // After the second case the list holds drawable 2 in front of drawable 1, which shows that the
  // kept caster was added to the old list and did not replace it.
  EXPECT_EQ(spot->GetDrawRecord()->casters[0].head->drawable, FakeDrawable(2)) << "newest at the head";
}

TEST_F(PCDX11LightStatesTest, SixteenLevelsAtMostAndNoPopBelowTheFirst) {
  manager.PopLightState(false);
  EXPECT_EQ(manager.GetStateDepth(), 0u);
  // The first level already takes a slot at depth 0, so one push fewer than the number of slots
  // fills the stack. The next push must return false and leave the depth alone.
  for (uint32_t i = 1; i < kLightStateSlots; ++i) ASSERT_TRUE(manager.PushLightState(false));
  EXPECT_FALSE(manager.PushLightState(false));
  EXPECT_EQ(manager.GetStateDepth(), kLightStateSlots - 1);
}

TEST(ShadowAtlasSizeTest, ModeResolutionAndFeatureLevelChooseTheSize) {
  struct Case {
    int32_t mode;
    int32_t resolution;
    uint32_t level;
    uint32_t width;
    uint32_t height;
  };
  // Mode 0 gives no atlas. In mode 1 the resolution steps 1, 2 and 3 double the width from 4096 to
  // 16384, with the height at half of it. Step 3 is held to 8192 x 4096 at level 0xA100, and an
  // out-of-range step such as 99 gives the same size as step 3.
  const Case cases[] = {
      {0, 1, 0xB000, 0, 0},        {1, 1, 0xB000, 4096, 2048},  {2, 0, 0xB000, 2048, 1024},
      {1, 2, 0xB000, 8192, 4096},  {1, 3, 0xA100, 8192, 4096},  {1, 3, 0xB000, 16384, 8192},
      {1, 2, 0xA000, 8192, 4096},  {1, 99, 0xB000, 16384, 8192},
  };
  for (const Case& c : cases) {
    const ShadowAtlasSize size = ChooseShadowAtlasSize(c.mode, c.resolution, c.level);
    EXPECT_EQ(size.width, c.width) << c.mode << " " << c.resolution << " " << c.level;
    EXPECT_EQ(size.height, c.height) << c.mode << " " << c.resolution << " " << c.level;
  }
}

TEST(ProjectorTest, RandomAnglesWrapAFullTurnAndSwingAPartOne) {
  struct Case {
    float minimum, maximum, speed, t, degrees;
  };
  // With no randomness and speed 1, a 0 to 90 range is crossed in one unit of time and then swung
  // back: at t = 1.5 the angle is 90 x (2 - 1.5) = 45. A 0 to 360 range starts over instead, so t
  // = 1.25 gives 360 x 0.25 = 90.
  const Case cases[] = {{0, 90, 1, 0.5f, 45}, {0, 90, 1, 1.5f, 45}, {0, 90, 1, 1.0f, 90},
                        {0, 360, 1, 0.25f, 90}, {0, 360, 1, 1.25f, 90}, {10, 20, 2, 0.0f, 10}};
  for (const Case& c : cases)
    EXPECT_NEAR(RandomProjectorAngle(c.minimum, c.maximum, c.speed, 0.0f, c.t), c.degrees * kPi / 180.0f, 1e-4f)
        << c.maximum << " at " << c.t;
  // Reseeding with the same value before both calls makes the generator repeat its draws; without
  // the second seed the two angles could differ.
  RuntimeSeedRand(3);
  const float a = RandomProjectorAngle(0, 90, 1, 1.0f, 0.0f);
  RuntimeSeedRand(3);
  EXPECT_FLOAT_EQ(RandomProjectorAngle(0, 90, 1, 1.0f, 0.0f), a) << "full randomness follows the generator";
}

TEST(ProjectorTest, ProjectorsMapTheLightsAxisToTheTexturesCentre) {
  LightRecordFixture record;
  record.Put<float>(light_data::kProjectorSize, 2.0f);
  Matrix light;
  light.SetIdentity();
  light.m[3][0] = 5.0f;  // the light stands at x = 5

  // Directional: world units over size x 1000, offset by half the texture.
  const Matrix wide = ComputeProjectorMatrix(record.Bytes(), kLightTypeDirectional, light, 100.0f, 1.0f, 0);
  // At size 2 the texture covers 4000 units across, so a point 2000 units off the light's axis
  // lands at 0.5 + 2000 / 4000 = 1.0, the texture's edge. Subtracting the light's own x of 5 is
  // part of what is checked.
  Vector4 uv = TransformPointByMatrix(wide, Vector4{5.0f + 2000.0f, 0.0f, 30.0f, 1.0f});
  EXPECT_NEAR(uv.x, 1.0f, 1e-5f);
  EXPECT_NEAR(uv.y, 0.5f, 1e-5f);

  // Spot: divided by w, the cone's edge at its range lands half a texture over size away.
  const float range = 100.0f, tanHalf = 0.5f;
  const Matrix spot = ComputeProjectorMatrix(record.Bytes(), kLightTypeSpot, light, range, tanHalf, 0);
  // The point's offset grows with its depth and so does w, so the quotient stays at 0.5 + 0.5 / 2
  // = 0.75 for both depths. A projection that skipped the divide could match at one depth but not
  // at both.
  for (const float z : {range, range * 0.5f}) {
    uv = TransformPointByMatrix(spot, Vector4{5.0f + tanHalf * z, 0.0f, z, 1.0f});
    EXPECT_NEAR(uv.x / uv.w, 0.5f + 0.5f / 2.0f, 1e-5f) << z;
    EXPECT_NEAR(uv.y / uv.w, 0.5f, 1e-5f) << z;
  }

  // Scrolling moves the centre by the fraction of speed x seconds.
  record.Put<float>(light_data::kProjectorScrollU, 0.75f);
  // The last argument is in milliseconds: 2000 is 2 seconds, and 0.75 x 2 = 1.5 turns. Whole turns
  // are dropped, as the texture repeats after one.
  const Matrix scrolled = ComputeProjectorMatrix(record.Bytes(), kLightTypeDirectional, light, range, 1.0f, 2000);
  uv = TransformPointByMatrix(scrolled, Vector4{5.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_NEAR(uv.x, 0.5f + 0.5f, 1e-5f) << "1.5 turns leave 0.5";
}

TEST(ProjectorTest, WobbleMovesThePositionBySineAndCosineAndOnlyWhenOn) {
  LightRecordFixture record;
  // The wobble data holds four floats, 16 bytes, for an axis, so the y group starts 16 bytes in.
  // It moves m[3][1], the y translation.
  const uint32_t yAxis = light_data::kPositionWobble + 16;
  record.Put<float>(yAxis + 0, 2.0f);   // sine amplitude
  record.Put<float>(yAxis + 4, 1.0f);   // sine frequency
  record.Put<float>(yAxis + 8, 3.0f);   // cosine amplitude
  record.Put<float>(yAxis + 12, 0.0f);  // cosine frequency
  Matrix light;
  light.SetIdentity();
  AnimateProjector(record.Bytes(), 500, &light);
  EXPECT_FLOAT_EQ(light.m[3][1], 0.0f) << "wobble off";
  record.Put<uint8_t>(light_data::kProjectorWobble, 1);
  AnimateProjector(record.Bytes(), 500, &light);
  // 500 milliseconds are 0.5 seconds, so the sine term is 2 x sin(0.5), about 0.959. The cosine
  // has frequency 0 and stays at its full amplitude of 3, giving about 3.959.
  EXPECT_NEAR(light.m[3][1], 2.0f * std::sin(0.5f) + 3.0f, 1e-5f);
  EXPECT_NEAR(light.m[0][0], 1.0f, 1e-6f) << "rotations of 0 degrees leave the axes";
}

TEST(ReceiverClipTest, FacesAreClippedToTheViewsPlanes) {
  // A box -10 .. 10 on every axis: planes outside where n.p + w > 0.
  const Vector4 unit[kReceiverClipPlanes] = {{1, 0, 0, -10}, {-1, 0, 0, -10}, {0, 1, 0, -10},
                                             {0, -1, 0, -10}, {0, 0, 1, -10}, {0, 0, -1, -10}};
  Vector4 points[kMaxReceiverPoints];
  struct Case {
    Vector4 lo, hi;
    uint32_t count;
    float maxX;
  };
  // In the last case the face at x = 15 lies wholly outside and goes. The face at x = 5 stays
  // whole, and the four side faces are cut at x = 10 but still have four corners, so 5 x 4 = 20
  // points. No new face is made to close the cut.
  const Case cases[] = {
      {{-1, -1, -1, 1}, {1, 1, 1, 1}, 24, 1.0f},     // inside: every face's four corners
      {{20, 20, 20, 1}, {30, 30, 30, 1}, 0, 0.0f},   // outside
      {{5, -1, -1, 1}, {15, 1, 1, 1}, 20, 10.0f},    // through the x = 10 plane: five faces kept
  };
  for (const Case& c : cases) {
    Vector4 box[kBoxCorners];
    BoxCorners(c.lo, c.hi, box);
    const uint32_t n = ClipBoxToPlanes(box, unit, points);
    EXPECT_EQ(n, c.count);
    float maxX = 0.0f;
    for (uint32_t i = 0; i < n; ++i) maxX = std::max(maxX, points[i].x);
    EXPECT_NEAR(maxX, c.maxX, 1e-4f);
  }
}

// The fields are read before Release because, with no device to wait for, the object is gone once
// that call returns.
TEST(PCDX11LightResourceTest, WithoutADeviceAReleasedResourceGoesAtOnce) {
  LightRecordFixture record;
  record.Put<uint32_t>(light_data::kType, kLightTypeSpot);
  record.Put<uint8_t>(light_data::kCastsShadows, 1);
  PCDX11LightResource* resource = NewPCDX11LightResource(record.Bytes(), LightRecordFixture::kBlockSize);
  ASSERT_NE(resource, nullptr);
  EXPECT_TRUE(resource->GetParameters().castsShadows);
  EXPECT_EQ(resource->GetObjectSize(), 1808u);
  resource->Release();  // the address sanitizer checks it goes back to section memory
}

}  // namespace
}  // namespace light_states_test
}  // namespace zyn
