// The indicators' screen arithmetic: the arrow's heading and stretch frames, the clip's place on
// a letterboxed stage, the markers' edges, the effect-flag test, the damage compass and the aim
// volume.
#include "game/ui/hud/HudIndicatorMath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HudIndicatorMath, TheArrowTurnsToTheHeadingAndStretchesWithTheDistanceBeyondTheBorder) {
  struct Case {
    const char* what;
    float sx, sy;
    uint32_t heading, arrow;
  };
  const Case cases[] = {
      {"straight up, on the border", 0.5f, 0.0f, 1, 501},
      {"straight up, just past it", 0.5f, -0.0001f, 1, 500},
      {"straight right, a quarter screen out", 1.25f, 0.5f, 91, 251},
      {"straight down, half a screen out", 0.5f, 1.5f, 181, 1},
      {"straight left, far out", -3.0f, 0.5f, 271, 1},
      {"up and right through the corner", 1.1f, -0.1f, 46, 359},
      {"a little left of up", 0.4f, -0.3f, 354, 198},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::IndicatorHeadingFrame(zyn::IndicatorHeading(c.sx, c.sy)), c.heading) << c.what;
    EXPECT_EQ(zyn::IndicatorArrowFrame(c.sx, c.sy), c.arrow) << c.what;
  }
  EXPECT_EQ(zyn::IndicatorArrowFrame(0.5f, 0.5f), zyn::kIndicatorArrowOnScreenFrame) << "the centre";
}

TEST(HudIndicatorMath, TheClipStaysHalfItsSizeInsideAndLandsOnTheShownPartOfTheStage) {
  float x = 0.0f, y = 0.0f;
  // A 1280 x 720 stage on a 4:3 screen is letterboxed top and bottom (960 of its height shown
  // over 1280 wide: 120 above and below).
  const zyn::IndicatorStage boxed{64.0f, 72.0f, 1280, 720, 1024, 768};
  ASSERT_TRUE(zyn::PlaceIndicatorPoint(0.5f, 0.5f, boxed, &x, &y));
  EXPECT_FLOAT_EQ(x, 640.0f);
  EXPECT_FLOAT_EQ(y, 360.0f);
  ASSERT_TRUE(zyn::PlaceIndicatorPoint(-1.0f, 2.0f, boxed, &x, &y));
  EXPECT_FLOAT_EQ(x, 32.0f) << "half the clip inside the left edge";
  EXPECT_FLOAT_EQ(y, (1.0f - 36.0f / 720.0f) * 960.0f - 120.0f);
  // On a wider screen the stage is cut at its sides.
  const zyn::IndicatorStage wide{0.0f, 0.0f, 1280, 720, 2560, 1080};
  ASSERT_TRUE(zyn::PlaceIndicatorPoint(0.0f, 1.0f, wide, &x, &y));
  EXPECT_FLOAT_EQ(x, -(1706.0f - 1280.0f) / 2.0f);
  EXPECT_FLOAT_EQ(y, 720.0f);
  // A clip wider than the stage stands at its middle; an empty screen places nothing.
  ASSERT_TRUE(zyn::PlaceIndicatorPoint(0.0f, 0.5f, {2000.0f, 10.0f, 1280, 720, 1280, 720}, &x, &y));
  EXPECT_FLOAT_EQ(x, 640.0f);
  EXPECT_FALSE(zyn::PlaceIndicatorPoint(0.5f, 0.5f, {0.0f, 0.0f, 1280, 720, 0, 0}, &x, &y));
}

