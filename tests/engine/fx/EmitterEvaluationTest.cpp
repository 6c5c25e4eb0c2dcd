/*
 * Checks the calculations that turn an emitter definition and an age into track values, colours,
 * frames, pool sizes, event values, random draws and spawn places. The fixture tests fill slots of
 * the definition d, call evaluators and compare with hand-worked numbers or ranges. Random draws
 * go through one shared seed, so a test that needs an exact draw seeds it, takes the draw itself
 * and seeds it again before the call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/random/Random.h"
#include "engine/fx/EmitterEvaluation.h"
#include "tests/engine/fx/DefinitionFixture.h"

namespace zyn {
namespace {

// Sixteen keys span a life, so age 1 of life 2 lies at 0.5 * 15 = 7.5: key 7, fraction 0.5. An age
// at or past the life stops on key 15, and a negative age gives key 0 even when the life is
// negative too.
TEST(TrackPositionTest, AgeAndLifeGiveAKeyAndAFraction) {
  struct Case {
    float age, life;
    int32_t index;
    float fraction;
  };
  const Case cases[] = {{2, 2, 15, 0}, {3, 2, 15, 0}, {0, 2, 0, 0}, {1, 2, 7, 0.5f}, {-1, 2, 0, 0}, {1, 0, 15, 0}, {-2, -1, 0, 0}};
  for (const Case& c : cases) {
    const TrackPosition at = GetTrackPosition(c.age, c.life);
    EXPECT_EQ(at.index, c.index) << c.age << "/" << c.life;
    EXPECT_FLOAT_EQ(at.fraction, c.fraction) << c.age << "/" << c.life;
  }
}

using EmitterEvaluationTest = DefinitionFixture;

TEST_F(EmitterEvaluationTest, TracksInterpolateBetweenKeysUnlessConstant) {
  SetTrack(d.tracks[1], 128);
  EXPECT_FLOAT_EQ(GetTrackValue(d, 1, 3, 0.7f), 128.0f / 255.0f);
  EmitterTrack& alternating = d.tracks[2];
  for (int k = 0; k < 16; ++k) alternating.keys[k] = k % 2 == 0 ? 0 : 255;
  alternating.constant = 0;
  // The byte keys cannot produce -1, so a lookup that still took the constant would show at once.
  alternating.constantValue = -1.0f;
  EXPECT_FLOAT_EQ(GetTrackValue(d, 2, 0, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(GetTrackValue(d, 2, 15, 0.9f), 1.0f) << "the last key has no way on";
  EXPECT_FLOAT_EQ(GetTrackValueAt(d, 2, 1.0f, 2.0f), 0.5f);
}

TEST_F(EmitterEvaluationTest, GradientsMultiplyTheBaseColourPerChannel) {
  const Vector4 base = {0.5f, 0.25f, 1.0f, 0.8f};
  const Vector4 same = ApplyGradients(d, base, 4, 0.3f, 9, 0.1f);
  EXPECT_EQ(same.x, base.x);
  EXPECT_EQ(same.w, base.w);
  // Gradient 1's red channel: key 2i at fraction 2f, or key 2i + 1 once 2f reaches 1.
  EmitterGradientChannel& red = d.gradients[5];
  red.constant = 0;
  // A gradient has 32 keys against a track's 16, hence the doubled position. Keys 6 to 8 hold 48,
  // 56 and 64, so the two lookups below blend to 52 and 60.
  for (int k = 0; k < 32; ++k) red.keys[k] = static_cast<uint8_t>(k * 8);
  const Vector4 early = ApplyGradients(d, base, 3, 0.25f, 0, 0.0f);  // key 6, fraction 0.5
  EXPECT_FLOAT_EQ(early.x, 0.5f * (52.0f / 255.0f));
  const Vector4 late = ApplyGradients(d, base, 3, 0.75f, 0, 0.0f);  // key 7, fraction 0.5
  EXPECT_FLOAT_EQ(late.x, 0.5f * (60.0f / 255.0f));
  EXPECT_EQ(late.y, base.y);
}

TEST_F(EmitterEvaluationTest, FramesRunFromTheFirstToTheLastAndWrap) {
  d.options[17] = 2;
  d.options[18] = 5;
  // Frames 2 to 5 make a cycle of four. 0.35 * 10 counts 3 whole steps, the start offset 1 makes
  // 4, and that wraps to the first frame; 0.25 * 10 gives 2 + 1 = 3, the last.
  EXPECT_EQ(GetFrame(d, 0.35f, 1, 10.0f), 2);
  EXPECT_EQ(GetFrame(d, 0.25f, 1, 10.0f), 5);
  EXPECT_EQ(GetFrame(d, -0.1f, 1, 10.0f), 2);
  d.params[8] = 20.0f;
  EXPECT_EQ(GetFrame(d, 0.1f, 0, -1.0f), 4) << "a negative rate is the definition's";
  // The product overflows float to infinity, which C++ cannot convert to an integer with a defined
  // result, so it must be bounded before the cast.
  EXPECT_EQ(GetFrame(d, 1e30f, 0, 1e30f) >= 2, true) << "a huge step stays inside the sheet";
  d.options[18] = 2;
  EXPECT_EQ(GetFrame(d, 5.0f, 3, 10.0f), 2);
}

TEST_F(EmitterEvaluationTest, PoolSizesFollowKindModeAndLives) {
  d.integers[0] = 10;
  d.options[7] = 2;
  // Integer 0 plus option 7 plus one: 10 + 2 + 1.
  EXPECT_EQ(GetPoolSize(d).particles, 13);
  EXPECT_EQ(GetPoolSize(d).spares, 0);
  d.options[2] = 1;
  EXPECT_EQ(GetPoolSize(d).spares, 2);
  // Looping over-life emission whose particles outlive the emitter: room for the overlap.
  d.options[8] = 1;
  d.options[10] = 1;
  d.params[0] = 1.0f;
  d.params[1] = 1.0f;
  d.params[3] = 3.0f;
  d.params[4] = 1.0f;
  EXPECT_EQ(GetPoolSize(d).particles, 36);
  d.params[0] = 0.0f;
  d.params[1] = 0.0f;
  EXPECT_EQ(GetPoolSize(d).particles, INT32_MAX) << "an emitter without life saturates, never overflows";
  // Kind 5: four copies of every particle life.
  d.options[2] = 5;
  d.params[3] = 2.5f;
  d.params[4] = 0.0f;
  // A life of 2.5 counts as 3. The emitter life is still 0, yet nothing saturates, so kind 5 does
  // not divide by it.
  EXPECT_EQ(GetPoolSize(d).particles, 12 * 3 * 4);
  EXPECT_EQ(GetPoolSize(d).spares, 0);
  d.options[2] = 0;
  d.options[8] = 0;
  d.integers[0] = INT32_MAX;
  EXPECT_EQ(GetPoolSize(d).particles, INT32_MAX) << "a count past the range saturates";
}

// Event times are fractions of life: with a life of 4, 0.25 falls at age 1 and 0.5 at age 2. A
// step covers the ages after age - step up to and including age, so a step of 0 covers nothing.
TEST_F(EmitterEvaluationTest, EventsFireOnceWhenTheParticleCrossesThem) {
  d.eventCounts[0] = 2;
  d.events[0][0] = {0.25f, 7.0f, {}};
  d.events[0][1] = {0.5f, 9.0f, {}};
  EXPECT_EQ(GetEventValue(d, 0, 1.0f, 4.0f, 0.2f), 7.0f);
  EXPECT_EQ(GetEventValue(d, 0, 1.2f, 4.0f, 0.2f), 0.0f) << "already past";
  EXPECT_EQ(GetEventValue(d, 0, 2.0f, 4.0f, 0.5f), 9.0f) << "the end of the step counts";
  EXPECT_EQ(GetEventValue(d, 0, 1.0f, 4.0f, 0.0f), 0.0f);
  EXPECT_EQ(GetEventValue(d, 1, 1.0f, 4.0f, 0.2f), 0.0f);
}

TEST_F(EmitterEvaluationTest, RandomRangesDrawFromTheSharedEffectsGenerator) {
  d.params[0] = 2.0f;
  d.params[1] = 3.0f;
  RandomLcgSeed() = 1234;
  const float u = RandomFloatLcg(0.0f, 1.0f);
  RandomLcgSeed() = 1234;
  EXPECT_EQ(RandomEmitterLife(d), 2.0f + u * 3.0f);
  EXPECT_EQ(RandomStartFrame(d), 0) << "without the random start option";
  d.options[19] = 1;
  d.options[17] = 1;
  d.options[18] = 4;
  for (int i = 0; i < 200; ++i) {
    const int32_t frame = RandomStartFrame(d);
    ASSERT_GE(frame, 0);
    ASSERT_LE(frame, 5);
  }
  EXPECT_EQ(RandomRecordValue(d), 0.0f) << "no record, no bound";
}

TEST_F(EmitterEvaluationTest, BoxAndCylinderSpawnsDrawXYZInOrder) {
  d.vectors[6] = {4.0f, -2.0f, 3.0f, 0.0f};
  // The box uses the magnitude of each extent, so -2 still spans -2 to 2. Drawing the axes in
  // another order would give them each other's numbers.
  RandomLcgSeed() = 77;
  const float x = RandomFloatLcg(-4.0f, 4.0f);
  const float y = RandomFloatLcg(-2.0f, 2.0f);
  const float z = RandomFloatLcg(-3.0f, 3.0f);
  RandomLcgSeed() = 77;
  const Vector4 box = GetSpawnPosition(d, 0, 0.0f, 5);
  EXPECT_EQ(box.x, x);
  EXPECT_EQ(box.y, y);
  EXPECT_EQ(box.z, z);

  // The cylinder's z runs from 0 up to the extent, not to both sides as in the box.
  d.options[13] = 1;
  for (int i = 0; i < 100; ++i) {
    const Vector4 p = GetSpawnPosition(d, 0, 0.0f, 5);
    ASSERT_LE((p.x / 4.0f) * (p.x / 4.0f) + (p.y / 2.0f) * (p.y / 2.0f), 1.0001f);
    ASSERT_GE(p.z, 0.0f);
    ASSERT_LE(p.z, 3.0f);
  }
  // Over-life emission of several particles starts the first at the emitter.
  d.options[8] = 1;
  d.integers[0] = 4;
  const Vector4 first = GetSpawnPosition(d, 0, 0.0f, 0);
  EXPECT_EQ(first.x, 0.0f);
  EXPECT_EQ(first.z, 0.0f);
}

TEST_F(EmitterEvaluationTest, GridsNestSmallerSquaresAndEndAtTheOrigin) {
  d.integers[0] = 10;  // m = 9
  const Vector4 e = {3.0f, 6.0f, 1.0f, 0.0f};
  // Numbers 1 to 9 fill a 3 by 3 square, 10 to 13 a 2 by 2 square at two thirds of the size, and
  // 14 is the middle. Number 13 is thus the smaller square's last corner, 2/3 of (3, 6).
  const Vector4 corner = GetOrderedShapePosition(d, e, 1);
  EXPECT_FLOAT_EQ(corner.x, -3.0f);
  EXPECT_FLOAT_EQ(corner.y, -6.0f);
  const Vector4 centre = GetOrderedShapePosition(d, e, 5);
  EXPECT_FLOAT_EQ(centre.x, 0.0f);
  EXPECT_FLOAT_EQ(centre.y, 0.0f);
  const Vector4 last = GetOrderedShapePosition(d, e, 9);
  EXPECT_FLOAT_EQ(last.x, 3.0f);
  EXPECT_FLOAT_EQ(last.y, 6.0f);
  const Vector4 inner = GetOrderedShapePosition(d, e, 13);
  EXPECT_FLOAT_EQ(inner.x, 2.0f);
  EXPECT_FLOAT_EQ(inner.y, 4.0f);
  const Vector4 beyond = GetOrderedShapePosition(d, e, 14);
  EXPECT_EQ(beyond.x, 0.0f);
  EXPECT_EQ(beyond.y, 0.0f);
  // Numbers start at 1; subtracting one from INT32_MIN would overflow.
  for (int32_t number : {0, -3, INT32_MIN}) EXPECT_EQ(GetOrderedShapePosition(d, e, number).x, 0.0f) << number;
}

TEST_F(EmitterEvaluationTest, RingsWrapToSmallerCopiesAndALayoutWithoutPlacesGivesTheOrigin) {
  d.options[13] = 1;
  d.integers[0] = 10;  // m = 9, s = 3: ring 0 has 8 places, ring 1 none
  const Vector4 e = {1.0f, 1.0f, 0.0f, 0.0f};
  const Vector4 top = GetOrderedShapePosition(d, e, 1);
  EXPECT_NEAR(top.x, 0.0f, 1e-6f);
  EXPECT_NEAR(top.y, -1.0f, 1e-6f);
  // Ring 0 ends at number 8, so 9 is the first place again, in a copy at 2/3 of the size.
  const Vector4 wrapped = GetOrderedShapePosition(d, e, 9);
  EXPECT_NEAR(wrapped.x, 0.0f, 1e-6f);
  EXPECT_NEAR(wrapped.y, -2.0f / 3.0f, 1e-6f);
  const Vector4 quarter = GetOrderedShapePosition(d, e, 3);
  EXPECT_NEAR(quarter.x, 1.0f, 1e-6f);
  EXPECT_NEAR(quarter.y, 0.0f, 1e-6f);
  // m of 2 or 3 (integer 0 of 3 or 4): no ring has a place.
  for (int32_t count : {3, 4}) {
    // Without places, wrapping uses up no numbers, so a search that relied on wrapping alone would
    // not end.
    d.integers[0] = count;
    const Vector4 none = GetOrderedShapePosition(d, e, 2);
    EXPECT_EQ(none.x, 0.0f) << count;
    EXPECT_EQ(none.y, 0.0f) << count;
  }
  // Far along a real layout the copies shrink to nothing instead of running for ever.
  d.integers[0] = 10;
  const Vector4 far = GetOrderedShapePosition(d, e, INT32_MAX);
  EXPECT_NEAR(far.y, 0.0f, 1e-6f);
}

TEST_F(EmitterEvaluationTest, AnglesSpreadAroundTheirCentre) {
  d.vectors[7] = {1.0f, 2.0f, 3.0f, 0.0f};
  d.vectors[8] = {0.5f, 0.0f, 0.0f, 0.0f};
  // Track 18 scales the centre in vector 7 but not the spread in vector 8. At zero it leaves x
  // within 0.5 of 0 rather than of 1.
  SetTrack(d.tracks[18], 0);
  for (int i = 0; i < 50; ++i) {
    const Vector4 a = RandomAxisAngles(d, 0, 0.0f);
    ASSERT_LE(std::fabs(a.x), 0.5f);
    ASSERT_EQ(a.y, 0.0f) << "track 18 at zero removes the centre";
  }
  d.vectors[9] = {1.0f, 2.0f, 3.0f, 0.0f};
  const Vector4 b = RandomDirectionAngles(d, 0, 0.0f);
  EXPECT_EQ(b.z, 3.0f);
}

}  // namespace
}  // namespace zyn
