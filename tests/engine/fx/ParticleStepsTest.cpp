/*
 * Checks the steps that advance one particle: age and cycle time, movement, corners, animation
 * frame, texture rectangle and size, then the walks over a chain of particles and the curve
 * helpers for trails. Behaviour is chosen through the definition's numbered options and
 * parameters, and results are read back from the particle's own fields. Several tests call a step
 * repeatedly on one particle, because a step reads what the previous one left there, such as the
 * fall speed or the current frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/ParticleSteps.h"
#include "tests/engine/fx/DefinitionFixture.h"

namespace zyn {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Holds what a move needs besides the particle: an emitter at the origin and a private random
// seed, which the move advances in place. Move() passes zero vectors for the last two positions,
// so tests of attraction call MoveParticle directly.
struct ParticleStepsTest : DefinitionFixture {
  ParticleStepsTest() { emitter.BuildTranslation({}); }
  void Move(Particle& p, float dt = kFrame) { MoveParticle(p, d, {0, 0.0f}, dt, emitter, {}, {}, seed); }
  Matrix emitter = {};
  uint32_t seed = 1;
};

// Age moves only when the updated flag is set and the ageless flag is not. 1.8 + 0.5 passes the
// life of 2, so the age is held at 2 and the particle is marked died; standing exactly at 2 with a
// zero step does not mark it.
TEST_F(ParticleStepsTest, AgeAdvancesOnlyOnceUpdatedAndNotAgeless) {
  struct Case {
    uint32_t flags;
    float age, dt;
    float expectedAge;
    bool died;
  };
  const Case cases[] = {
      {0, 1.0f, 0.5f, 1.0f, false},
      {Particle::kFlagUpdated | Particle::kFlagAgeless, 1.0f, 0.5f, 1.0f, false},
      {Particle::kFlagUpdated, 1.0f, 0.5f, 1.5f, false},
      {Particle::kFlagUpdated, 1.8f, 0.5f, 2.0f, true},
      {Particle::kFlagUpdated, 2.0f, 0.0f, 2.0f, false},
  };
  for (const Case& c : cases) {
    Particle p;
    p.flags = c.flags;
    p.age = c.age;
    p.life = 2.0f;
    EXPECT_FLOAT_EQ(AdvanceParticleAge(p, d, c.dt), c.expectedAge) << c.flags << " " << c.age;
    EXPECT_EQ((p.flags & Particle::kFlagDied) != 0, c.died) << c.flags << " " << c.age;
  }
}

// A looping cycle carries its overshoot: 0.9 + 0.5 = 1.4 becomes 0.4. When the step passes more
// than one further cycle the time restarts at 0, so 5.5 does not become 0.5. The keep flag makes
// even a looping cycle stop at its end.
TEST_F(ParticleStepsTest, EmitterTimeCopyStopsOrWraps) {
  struct Case {
    bool looping, keeps;
    float time, dt, expected;
  };
  const Case cases[] = {
      {false, false, 0.5f, 0.25f, 0.75f}, {false, false, 0.9f, 0.5f, 1.0f}, {true, false, 0.9f, 0.5f, 0.4f},
      {true, true, 0.9f, 0.5f, 1.0f},     {true, false, 0.5f, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    d.options[10] = c.looping ? 1 : 0;
    Particle p;
    p.flags = c.keeps ? Particle::kFlagKeepsEmitterAge : 0;
    p.emitterAge = c.time;
    p.emitterLife = 1.0f;
    EXPECT_NEAR(AdvanceParticleCycle(p, d, c.dt), c.expected, 1e-6f) << c.looping << c.keeps << c.time << c.dt;
  }
}

// The position uses the fall speed from before the step, and only then does gravity add to it. A
// parameter of 1 gives 981 units per second squared, so a thirtieth of a second adds 32.7.
TEST_F(ParticleStepsTest, GravityGrowsTheFallSpeedAndLandsOneStepLate) {
  d.params[36] = 1.0f;
  Particle p;
  Move(p);
  EXPECT_FLOAT_EQ(p.position.z, 0.0f) << "the first step has no fall speed yet";
  EXPECT_NEAR(p.fallSpeed, -32.7f, 1e-3f);
  Move(p);
  EXPECT_NEAR(p.position.z, -32.7f * kFrame, 1e-4f);
  EXPECT_NEAR(p.fallSpeed, -65.4f, 1e-3f);
}

// Velocity 30 would move x by +1 in this frame and the fall speed would move y by -1; for a sprite
// both signs flip and z is left alone.
TEST_F(ParticleStepsTest, ScreenSpritesFallAlongYWithTheWholeStepReversed) {
  Particle p;
  p.flags = Particle::kFlagScreenSprite;
  p.velocity = {30.0f, 0.0f, 0.0f, 0.0f};
  p.fallSpeed = -30.0f;
  Move(p);
  EXPECT_NEAR(p.position.x, -1.0f, 1e-5f);
  EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(p.position.z, 0.0f);
  EXPECT_FLOAT_EQ(p.previousPosition.x, 0.0f);
}

// The three parts share one definition, so each part sets the previous part's parameter back to 0
// before it moves a new particle.
TEST_F(ParticleStepsTest, SpeedLimitAttractionAndTravelLimit) {
  d.params[30] = 60.0f;
  Particle fast;
  fast.velocity = {300.0f, 0.0f, 0.0f, 0.0f};
  Move(fast);
  EXPECT_NEAR(fast.position.x, 2.0f, 1e-5f) << "capped at 60 units per second";

  d.params[30] = 0.0f;
  d.params[37] = 0.5f;
  d.params[39] = 30.0f;
  // Parameter 37 mixes the particle's own motion with a pull towards the target at the speed in
  // parameter 39. Either motion alone covers 30 / 30 = 1 unit, so an even mix gives 0.5 along x
  // and 0.5 along y.
  Particle pulled;
  pulled.velocity = {0.0f, 30.0f, 0.0f, 0.0f};
  MoveParticle(pulled, d, {0, 0.0f}, kFrame, emitter, {}, {100.0f, 0.0f, 0.0f, 0.0f}, seed);
  EXPECT_NEAR(pulled.position.x, 0.5f * 30.0f * kFrame, 1e-5f);
  EXPECT_NEAR(pulled.position.y, 0.5f * 30.0f * kFrame, 1e-5f);

  d.params[37] = 0.0f;
  // At 1 unit a step the limit of 2.5 falls inside the third step. That step is shortened to 0.5,
  // and the age is set to the full life so that the particle ends there.
  Particle limited;
  limited.life = 3.0f;
  limited.travelLimit = 2.5f;
  limited.velocity = {30.0f, 0.0f, 0.0f, 0.0f};
  Move(limited);
  Move(limited);
  EXPECT_FLOAT_EQ(limited.age, 0.0f);
  Move(limited);
  EXPECT_NEAR(limited.position.x, 2.5f, 1e-5f) << "the last step stops at the limit";
  EXPECT_FLOAT_EQ(limited.age, limited.life);
}

// Equal seeds must give equal offsets. The check that seedA has left 7 matters: without it the
// test would also pass if nothing were drawn.
TEST_F(ParticleStepsTest, TurbulenceDrawsFromTheGivenSeedOnly) {
  d.params[27] = 1.0f;
  Particle a;
  a.velocity = {30.0f, 0.0f, 0.0f, 0.0f};
  Particle b = a;
  const uint32_t shared = RandomLcgSeed();
  uint32_t seedA = 7;
  uint32_t seedB = 7;
  MoveParticle(a, d, {0, 0.0f}, kFrame, emitter, {}, {}, seedA);
  MoveParticle(b, d, {0, 0.0f}, kFrame, emitter, {}, {}, seedB);
  EXPECT_EQ(RandomLcgSeed(), shared) << "the shared effects seed is untouched";
  EXPECT_EQ(seedA, seedB);
  EXPECT_NE(seedA, 7u);
  EXPECT_NEAR(a.turbulence.Length(), 30.0f * kFrame, 1e-4f) << "the offset grows by the strength";
  EXPECT_FLOAT_EQ(a.position.y, b.position.y);
}

// With a follow weight of 0.5, the emitter's move from 0 to 10 carries an updated particle by 5.
// Option 25 switches the following off.
TEST_F(ParticleStepsTest, FollowingTheEmitterNeedsAnUpdatedParticle) {
  d.params[26] = 0.5f;
  emitter.BuildTranslation({10.0f, 0.0f, 0.0f, 1.0f});
  Particle fresh;
  Move(fresh);
  EXPECT_FLOAT_EQ(fresh.position.x, 0.0f);
  Particle updated;
  updated.flags = Particle::kFlagUpdated;
  Move(updated);
  EXPECT_FLOAT_EQ(updated.position.x, 5.0f);
  d.options[25] = 1;
  Particle detached;
  detached.flags = Particle::kFlagUpdated;
  Move(detached);
  EXPECT_FLOAT_EQ(detached.position.x, 0.0f);
}

// Half of size 4 is 2 across and, with aspect 0.5, 1 up and down. The shift of 0.25 x 4 = 1 turns
// x from -2..2 into -1..3. With option 2 at 1 the shift is not applied and the second corner lies
// on y = 0.
TEST_F(ParticleStepsTest, CornersFromSizeAspectAndShifts) {
  Particle p;
  p.currentSize = 4.0f;
  p.aspect = 0.5f;
  d.params[11] = 0.25f;
  UpdateParticleCorners(p, d, 3.0f);
  const float expected[4][2] = {{-1.0f, 1.0f}, {3.0f, 1.0f}, {3.0f, -1.0f}, {-1.0f, -1.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(p.cornerOffsets[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(p.cornerOffsets[i].y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(p.cornerOffsets[i].z, 3.0f) << i;
  }
  d.options[2] = 1;
  UpdateParticleCorners(p, d, 0.0f);
  EXPECT_FLOAT_EQ(p.cornerOffsets[0].x, -2.0f);
  EXPECT_FLOAT_EQ(p.cornerOffsets[1].x, 2.0f);
  EXPECT_FLOAT_EQ(p.cornerOffsets[1].y, 0.0f);
}

// Four frames over a life of 2 last 0.5 each, so age 1.2 gives frame 2; the rate of 100 in
// parameter 8 plays no part. One particle runs through the ages in order, which leaves it at frame
// 3 for the last check.
TEST_F(ParticleStepsTest, FittedFramesRunOverTheLifeAndNeverStepBack) {
  d.options[33] = 1;
  d.options[17] = 0;
  d.options[18] = 3;
  d.params[8] = 100.0f;
  Particle p;
  p.life = 2.0f;
  const float ages[] = {0.0f, 0.49f, 0.5f, 1.2f, 1.99f};
  const uint32_t frames[] = {0, 0, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    p.age = ages[i];
    UpdateParticleFrame(p, d);
    EXPECT_EQ(p.Frame(), frames[i]) << ages[i];
  }
  p.age = 0.1f;
  UpdateParticleFrame(p, d);
  EXPECT_EQ(p.Frame(), 3u) << "a fitted animation only moves forward";
}

// In a 2 x 2 sheet frame 3 is the last cell, which starts at (0.5, 0.5). Scrolling adds speed
// times age, 0.5 x 0.5 = 0.25, to u.
TEST_F(ParticleStepsTest, TextureRectPicksTheSheetCell) {
  d.options[15] = 2;
  d.options[16] = 2;
  d.params[13] = 1.0f;
  d.params[14] = 1.0f;
  Particle p;
  p.SetFrame(3);
  UpdateParticleTextureRect(p, d, 1.0f, 0.0f, 1.0f, 0.0f);
  const float expected[4][2] = {{0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(p.uvs[i][0], expected[i][0]) << i;
    EXPECT_FLOAT_EQ(p.uvs[i][1], expected[i][1]) << i;
  }
  d.params[9] = 0.5f;
  p.age = 0.5f;
  UpdateParticleTextureRect(p, d, 1.0f, 0.0f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(p.uvs[0][0], 0.75f) << "the cell scrolls with the age";
}

// Key value 51 reads as 51 / 255 = 0.2, so the size is 2 + 6 = 8. Flattening treats z by its sign:
// 1 becomes 0, while -1 becomes -10.
TEST_F(ParticleStepsTest, SizeFromTracksAndFlattening) {
  SetTrack(d.tracks[6], 51);
  Particle p;
  p.spin = 10.0f;
  p.startSize = 3.0f;
  UpdateParticleSize(p, d, {0, 0.0f}, 2.0f);
  EXPECT_FLOAT_EQ(p.worldSize, 0.2f * 10.0f + 3.0f * 2.0f);
  p.blend = 0.25f;
  const Vector3 flat = FlattenByBlend(p, {2.0f, 4.0f, 1.0f, 0.0f});
  EXPECT_FLOAT_EQ(flat.x, 1.0f);
  EXPECT_FLOAT_EQ(flat.y, 2.0f);
  EXPECT_FLOAT_EQ(flat.z, 0.0f);
  EXPECT_FLOAT_EQ(FlattenByBlend(p, {2.0f, 4.0f, -1.0f, 0.0f}).z, -10.0f);
  EXPECT_FLOAT_EQ(GetParticleTrackAt(p, nullptr, 0), 0.0f);
  EXPECT_FLOAT_EQ(GetParticleTrackAt(p, &d, 1), 1.0f);
}

// The particle taken first is the oldest. With integer 0 at 1, ThawOldest clears the ageless flag
// on two particles and returns the next one, still ageless.
TEST_F(ParticleStepsTest, ChainWalksKillThawAndMeasure) {
  ParticlePool pool;
  pool.Allocate(4, 0);
  Particle* chain[3];
  for (int i = 0; i < 3; ++i) {
    chain[i] = pool.Take();
    chain[i]->flags |= Particle::kFlagAgeless;
    chain[i]->position = {static_cast<float>(i) * 3.0f, 0.0f, 0.0f, 0.0f};
  }
  d.options[2] = 0;
  ThawChain(pool, d);
  EXPECT_NE(chain[0]->flags & Particle::kFlagAgeless, 0u) << "only chain kinds thaw";
  d.integers[0] = 1;
  EXPECT_EQ(ThawOldest(pool, d), chain[2]) << "two steps from the oldest";
  EXPECT_EQ(chain[0]->flags & Particle::kFlagAgeless, 0u);
  EXPECT_EQ(chain[1]->flags & Particle::kFlagAgeless, 0u);
  EXPECT_NE(chain[2]->flags & Particle::kFlagAgeless, 0u);
  d.options[2] = 3;
  ThawChain(pool, d);
  EXPECT_EQ(chain[2]->flags & Particle::kFlagAgeless, 0u);

  // Entry 0 holds the number of distances, 4. They run from the point before the chain, at 12,
  // through 6, 3 and 0 to the given end: 6 + 3 + 3 + 0 = 12, which is the total.
  float out[kChainEntries] = {};
  Particle before;
  before.position = {12.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(MeasureChain(pool, *chain[2], before, chain[0], out), 4);
  EXPECT_FLOAT_EQ(out[0], 4.0f);
  EXPECT_FLOAT_EQ(out[1], 6.0f);
  EXPECT_FLOAT_EQ(out[2], 3.0f);
  EXPECT_FLOAT_EQ(out[4], 0.0f) << "from the last point to the given end";
  EXPECT_FLOAT_EQ(out[kChainTotal], 12.0f);

  KillAllParticles(pool);
  for (Particle* p : chain) EXPECT_NE(p->flags & Particle::kFlagDied, 0u);
}

// The count picks the curve: one point is returned as it is, two are joined by a line, and three
// form a quadratic whose parameter runs from 0 to 2. At 1 its height is half of the middle point's
// 2.
TEST(TrailGeometryTest, CurvePointsUvsAndClampedDirections) {
  const Vector3 points[3] = {{0, 0, 0, 0}, {2, 2, 0, 0}, {4, 0, 0, 0}};
  EXPECT_FLOAT_EQ(CurvePoint(0.5f, points, 1).x, 0.0f);
  EXPECT_FLOAT_EQ(CurvePoint(0.5f, points, 2).y, 1.0f);
  EXPECT_FLOAT_EQ(CurvePoint(1.0f, points, 3).y, 1.0f) << "the middle of the quadratic";
  EXPECT_FLOAT_EQ(CurvePoint(2.0f, points, 3).x, 4.0f);
  EXPECT_FLOAT_EQ(CurvePoint(1.0f, points, 9).x, 0.0f);
  float uvs[8];
  GetTrailUVs(0.25f, 2.0f, uvs);
  const float expected[8] = {2.0f, 0.25f, 3.0f, 0.25f, 3.0f, 0.25f, 2.0f, 0.25f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uvs[i], expected[i]) << i;

  // With weights 0 and 1 the result is the unit vector of (0, 3, 4), so z = 4 / 5. With both at 1,
  // from is subtracted first: (-1, 3, 4) has length sqrt(26).
  const Vector3 from = {1, 0, 0, 0};
  const Vector3 axis = {0, 0, 1, 0};
  const Vector3 to = {0, 3, 4, 0};
  EXPECT_FLOAT_EQ(ClampedDirection(from, 0.0f, axis, 1.0f, to).z, 0.8f);
  EXPECT_FLOAT_EQ(ClampedDirection(from, 1.0f, axis, 0.0f, to).x, -1.0f);
  EXPECT_FLOAT_EQ(ClampedDirection(from, 5.0f, axis, 1.0f, to).y, 1.0f) << "c below a: the axis part goes";
  const Vector3 viaFrom = ClampedDirection(from, 1.0f, axis, 1.0f, to);
  EXPECT_NEAR(viaFrom.x, -1.0f / std::sqrt(26.0f), 1e-5f);
  EXPECT_FLOAT_EQ(ClampedDirection(from, 1.0f, axis, 1.0f, {0, 0, 0, 0}).x, 0.0f) << "zero stays zero";
}

}  // namespace
}  // namespace zyn
