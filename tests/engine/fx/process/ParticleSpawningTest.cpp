/*
 * Exercises the birth of particles: how many a step owes, what a new one is filled with, where in
 * the spawn shape it is placed and how the wandering emission point moves. EmissionCount turns
 * rate and elapsed time into a whole number and keeps the fraction in the emitter. SpawnParticles
 * takes records from the emitter's pool, fills them and posts commands for work left to others,
 * which the tests read back through Words. SampleSpawnOffset needs only the definition and a
 * serial. Expected values that a test does not set, such as the speed of 100, come from the shared
 * fixture.
 */
#include "engine/fx/process/ParticleSpawning.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/EmitterCommandQueue.h"
#include "tests/engine/fx/process/EmitterFixture.h"

namespace zyn {
namespace {

class ParticleSpawningTest : public test::EmitterFixture {
 protected:
  EmitterJobScratch scratch;
};

TEST_F(ParticleSpawningTest, ADefinitionWithNoParticlesNeverSpawns) {
  definition->integers[0] = 0;
  definition->options[7] = 0;
  EmitterInstance& e = Emitter();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EmissionCount(e, *definition, 1.0f), 0);
  EXPECT_EQ(e.flags & EmitterInstance::kFlagHasEmitted, 0u);
}

TEST_F(ParticleSpawningTest, TheFirstRateEmissionMakesOneParticleAndTheCarryAddsUp) {
  definition->integers[0] = 3;  // 3 per particle life of 1 s
  EmitterInstance& e = Emitter();
  e.randomExtra = 0;
  EXPECT_EQ(EmissionCount(e, *definition, 0.1f), 1) << "0.3 rounds to nothing, but the first emission makes one";
  // The forced first particle is not charged against later steps: the carry is back at 0, so the
  // next ten steps owe 10 x 0.3 = 3 and not 2.
  EXPECT_FLOAT_EQ(e.spawnCarry, 0.0f);
  EXPECT_NE(e.flags & EmitterInstance::kFlagHasEmitted, 0u);
  int total = 0;
  for (int i = 0; i < 10; ++i) total += EmissionCount(e, *definition, 0.1f);
  EXPECT_EQ(total, 3) << "ten steps of 0.3 owe three particles";
}

TEST_F(ParticleSpawningTest, OnceModeSpawnsItsParticlesOnlyBeforeTheFirstEmission) {
  definition->options[8] = 1;
  definition->integers[0] = 4;
  EmitterInstance& e = Emitter();
  EXPECT_EQ(EmissionCount(e, *definition, 0.1f), 4);
  EXPECT_EQ(EmissionCount(e, *definition, 0.1f), 0);
  // Emptying the pool separates two possible reasons for the 0 above. The count stays 0 because
  // the emitter has emitted, not because its particles are still alive.
  e.particles.ReleaseAll();
  EXPECT_EQ(EmissionCount(e, *definition, 0.1f), 0) << "none alive, but it has emitted";
}

TEST_F(ParticleSpawningTest, SpawnedParticlesCarryTheEmittersIndexKindBitsAndStartValues) {
  definition->options[2] = 3;  // screen sprites with the view-angle fade
  definition->params[4] = 1.0f;
  EmitterInstance& e = Emitter();
  ASSERT_EQ(SpawnParticles(e, *definition, scratch, 2), 2);
  const Particle& p = *e.particles.Newest();
  // The emitter's pool index is packed into a bit field of flags, next to the kind bits, so it has
  // to be shifted down and masked before comparing.
  EXPECT_EQ((p.flags >> Particle::kEmitterIndexShift) & Particle::kEmitterIndexMask, static_cast<uint32_t>(e.poolIndex));
  EXPECT_NE(p.flags & Particle::kFlagScreenSprite, 0u);
  EXPECT_NE(p.flags & Particle::kFlagViewAngleFade, 0u);
  EXPECT_EQ(p.flags & Particle::kFlagUpdated, 0u);
  EXPECT_TRUE(p.IsAlive());
  EXPECT_GE(p.life, 1.0f);
  EXPECT_LE(p.life, 2.0f);
  EXPECT_FLOAT_EQ(p.baseSize, 10.0f);
  EXPECT_FLOAT_EQ(p.velocity.z, 100.0f);
  // The emitter remembers a record index and not a pointer, and it is that of the newer of the two
  // births.
  EXPECT_EQ(e.rememberedParticles[0], static_cast<int32_t>(p.Index()));
}

TEST_F(ParticleSpawningTest, TrailParticlesFaceOnlyByTheirCameraOrTheirDirection) {
  definition->options[2] = 1;
  const struct {
    uint8_t option;
    uint32_t facing;
  } cases[] = {{1, 1}, {4, 4}, {0, 5}, {3, 5}, {6, 5}};
  for (const auto& c : cases) {
    definition->options[20] = c.option;
    EmitterInstance& e = Emitter();
    ASSERT_EQ(SpawnParticles(e, *definition, scratch, 1), 1);
    EXPECT_EQ((e.particles.Newest()->modeWord >> Particle::kFacingShift) & Particle::kFacingMask, c.facing)
        << "option 20 = " << int{c.option};
    ReleaseEmitter(&e, true);
  }
}

TEST_F(ParticleSpawningTest, ADamagedFreeListPostsTheParticlesStillWanted) {
  EmitterInstance& e = Emitter();
  Particle* head = e.particles.GetRecord(e.particles.FreeHead());
  // Marking the free head as alive makes the free list point at a record in use. Handing it out
  // would overwrite a living particle, so nothing is spawned and the five births still owed are
  // posted as an emit command.
  head->frameWord |= Particle::kFrameAlive;  // a live record at the free head
  EXPECT_EQ(SpawnParticles(e, *definition, scratch, 5), 0);
  const std::vector<uint32_t> words = Words();
  ASSERT_EQ(words.size(), 1u);
  const EmitterCommand c = DecodeEmitterCommand(words[0]);
  EXPECT_EQ(c.command, kEmitterCommandEmit);
  EXPECT_EQ(c.particle, 5u) << "the count, not a particle";
  head->frameWord &= ~Particle::kFrameAlive;
}

TEST_F(ParticleSpawningTest, ParticleHooksAndGroundDropsArePostedPerParticle) {
  // Option 29 asks for the ground drop and the emitter flag below for the hook. They are
  // independent, so three births post three commands of either kind.
  definition->options[29] = 1;
  EmitterInstance& e = Emitter();
  e.flags |= EmitterInstance::kFlagFirstHook;
  ASSERT_EQ(SpawnParticles(e, *definition, scratch, 3), 3);
  const std::vector<uint32_t> words = Words();
  EXPECT_EQ(Count(words, kEmitterCommandParticleHook), 3);
  EXPECT_EQ(Count(words, kEmitterCommandDropToGround), 3);
}

TEST_F(ParticleSpawningTest, ARingPlacesItsParticlesByTheirSerial) {
  definition->options[22] = 2;
  definition->integers[0] = 10;  // k = trunc(sqrt 10) / 2 + 1 = 2
  definition->vectors[2] = {1.0f, 1.0f, 5.0f, 0.0f};
  for (int serial = 0; serial < 3; ++serial) {
    // sqrt 10 truncates to 3, and the integer division gives 3 / 2 + 1 = 2. Neighbouring serials
    // therefore lie two tenths of a turn apart: 0, 72 and 144 degrees, on a circle of radius 5.
    const float angle = 2.0f * 6.2831855f / 10.0f * static_cast<float>(serial);
    const Vector4 o = SampleSpawnOffset(*definition, serial);
    EXPECT_NEAR(o.x, 5.0f * std::cos(angle), 1e-4f);
    EXPECT_NEAR(o.y, 5.0f * std::sin(angle), 1e-4f);
    EXPECT_EQ(o.z, 0.0f);
    EXPECT_EQ(o.w, 1.0f);
  }
}

TEST_F(ParticleSpawningTest, BoxShapesKeepTheirPointsBetweenTheInnerAndOuterBoxes) {
  definition->options[22] = 1;
  definition->vectors[2] = {10.0f, 6.0f, 4.0f, 0.0f};
  // The inner boxes are an empty one, one as large as the outer, one of half its size and one that
  // reaches the outer box in x alone.
  const Vector4 inners[] = {{0.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 6.0f, 4.0f, 0.0f}, {5.0f, 3.0f, 2.0f, 0.0f},
                            {10.0f, 3.0f, 2.0f, 0.0f}};
  for (const Vector4& inner : inners) {
    definition->vectors[1] = inner;
    const bool covered = inner.x >= 10.0f && inner.y >= 6.0f;
    for (int i = 0; i < 200; ++i) {
      const Vector4 o = SampleSpawnOffset(*definition, i);
      ASSERT_LE(std::fabs(o.x), 10.0f);
      ASSERT_LE(std::fabs(o.y), 6.0f);
      ASSERT_LE(std::fabs(o.z), 4.0f);
      // One axis beyond the inner box is enough to be outside it. With the inner box {10, 3, 2} a
      // point at x 4, y 1 is allowed only if its z is at least 2 from the centre.
      const bool outsideInner = std::fabs(o.x) >= inner.x || std::fabs(o.y) >= inner.y || std::fabs(o.z) >= inner.z;
      EXPECT_TRUE(inner.x == 0.0f || outsideInner) << "inside the inner box at " << o.x << ", " << o.y << ", " << o.z;
      if (covered) {
        // No tolerance is given: a point on a face must carry the outer extent itself in that
        // axis.
        const bool onFace = std::fabs(o.x) == 10.0f || std::fabs(o.y) == 6.0f || std::fabs(o.z) == 4.0f;
        EXPECT_TRUE(onFace) << "inner covers outer: only the faces";
      }
    }
  }
}

TEST_F(ParticleSpawningTest, AZeroOuterBoxSpawnsAtTheOriginAndACapsuleStaysInside) {
  definition->vectors[2] = {0.0f, 0.0f, 0.0f, 0.0f};
  const Vector4 origin = SampleSpawnOffset(*definition, 0);
  EXPECT_EQ(origin.x, 0.0f);
  EXPECT_EQ(origin.w, 1.0f);
  definition->options[22] = 0;
  definition->vectors[2] = {3.0f, 3.0f, 10.0f, 0.0f};
  definition->vectors[1] = {1.0f, 1.0f, 0.0f, 0.0f};
  for (int i = 0; i < 200; ++i) {
    const Vector4 o = SampleSpawnOffset(*definition, i);
    ASSERT_LE(std::fabs(o.z), 10.0f + 1e-3f);
    // The radius gets one percent of slack, 3.03 in place of 3, and the height a thousandth, for
    // rounding in the sampled points.
    ASSERT_LE(std::hypot(o.x, o.y), 3.0f * 1.01f);
  }
}

TEST_F(ParticleSpawningTest, ARadialSpawnAtTheOriginTakesARandomDirection) {
  definition->options[12] = 1;
  definition->vectors[2] = {0.0f, 0.0f, 0.0f, 0.0f};
  EmitterInstance& e = Emitter({0.0f, 0.0f, 0.0f, 0.0f});
  e.transform.SetIdentity();
  // With the emitter and the spawn point both at the origin there is no outward direction to take,
  // since a zero vector cannot be normalised. The direction has to come from elsewhere while the
  // length of 100 stays.
  e.position = {};
  ASSERT_EQ(SpawnParticles(e, *definition, scratch, 1), 1);
  const Vector3& v = e.particles.Newest()->velocity;
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 100.0f, 0.1f) << "the speed is kept";
  EXPECT_FALSE(v.x == 0.0f && v.y == 0.0f) << "not the spawn velocity straight up";
}

