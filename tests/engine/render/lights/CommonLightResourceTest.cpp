// Light resources made ready from their record: colour, falloff table, flicker curve and
// speed, shadows of point lights, the projector, and a flicker curve the record does not
// hold.

#include "engine/render/lights/CommonLightResource.h"

#include <gtest/gtest.h>

#include "tests/engine/render/lights/LightRecordFixture.h"

namespace zyn {
namespace {

using light_test::LightRecordFixture;

// Each test writes fields into a byte record at the light_data offsets, makes a light resource
// from it and checks what the getters return. The record has to be filled before Make, because the
// values are worked out while the resource is created. Resources are given back through Release by
// the deleter, never deleted directly. The later tests give curves and records that end too early,
// which must read as no flicker or as zeros.
struct ResourceDeleter {
  void operator()(CommonLightResource* light) const { light->Release(); }
};
using ResourcePtr = std::unique_ptr<CommonLightResource, ResourceDeleter>;

// The size is only what the resource is told; the fixture's buffer stays as it is. A smaller size
// therefore plays a record that was cut short.
ResourcePtr Make(LightRecordFixture& record, uint32_t size = LightRecordFixture::kBlockSize) {
  return ResourcePtr(NewCommonLightResource(record.Bytes(), size));
}

// Entry i holds the value i, so a value read back names the entry it came from.
std::vector<uint8_t> Ramp() {
  std::vector<uint8_t> curve(kLightCurveEntries);
  for (uint32_t i = 0; i < kLightCurveEntries; ++i) curve[i] = static_cast<uint8_t>(i);
  return curve;
}

TEST(CommonLightResourceTest, FinalisesColourFalloffAndParameters) {
  LightRecordFixture record;
  record.Put<uint32_t>(light_data::kType, kLightTypeSpot);
  record.Put<float>(light_data::kRange, 800.0f);
  record.Put<float>(light_data::kSpotOuter, 0.9f);
  record.Put<uint8_t>(light_data::kColour, 255);
  // Colour bytes are divided by 255: 51 / 255 = 0.2.
  record.Put<uint8_t>(light_data::kColour + 1, 51);
  record.Put<uint8_t>(light_data::kCastsShadows, 1);
  // The bytes fall by one per entry. The table keeps each byte shifted up by 16 bits, so entry 254
  // holds 255 - 254 = 1 as 1 << 16.
  for (uint32_t i = 0; i < light_data::kFalloffBytes; ++i)
    record.Put<uint8_t>(light_data::kFalloff + i, static_cast<uint8_t>(255 - i));
  const ResourcePtr light = Make(record);

  EXPECT_FLOAT_EQ(light->GetColour().x, 1.0f);
  EXPECT_FLOAT_EQ(light->GetColour().y, 0.2f);
  EXPECT_FLOAT_EQ(light->GetColour().z, 0.0f);
  EXPECT_FLOAT_EQ(light->GetColour().w, 1.0f);
  EXPECT_EQ(light->GetFalloffTable()[0], 255u << 16);
  EXPECT_EQ(light->GetFalloffTable()[254], 1u << 16);
  EXPECT_EQ(light->GetFalloffTable()[255], 0u);
  EXPECT_TRUE(light->CastsShadows());
  EXPECT_TRUE(light->GetParameters().castsShadows);
  EXPECT_EQ(light->GetFalloffRow(), -1);
  EXPECT_EQ(light->GetParameters().kind, kLightTypeSpot);
  EXPECT_FLOAT_EQ(light->GetParameters().range, 800.0f);
  EXPECT_FLOAT_EQ(light->GetParameters().coneAngle, 0.9f);
  EXPECT_FALSE(light->IsAnimated());
  EXPECT_FLOAT_EQ(light->GetFlickerSpeed(), 0.0f);
}

TEST(CommonLightResourceTest, PointLightsCastNoShadowsAndHaveNoProjectorOrCone) {
  LightRecordFixture record;
  record.Put<uint32_t>(light_data::kType, kLightTypePoint);
  record.Put<float>(light_data::kSpotOuter, 0.9f);
  record.Put<uint8_t>(light_data::kCastsShadows, 1);
  record.Put<uint8_t>(light_data::kHasProjector, 1);
  // The record's own address serves as a texture pointer that is not null; it is only compared
  // here.
  record.Put<uint32_t>(light_data::kProjectorTexture, Ptr32<uint8_t>(record.Bytes()).Word());
  const ResourcePtr light = Make(record);
  EXPECT_FALSE(light->CastsShadows());
  EXPECT_FALSE(light->GetParameters().castsShadows);
  // The flag is cleared in the resource's data too, so code that reads the byte directly agrees
  // with CastsShadows.
  EXPECT_EQ(light->GetData()[light_data::kCastsShadows], 0);
  // The texture word is still taken for a point light; only HasProjector turns it down.
  EXPECT_EQ(light->GetProjectorTexture(), record.Bytes());
  EXPECT_FALSE(light->HasProjector());
  EXPECT_FLOAT_EQ(light->GetParameters().coneAngle, 0.0f);
}

TEST(CommonLightResourceTest, ProjectorIsTakenOnlyWhenFlagged) {
  LightRecordFixture record;
  record.Put<uint32_t>(light_data::kType, kLightTypeDirectional);
  record.Put<uint32_t>(light_data::kProjectorTexture, Ptr32<uint8_t>(record.Bytes()).Word());
  // The temporary resource is released at the end of the statement, so the next Make starts anew
  // and sees the flag set after it.
  EXPECT_FALSE(Make(record)->HasProjector()) << "the word counts only when the has-projector byte is set";
  record.Put<uint8_t>(light_data::kHasProjector, 1);
  EXPECT_TRUE(Make(record)->HasProjector());
}

TEST(CommonLightResourceTest, AnimatedLightCopiesItsCurveAndSpeed) {
  LightRecordFixture record;
  record.SetFlicker(Ramp(), 0.5f, true);
  const ResourcePtr light = Make(record);
  ASSERT_TRUE(light->IsAnimated());
  EXPECT_TRUE(light->UsesRandomPhase());
  // Speed is one over the period: 1 / 0.5 = 2 cycles per second.
  EXPECT_FLOAT_EQ(light->GetFlickerSpeed(), 2.0f);
  EXPECT_EQ(light->GetFlickerCurve()[0], 0);
  EXPECT_EQ(light->GetFlickerCurve()[200], 200);
  EXPECT_EQ(light->GetFlickerCurve()[255], 255);
}

TEST(CommonLightResourceTest, FlickerCurveOutsideTheRecordIsTakenAsNone) {
  struct Case {
    const char* what;
    uint32_t curveOffset;
    uint32_t recordSize;
  };
  // The curve normally ends exactly with the block, so moving it on by one byte or cutting the
  // size by one byte is enough to put its last byte outside. In the last case the 200 byte record
  // is smaller than the 256 byte curve, where an unsigned size minus length would wrap round to a
  // huge number.
  const Case cases[] = {
      {"curve's last byte past the record", LightRecordFixture::kCurveOffset + 1, LightRecordFixture::kBlockSize},
      {"record shorter than the curve's end", LightRecordFixture::kCurveOffset, LightRecordFixture::kBlockSize - 1},
      {"record too short to hold any curve", 0, 200},
  };
  for (const Case& c : cases) {
    LightRecordFixture record;
    record.SetFlicker(Ramp(), 1.0f, false, c.curveOffset);
    const ResourcePtr light = Make(record, c.recordSize);
    EXPECT_FALSE(light->IsAnimated()) << c.what;
    // The ramp would give 100 here, so 0 shows that nothing of the curve was taken.
    EXPECT_EQ(light->GetFlickerCurve()[100], 0) << c.what;
  }
  LightRecordFixture record;
  record.SetFlicker(Ramp(), 1.0f, false);
  // Must follow SetFlicker, so that the null replaces the curve word it set.
  record.Put<uint32_t>(light_data::kFlickerCurve, 0);
  EXPECT_FALSE(Make(record)->IsAnimated()) << "a null curve word";
}

TEST(CommonLightResourceTest, ShortRecordReadsZerosPastItsEnd) {
  LightRecordFixture record;
  record.Put<uint32_t>(light_data::kType, kLightTypeSpot);
  record.Put<uint8_t>(light_data::kCastsShadows, 1);
  // The size equals the offset of the shadow byte, making it the first byte outside the record.
  // The 1 written there is ignored, while the type before it is still read.
  const ResourcePtr light = Make(record, light_data::kCastsShadows);
  EXPECT_EQ(light->GetType(), kLightTypeSpot);
  EXPECT_FALSE(light->CastsShadows());
}

}  // namespace
}  // namespace zyn