TEST(HudIndicatorMath, MarkersKeepToTheSafeFrameAndNameTheEdgeTheyPointPast) {
  struct Case {
    float hx, hy;
    int32_t edge;
  };
  // A full safe frame and no margins: the screen's own edges.
  const Case cases[] = {{0.0f, 0.0f, 1}, {0.0f, -300.0f, 2}, {300.0f, -300.0f, 2},
                        {300.0f, 0.0f, 3}, {0.0f, 300.0f, 4},  {-300.0f, 0.0f, 5}};
  for (const Case& c : cases) {
    const zyn::MarkerPlacement placed = zyn::PlaceMarker(c.hx, c.hy, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(placed.edge, c.edge) << c.hx << " " << c.hy;
    EXPECT_GE(placed.x, 0.0f);
    EXPECT_LE(placed.x, 1.0f);
    EXPECT_GE(placed.y, 0.0f);
    EXPECT_LE(placed.y, 1.0f);
  }
  // A 0.9 safe frame and margins of 64 x 36 reference pixels.
  const zyn::MarkerPlacement placed = zyn::PlaceMarker(-256.0f, 224.0f, 0.9f, 64.0f, 36.0f);
  EXPECT_EQ(placed.edge, 4) << "below before left";
  EXPECT_FLOAT_EQ(placed.x, 0.05f + 64.0f * 1.2f / 1280.0f);
  EXPECT_FLOAT_EQ(placed.y, 1.0f - (0.05f + 36.0f * 1.2f / 720.0f));
}

TEST(HudIndicatorMath, EffectFlagsPassForTheirOwnBitsAndMasksAboveTheSevenAlwaysPass) {
  struct Case {
    bool entry;
    uint32_t flags, mask;
    bool passes;
  };
  const Case cases[] = {{true, 0x04, 0x04, true},  {true, 0x04, 0x08, false}, {false, 0x00, 0x04, false},
                        {false, 0x00, 0x80, true}, {true, 0x00, 0x100, true}, {true, 0x7F, 0x40, true}};
  for (const Case& c : cases)
    EXPECT_EQ(zyn::TestPlayerEffectFlag(c.entry, c.flags, c.mask), c.passes) << c.entry << " " << c.flags << " " << c.mask;
}

TEST(HudIndicatorMath, DamageDirectionsNameTheirCompassSector) {
  struct Case {
    int32_t angle;
    const char* name;
  };
  const Case cases[] = {{0, "North"},   {22, "North"},     {23, "Northeast"}, {90, "East"}, {157, "Southeast"},
                        {180, "South"}, {247, "Southwest"}, {292, "West"},    {337, "Northwest"}, {338, "North"},
                        {360, "North"}, {361, ""}};
  for (const Case& c : cases) EXPECT_EQ(std::string(zyn::DamageCompassName(c.angle)), c.name) << c.angle;
}

TEST(HudIndicatorMath, TheAimVolumeIsAPyramidFromTheCameraToItsFarFace) {
  // Along +y from (100, 0, 0), up +z: 45 degrees either side and 50 up and down at 1000 ahead.
  const zyn::AimVolume volume = zyn::MakeAimVolume({100.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f},
                                                   {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 45.0f, 1000.0f,
                                                   50.0f);
  EXPECT_NEAR(volume.halfWidth, 1000.0f, 1e-2f);
  struct Case {
    const char* what;
    zyn::Vector3 point;
    bool inside;
  };
  const Case cases[] = {
      {"straight ahead", {100.0f, 500.0f, 0.0f, 1.0f}, true},
      {"on the far face's corner", {1099.0f, 1000.0f, 49.0f, 1.0f}, true},
      {"beyond the far face", {100.0f, 1001.0f, 0.0f, 1.0f}, false},
      {"behind the camera", {100.0f, -10.0f, 0.0f, 1.0f}, false},
      {"past a side face near the apex", {300.0f, 100.0f, 0.0f, 1.0f}, false},
      {"within the side faces at depth", {300.0f, 400.0f, 0.0f, 1.0f}, true},
      {"above the top face", {100.0f, 500.0f, 26.0f, 1.0f}, false},
      {"below the bottom face", {100.0f, 500.0f, -26.0f, 1.0f}, false},
      {"under the top face", {100.0f, 500.0f, 24.0f, 1.0f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(zyn::InsideAimVolume(volume, c.point), c.inside) << c.what;
  zyn::AimVolume empty = volume;
  empty.range = 0.0f;
  EXPECT_FALSE(zyn::InsideAimVolume(empty, {100.0f, 0.0f, 0.0f, 1.0f})) << "no range, no volume";
}

}  // namespace
