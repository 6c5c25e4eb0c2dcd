// What both back ends keep of a placed light: parameters taken from the resource, spot
// terms, fades, biases, flags, the name, the random phase and the flickered intensity.

#include "engine/render/lights/CommonRenderLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/random/RuntimeRand.h"
#include "engine/render/lights/CommonLightResource.h"
#include "tests/engine/render/lights/LightRecordFixture.h"

namespace zyn {
namespace {

using light_test::LightRecordFixture;

// TestLight fills in the virtual methods with empty bodies, so that the shared light code can be
// tested without a back end. Tests write fields into the fixture's record, call Resource() to make
// a resource from it and build a light on that. The resource is made at the first call and kept,
// so record writes after that come too late. The fixture releases it once the test body, and with
// it the lights, is gone.
class TestLight final : public CommonRenderLight {
 public:
  using CommonRenderLight::CommonRenderLight;
  ~TestLight() override = default;
  void Release() override {}
  void AddReceiverBounds(const Vector4&, const Vector4&) override {}
  bool HasShadowMapThisFrame() const override { return false; }
  uintptr_t GetDrawRecordWord() const override { return 0; }
  void ComputeCascadeBounds(const IRenderScene*, Vector4*) override {}
  uint32_t GetObjectSize() const override { return 0; }
};

class CommonRenderLightTest : public ::testing::Test {
 protected:
  ~CommonRenderLightTest() override {
    if (resource_ != nullptr) resource_->Release();
  }
  // Later calls return the same pointer, so lights made in one test share one resource. A test
  // that needs a second, different resource makes and releases its own.
  CommonLightResource* Resource() {
    if (resource_ == nullptr) resource_ = NewCommonLightResource(record.Bytes(), LightRecordFixture::kBlockSize);
    return resource_;
  }
  // Call before Resource(). Both are full cone angles in radians; the spot terms use half of each.
  void Spot(float inner, float outer) {
    record.Put<uint32_t>(light_data::kType, kLightTypeSpot);
    record.Put<float>(light_data::kSpotInner, inner);
    record.Put<float>(light_data::kSpotOuter, outer);
  }

  LightRecordFixture record;