TEST_F(ParticleSpawningTest, TheWanderPointClosesInOnItsTargetAndDrawsANewOne) {
  definition->params[38] = 100.0f;
  definition->params[40] = 100.0f;
  EmitterInstance& e = Emitter();
  e.transform.SetIdentity();
  // A huge remaining distance keeps the first update from counting as an arrival. The point then
  // moves 100 x 0.1 = 10 of the 50 to its target, which leaves 40.
  e.wander.remaining = 1e9f;
  e.wander.target = {50.0f, 0.0f, 0.0f, 0.0f};
  UpdateWander(e, *definition, 0.1f);
  EXPECT_NEAR(e.wander.current.x, 10.0f, 0.05f);
  EXPECT_NEAR(e.wander.remaining, 40.0f, 0.05f);
  // Four more steps of 10 cover the 40 left, so six steps go past the arrival and a new target is
  // drawn. Its speed is looked for in parameter 40 of the definition, not in the emitter.
  for (int i = 0; i < 6; ++i) UpdateWander(e, *definition, 0.1f);
  EXPECT_GE(definition->params[40], 70.0f) << "a new target comes with a new speed";
  EXPECT_LE(definition->params[40], 100.0f);
  EXPECT_LE(std::fabs(e.wander.target.x), 20.0f) << "inside the capsule";
}

}  // namespace
}  // namespace zyn
