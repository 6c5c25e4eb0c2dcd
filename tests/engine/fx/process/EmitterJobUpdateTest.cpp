/*
 * Runs the update of one emitter directly on the test's thread, without the passes or the job
 * system around it. The tests shape the shared definition, make emitters from it, step them and
 * read the result from the particle pool, the used-vertex counter, the packed state flags and the
 * command queue. Nothing executes the posted commands here, so an emitter that asked for its
 * destruction is still there to be inspected. Reading the queue also empties it, which tests use
 * to drop commands of earlier steps.
 */
#include "engine/fx/process/EmitterJobUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/fx/EmitterTimers.h"
#include "engine/fx/process/EmitterStart.h"
#include "engine/fx/process/ParticleUpdate.h"
#include "tests/engine/fx/process/EmitterFixture.h"

namespace zyn {
namespace {

class EmitterJobUpdateTest : public test::EmitterFixture {
 protected:
  // The scratch borrows the shared view of pass 0 instead of copying it, so that view has to stay
  // set while a test updates.
  EmitterJobUpdateTest() {
    LookDownY();
    scratch.viewCount = 1;
    scratch.views = &GetEffectsView(0);
  }
  int32_t Update(EmitterInstance& e, float dt = 1.0f / 30.0f) {
    return JobUpdateEmitter(e, *e.definition, dt, scratch);
  }
  EmitterJobScratch scratch;
};

TEST_F(EmitterJobUpdateTest, AnEmitterWritesOneQuadPerVisibleParticle) {
  EmitterInstance& e = Emitter();
  const int32_t quads = Update(e);
  EXPECT_GT(e.particles.LiveCount(), 0);
  EXPECT_EQ(quads, e.particles.LiveCount()) << "every particle in front of the camera is seen";
  EXPECT_EQ(e.usedVertices.load(), static_cast<uint32_t>(4 * quads));
  // The quad count is also packed into a bit field of the state flags, which has to agree with the
  // returned count.
  EXPECT_EQ((e.stateFlags >> EmitterInstance::kStateQuadShift) & EmitterInstance::kStateQuadMask,
            static_cast<uint32_t>(quads));
  const Particle& p = *e.particles.Newest();
  EXPECT_NE(p.flags & Particle::kFlagUpdated, 0u);
  EXPECT_GT(p.position.z, p.previousPosition.z - 1e-3f) << "moving up";
  // The vertex counter must restart from zero. If it ran on, it would hold the sum of both updates
  // and no longer be four per live particle.
  Update(e);
  EXPECT_EQ(e.usedVertices.load(), static_cast<uint32_t>(4 * e.particles.LiveCount()))
      << "each update starts its quads afresh";
}

TEST_F(EmitterJobUpdateTest, AnEmitterWithoutQuadsOrBehindTheCameraWritesNone) {
  definition->options[3] = 2;
  EmitterInstance& flat = Emitter();
  ResetEmissionState(flat, *definition, false, 0, 0);
  // The return value counts visible particles, not written quads, so it can be positive while the
  // vertex counter stays at 0.
  EXPECT_GT(Update(flat), 0) << "seen, though drawn another way";
  EXPECT_EQ(flat.usedVertices.load(), 0u);
  definition->options[3] = 0;
  // The camera sits at the origin and looks along +y, so y -500 is behind it. The particles still
  // live and age; they are just not seen.
  EmitterInstance& behind = Emitter({0.0f, -500.0f, 0.0f, 0.0f});
  EXPECT_EQ(Update(behind), 0);
  EXPECT_GT(behind.particles.LiveCount(), 0);
}

TEST_F(EmitterJobUpdateTest, ADisabledDefinitionPostsADestroyAndAdvancesTheGeneration) {
  EmitterInstance& e = Emitter();
  definition->options[0] = 0;
  const uint32_t generation = e.generation;
  EXPECT_EQ(Update(e), 0);
  // The generation wraps within its mask, so the expected value is masked too and holds even from
  // the highest generation.
  EXPECT_EQ(e.generation, (generation + 1) & EmitterInstance::kGenerationMask);
  const std::vector<uint32_t> words = Words();
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(DecodeEmitterCommand(words[0]).command, kEmitterCommandDestroy);
  EXPECT_EQ(e.particles.LiveCount(), 0);
}

TEST_F(EmitterJobUpdateTest, ADyingEmitterIsDestroyedOnceItsLastParticleIsGoneAndEndsWhileOwned) {
  EmitterInstance& e = Emitter();
  Update(e);
  e.flags |= EmitterInstance::kFlagLifeEnded;
  // Drops whatever the first update posted, so the next count covers the dying update alone.
  Words();
  Update(e, 0.1f);
  EXPECT_EQ(Count(Words(), kEmitterCommandEnd), 1) << "still owned and still has particles";
  e.particles.ReleaseAll();
  // With neither particles nor an owning effect left, the same life-ended flag now leads to a
  // destroy instead of an end.
  e.owningEffect = nullptr;
  Update(e, 0.1f);
  EXPECT_EQ(Count(Words(), kEmitterCommandDestroy), 1);
}

TEST_F(EmitterJobUpdateTest, DeadParticlesAreReleasedOrRecycledInPlace) {
  definition->params[3] = 0.05f;  // particles outlive no more than two updates
  EmitterInstance& released = Emitter();
  // The 0.1 s step is twice the particle life, yet new particles survive the update that makes
  // them and die in a later one.
  Update(released, 0.1f);
  ASSERT_GT(released.particles.LiveCount(), 0);
  released.owningEffect = nullptr;  // emits no more
  for (int i = 0; i < 2; ++i) Update(released, 0.1f);
  EXPECT_EQ(released.particles.LiveCount(), 0) << "the dead ones were released";
  EXPECT_EQ(released.particles.FreeCount(), released.particles.Capacity());
  EXPECT_NE(released.flags & EmitterInstance::kFlagSecondSpare, 0u);

  definition->options[8] = 2;  // recycle
  EmitterInstance& recycled = Emitter();
  InitEmitterFromDefinition(recycled, *definition);
  ASSERT_NE(recycled.flags & EmitterInstance::kFlagRecycle, 0u);
  // Initialising again may change the timer, so it is zeroed afterwards, as the fixture does after
  // its own initialisation.
  recycled.spawnTimer = 0.0f;
  Update(recycled, 0.01f);
  const int32_t live = recycled.particles.LiveCount();
  ASSERT_GT(live, 0);
  Update(recycled, 0.1f);
  // At least as many, not exactly as many, because a looping emitter may also add new particles in
  // the same step.
  EXPECT_GE(recycled.particles.LiveCount(), live) << "dead particles started again";
}

TEST_F(EmitterJobUpdateTest, ALoopingEmitterBeyondEveryViewAsksToSleepAndEmitsNothing) {
  definition->params[2] = 100.0f;
  // The emitter is 5000 units from the camera against a range of 100, so it emits nothing although
  // its spawn timer is at zero.
  EmitterInstance& e = Emitter({0.0f, 5000.0f, 0.0f, 0.0f});
  Update(e);
  EXPECT_EQ(e.particles.LiveCount(), 0);
  EXPECT_EQ(Count(Words(), kEmitterCommandSleep), 1);
}

TEST_F(EmitterJobUpdateTest, TheEndOfAnUpdatePostsTheCommandsItsFlagsAsk) {
  definition->options[4] = 1;
  definition->options[2] = 3;
  EmitterInstance& e = Emitter();
  e.flags |= EmitterInstance::kFlagSecondHook;
  e.stateFlags |= EmitterInstance::kStateWaiting;
  // Calls the closing step alone, with the options and flags above each giving it a reason to
  // post. Each listed command must appear exactly once; others in the queue are not looked at.
  FinishJobUpdate(e, *definition, 3, false, 1.0f);
  const std::vector<uint32_t> words = Words();
  for (uint32_t command : {kEmitterCommandEmitterHook, kEmitterCommandCollide, kEmitterCommandUpdateEntity,
                           kEmitterCommandPark, kEmitterCommandTestVisibility})
    EXPECT_EQ(Count(words, command), 1) << "command " << command;
  e.stateFlags |= EmitterInstance::kStateFinished;
  // The same 3 is passed as before, yet the packed quad field must read 0 once the finished flag
  // is set.
  FinishJobUpdate(e, *definition, 3, false, 1.0f);
  EXPECT_EQ((e.stateFlags >> EmitterInstance::kStateQuadShift) & EmitterInstance::kStateQuadMask, 0u)
      << "a finished emitter shows nothing";
}

TEST_F(EmitterJobUpdateTest, SmallMovesLeaveTheMovedFlagClear) {
  EmitterInstance& e = Emitter();
  e.flags |= EmitterInstance::kFlagUpdated;
  // About 0.00003 units, too small to count as a move. The position still takes it in: after the
  // next step of 1 the previous x is 0.00003, not 0, which the last check relies on.
  e.fixedPosition.x += 1.0f / 32768.0f;
  UpdateEmitterPosition(e, *definition, 0, 0.0f);
  EXPECT_EQ(e.stateFlags & EmitterInstance::kStateMoved, 0u);
  e.fixedPosition.x += 1.0f;
  UpdateEmitterPosition(e, *definition, 0, 0.0f);
  EXPECT_NE(e.stateFlags & EmitterInstance::kStateMoved, 0u);
  EXPECT_FLOAT_EQ(e.previousPosition.x, e.position.x - 1.0f);
}

TEST_F(EmitterJobUpdateTest, APrewarmedBurstStartsSpreadOverAParticleLifeOnce) {
  definition->options[5] = 1;  // burst, pre-warmed
  definition->options[8] = 1;  // once
  definition->integers[0] = 6;
  definition->params[3] = 2.0f;
  EmitterInstance& e = Emitter();
  Update(e);
  ASSERT_EQ(e.particles.LiveCount(), 6);
  EXPECT_NE(e.stateFlags & EmitterInstance::kStatePrewarmed, 0u);
  float youngest = 1e9f, oldest = -1.0f;
  for (int32_t i = 0; i < 6; ++i) {
    const Particle& p = *e.particles.GetRecord(i);
    youngest = std::min(youngest, p.age);
    oldest = std::max(oldest, p.age);
    EXPECT_EQ(p.Index(), static_cast<uint32_t>(i)) << "each slot keeps its own index";
  }
  // Spread evenly, six particles over 2 s lie about 0.33 s apart, with ages from near 0 to about
  // 1.7 s. The loose bounds leave room for the update step and for variation in life.
  EXPECT_LT(youngest, 0.1f);
  EXPECT_GT(oldest, 1.0f) << "spread over the life of about 2 s";
  Update(e);
  EXPECT_EQ(e.particles.LiveCount(), 6) << "the burst comes once";
}

TEST_F(EmitterJobUpdateTest, AParticleThatDiesInItsUpdateGetsNoNewQuad) {
  EmitterInstance& e = Emitter();
  Update(e);
  Particle& p = *e.particles.Newest();
  const uint32_t before = e.usedVertices.load();
  // At the very end of its life, the particle is carried past it by the 0.5 s step.
  p.age = p.life;
  // The particle update is called without the emitter's job around it, so the test itself points
  // the scratch at the emitter's vertices.
  scratch.vertices = &e.vertices;
  const float key = UpdateParticle(p, *definition, 0.5f, scratch);
  EXPECT_NE(p.flags & Particle::kFlagDied, 0u);
  EXPECT_EQ(e.usedVertices.load(), before);
  EXPECT_GT(key, 0.0f) << "its sort value all the same";
}

}  // namespace
}  // namespace zyn