 private:
  CommonLightResource* resource_ = nullptr;
};

TEST_F(CommonRenderLightTest, TakesItsParametersFromTheResource) {
  record.Put<uint32_t>(light_data::kType, kLightTypeDirectional);
  record.Put<float>(light_data::kRange, 640.0f);
  record.Put<float>(light_data::kIntensity, 2.5f);
  record.Put<uint8_t>(light_data::kColour + 2, 255);
  TestLight light(Resource());
  EXPECT_EQ(light.GetType(), kLightTypeDirectional);
  EXPECT_FLOAT_EQ(light.GetRange(), 640.0f);
  EXPECT_FLOAT_EQ(light.GetIntensity(), 2.5f);
  EXPECT_FLOAT_EQ(light.GetColour().z, 1.0f);
  EXPECT_EQ(light.GetCascadeMask(), CommonRenderLight::kAllCascades);
  EXPECT_STREQ(light.GetName(), "Unnamed Light");
  EXPECT_EQ(light.GetFlags(), CommonRenderLight::kFlagShadowsEnabled);
  EXPECT_FLOAT_EQ(light.GetDepthBias(), 1.0f);
  EXPECT_FLOAT_EQ(light.GetSlopeBias(), 2.2f);
  // This is also the value for a light without a cone, not a result of its angles.
  EXPECT_FLOAT_EQ(light.GetTanHalfOuter(), 1.0f);
  EXPECT_EQ(light.GetResource(), Resource());

  light.SetIntensity(9.0f);
  light.SetRange(1.0f);
  // Both values were overwritten above, but only the range is asked for: it returns to the
  // record's 640 while the intensity stays at 9.
  light.ApplyResourceParams(IRenderLight::kApplyRange);
  EXPECT_FLOAT_EQ(light.GetIntensity(), 9.0f) << "only the asked-for parameters are taken again";
  EXPECT_FLOAT_EQ(light.GetRange(), 640.0f);
}

TEST_F(CommonRenderLightTest, SpotTermsClampTheInnerAngleBelowTheOuter) {
  Spot(0.8f, 0.8f);
  TestLight light(Resource());
  const float outer = 0.8f;
  // With equal angles the two cosines below would cancel and the scale would divide by zero. The
  // inner angle is therefore held a thousandth below the outer: 0.8 becomes 0.7992.
  const float inner = outer - outer / 1000.0f;
  EXPECT_FLOAT_EQ(light.GetSpotInner(), inner);
  EXPECT_FLOAT_EQ(light.GetSpotOuter(), outer);
  // Cosine times scale plus offset is 0 at the outer edge and 1 at the inner one. The angles are
  // so close that the scale is about 6400, and floats lose digits in the small difference, hence
  // the relative tolerance.
  const double scale = 1.0 / (std::cos(inner * 0.5) - std::cos(outer * 0.5));
  EXPECT_NEAR(light.GetSpotScale(), scale, scale * 1e-3);
  EXPECT_NEAR(light.GetSpotOffset(), -std::cos(outer * 0.5) * scale, scale * 1e-3);
  EXPECT_NEAR(light.GetTanHalfOuter(), std::tan(0.4), 1e-6);

  light.SetSpotAngles(0.2f, 1.0f);
  EXPECT_FLOAT_EQ(light.GetSpotInner(), 0.2f) << "an inner angle well inside the outer stays";
  // A spot light belongs to no cascade, unlike the directional light above.
  EXPECT_EQ(light.GetCascadeMask(), 0u);
}

TEST_F(CommonRenderLightTest, LightsWithoutSpotAnglesClearThem) {
  // The angles are given both in the record and by SetSpotAngles, and neither way may leave a
  // cone. Each type needs its own record, because Resource() would keep returning the first
  // resource made.
  for (const uint32_t type : {kLightTypePoint, kLightTypeDirectional, kLightTypeProjectorWide}) {
    LightRecordFixture own;
    own.Put<uint32_t>(light_data::kType, type);
    own.Put<float>(light_data::kSpotInner, 0.3f);
    own.Put<float>(light_data::kSpotOuter, 0.6f);
    CommonLightResource* resource = NewCommonLightResource(own.Bytes(), LightRecordFixture::kBlockSize);
    TestLight light(resource);
    light.SetSpotAngles(0.3f, 0.6f);
    EXPECT_EQ(light.GetSpotOuter(), 0.0f) << type;
    EXPECT_EQ(light.GetSpotScale(), 0.0f) << type;
    EXPECT_EQ(light.GetTanHalfOuter(), 1.0f) << type;
    resource->Release();
  }
  Spot(0.3f, 0.6f);
  // Must follow Spot(), which writes the plain spot type into the same field.
  record.Put<uint32_t>(light_data::kType, kLightTypeSpotAngled);
  TestLight angled(Resource());
  EXPECT_FLOAT_EQ(angled.GetSpotOuter(), 0.6f) << "type 4 keeps spot angles";
}

TEST_F(CommonRenderLightTest, FadesBiasesAndFlags) {
  TestLight light(Resource());
  light.SetFade(true, 100.0f, 300.0f);
  // The fade is factor times distance plus offset. With 100 and 300 the offset is 300 / 200 = 1.5,
  // so the sum is 1 at distance 100 and 0 at 300. Switched off, 0 and 1 give 1 at any distance.
  EXPECT_FLOAT_EQ(light.GetFadeFactor(), -1.0f / 200.0f);
  EXPECT_FLOAT_EQ(light.GetFadeOffset(), 1.5f);
  light.SetFade(false, 100.0f, 300.0f);
  EXPECT_FLOAT_EQ(light.GetFadeFactor(), 0.0f);
  EXPECT_FLOAT_EQ(light.GetFadeOffset(), 1.0f);

  light.SetShadowBias(true, 4.0f, 1.5f, 0.25f);
  EXPECT_FLOAT_EQ(light.GetDepthBias(), 4.0f);
  EXPECT_FLOAT_EQ(light.GetThirdBias(), 0.25f);
  // When off, the given numbers are ignored and the starting biases come back.
  light.SetShadowBias(false, 4.0f, 1.5f, 0.25f);
  EXPECT_FLOAT_EQ(light.GetDepthBias(), 1.0f);
  EXPECT_FLOAT_EQ(light.GetSlopeBias(), 2.2f);
  EXPECT_FLOAT_EQ(light.GetThirdBias(), 0.0f);

  light.SetLocalShadowCasting(true);
  light.SetFadeOut(true, 1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(light.CastsLocalShadows());
  EXPECT_TRUE(light.IsFadeOutOn());
  EXPECT_FLOAT_EQ(light.GetFadeOut()[2], 3.0f);
  light.SetShadowsEnabled(false);
  // Each switch changes only its own bit, so the other two flags stay set.
  EXPECT_EQ(light.GetFlags(), CommonRenderLight::kFlagLocalShadows | CommonRenderLight::kFlagFadeOut);
}

TEST_F(CommonRenderLightTest, DirectionalLightsIgnoreFadeOut) {
  record.Put<uint32_t>(light_data::kType, kLightTypeDirectional);
  TestLight light(Resource());
  light.SetFadeOut(true, 1.0f, 2.0f, 3.0f);
  EXPECT_FALSE(light.IsFadeOutOn());
  // The distances are dropped too, not just the flag.
  EXPECT_FLOAT_EQ(light.GetFadeOut()[0], 0.0f);
}

TEST_F(CommonRenderLightTest, ShadowsAreActiveWhenEnabledAndTheResourceCastsThem) {
  record.Put<uint32_t>(light_data::kType, kLightTypeSpot);
  record.Put<uint8_t>(light_data::kCastsShadows, 1);
  TestLight light(Resource());
  EXPECT_TRUE(light.AreShadowsActive());
  light.SetShadowsEnabled(false);
  EXPECT_FALSE(light.AreShadowsActive());
  // A light may be made without a resource; it then reports no active shadows, although they are
  // enabled by default.
  TestLight nothing(nullptr);
  EXPECT_FALSE(nothing.AreShadowsActive());
  EXPECT_EQ(nothing.GetResource(), nullptr);
}

TEST_F(CommonRenderLightTest, NameKeepsAtMost63Characters) {
  TestLight light(Resource());
  const std::string longName(100, 'q');
  light.SetName(longName.c_str());
  EXPECT_EQ(std::string(light.GetName()), longName.substr(0, 63));
  // A shorter name after a long one must end at its own last character and show none of the old
  // one.
  light.SetName("Harbour lamp");
  EXPECT_STREQ(light.GetName(), "Harbour lamp");
}

TEST_F(CommonRenderLightTest, RandomPhaseIsDrawnOnlyWhenTheResourceAsksForIt) {
  std::vector<uint8_t> curve(kLightCurveEntries, 0);
  record.SetFlicker(curve, 1.0f, true);
  RuntimeSeedRand(7);
  // Repeats the light's own sum. The largest draw is 32767, and 32767 * 3.7677 cut to a whole
  // number is 123455, the upper limit checked below.
  const int expected = static_cast<int>((RuntimeRand() & 0x7FFF) * 3.767693042755127);
  // Seeding again rewinds the sequence, so the light's draw gets the number just used for the
  // expected value.
  RuntimeSeedRand(7);
  TestLight light(Resource());
  EXPECT_EQ(light.GetRandomPhase(), expected);
  EXPECT_GE(light.GetRandomPhase(), 0);
  EXPECT_LE(light.GetRandomPhase(), 123455);

  LightRecordFixture plain;
  plain.SetFlicker(curve, 1.0f, false);
  CommonLightResource* resource = NewCommonLightResource(plain.Bytes(), LightRecordFixture::kBlockSize);
  TestLight steady(resource);
  EXPECT_EQ(steady.GetRandomPhase(), 0);
  resource->Release();
}

TEST_F(CommonRenderLightTest, FlickeredIntensityFollowsTheCurve) {
  // A period of 0.51 s walks the curve half an entry per millisecond.
  std::vector<uint8_t> curve(kLightCurveEntries, 0);
  curve[1] = 255;
  curve[40] = 102;
  record.SetFlicker(curve, 0.51f, false);
  record.Put<float>(light_data::kIntensity, 2.0f);
  TestLight light(Resource());

  // The entry is divided by 255 and multiplied by the intensity. At 80 ms entry 40 gives 102 / 255
  // * 2 = 0.8; at 81 ms the place is 40.5, and blending with the 0 in entry 41 halves that to 0.4.
  struct Case {
    uint32_t timeMs;
    float expected;
  };
  const Case cases[] = {
      {0, 0.0f},    // entry 0
      {1, 1.0f},    // halfway from entry 0 to entry 1
      {2, 2.0f},    // entry 1 at full
      {80, 0.8f},   // entry 40
      {81, 0.4f},   // halfway from entry 40 to entry 41
      {510, 0.0f},  // a whole cycle later
  };
  for (const Case& c : cases) EXPECT_NEAR(light.GetFlickeredIntensity(c.timeMs, true), c.expected, 2e-3) << c.timeMs;
  EXPECT_FLOAT_EQ(light.GetFlickeredIntensity(123, false), 2.0f) << "option off: the curve's peak";
}

TEST_F(CommonRenderLightTest, AFlickerPeriodWithoutAPlaceOnTheCurveFlickersFromItsStart) {
  std::vector<uint8_t> curve(kLightCurveEntries, 51);
  // Only entry 0 is at full. The other entries would give 51 / 255 = 0.2, so a wrong place on the
  // curve shows up.
  curve[0] = 255;
  // 1 / 1e-45 is infinite: speed times time has no place on the curve (infinite, or not a
  // number at time 0).
  record.SetFlicker(curve, 1e-45f, false);
  record.Put<float>(light_data::kIntensity, 1.0f);
  TestLight light(Resource());
  for (const uint32_t timeMs : {0u, 7u}) EXPECT_FLOAT_EQ(light.GetFlickeredIntensity(timeMs, true), 1.0f) << timeMs;
}

TEST_F(CommonRenderLightTest, RandomPhaseShiftsTheFlickerClock) {
  std::vector<uint8_t> curve(kLightCurveEntries, 0);
  curve[1] = 255;
  record.SetFlicker(curve, 0.51f, true);
  record.Put<float>(light_data::kIntensity, 1.0f);
  RuntimeSeedRand(11);
  TestLight light(Resource());
  // The phase is added to the frame time: the frame time that cancels it lands on entry 1.
  const uint32_t cycleMs = 510;
  // Back plus the phase is a whole number of cycles. For a phase of 1000, 1000 % 510 = 490 and
  // back is 20; with the 2 ms added below the clock reads 1022, which is 2 ms into a cycle and so
  // entry 1.
  const uint32_t back = cycleMs - static_cast<uint32_t>(light.GetRandomPhase()) % cycleMs;
  EXPECT_NEAR(light.GetFlickeredIntensity(back + 2, true), 1.0f, 2e-3);
}

TEST_F(CommonRenderLightTest, FlickerOffTakesThePeakOfTheFirst255Bytes) {
  std::vector<uint8_t> curve(kLightCurveEntries, 51);
  curve[255] = 255;  // the last byte is only ever blended towards, never the peak
  record.SetFlicker(curve, 1.0f, false);
  record.Put<float>(light_data::kIntensity, 1.0f);
  TestLight light(Resource());
  // 51 / 255 = 0.2; counting the last byte would give 1.
  EXPECT_FLOAT_EQ(light.GetFlickeredIntensity(0, false), 0.2f);
}

TEST_F(CommonRenderLightTest, SteadyLightIgnoresTheFlickerOption) {
  record.Put<float>(light_data::kIntensity, 3.0f);
  TestLight light(Resource());
  // Without a curve neither the time nor the option matters, and the plain intensity comes back.
  for (const bool option : {false, true}) EXPECT_FLOAT_EQ(light.GetFlickeredIntensity(777, option), 3.0f);
}

// The deferred renderer draws a light with what it holds now, not with its resource's values.
TEST_F(CommonRenderLightTest, ItsDrawParametersAreWhatItHoldsNow) {
  Spot(0.3f, 0.6f);
  TestLight light(Resource());
  // These setters run after the light took its values from the resource, so a parameter still read
  // from the resource would differ, such as an outer angle of 0.6 instead of 1.
  light.SetIntensity(3.0f);
  light.SetColor({0.25f, 0.5f, 0.75f, 1.0f});
  light.SetRange(900.0f);
  light.SetSpotAngles(0.2f, 1.0f);
  Matrix world;
  world.SetIdentity();
  world.m[3][0] = 10.0f;
  world.m[3][2] = -4.0f;
  light.SetMatrix(world);
  const LightParams* params = light.GetLightParams();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->intensity, 3.0f);
  EXPECT_EQ(params->color.y, 0.5f);
  EXPECT_EQ(params->farDistance, 900.0f);
  EXPECT_EQ(params->nearDistance, 0.0f);
  EXPECT_EQ(params->innerAngle, light.GetSpotInner());
  EXPECT_EQ(params->outerAngle, light.GetSpotOuter());
  EXPECT_EQ(params->outerAngle, 1.0f);
  EXPECT_EQ(params->shadowMap, nullptr);
  EXPECT_EQ(params->world.m[3][0], 10.0f);
  EXPECT_EQ(params->world.m[3][2], -4.0f);
  light.SetIntensity(0.5f);
  // Fetched anew after the change; the test does not rely on the earlier pointer showing the new
  // intensity.
  EXPECT_EQ(light.GetLightParams()->intensity, 0.5f) << "read again each time";
}

}  // namespace
}  // namespace zyn
