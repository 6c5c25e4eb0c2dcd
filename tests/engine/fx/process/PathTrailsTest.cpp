/*
 * Checks how a path emitter's particles are drawn as one textured ribbon. Joints are linked by
 * age: a joint takes the far side of its quad from its newer neighbour, the newest from the head
 * that follows the emitter, and the tail carries on beyond the oldest. BuildTrail needs the views
 * and vertex buffer in the scratch to be set first, and compares the emitter's position with its
 * previous one to choose between drawing and restarting. The texture row is carried from joint to
 * joint, and SpreadNewParticles places the births of one update along the distance moved. The last
 * test runs the chain through JobUpdateEmitter.
 */
#include "engine/fx/process/PathTrails.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/process/EmitterJobUpdate.h"
#include "engine/fx/process/TrailJoints.h"
#include "tests/engine/fx/process/EmitterFixture.h"

namespace zyn {
namespace {

// Length of one update in seconds. The worked numbers below rest on it, such as a speed of 30
// moving 3 per step.
constexpr float kStep = 0.1f;

class PathTrailsTest : public test::EmitterFixture {
 protected:
  PathTrailsTest() {
    definition->options[2] = emitter::kKindPath;
    LookDownY();
    scratch.viewCount = 1;
    scratch.views = &GetEffectsView(0);
  }
  /// A path emitter at `at` whose live joints lie at `points`, newest first.
  EmitterInstance& Trail(const std::vector<Vector3>& points, const Vector3& at) {
    EmitterInstance& e = Emitter(at);
    e.particles.ReleaseAll();
    // Take makes its record the newest, so the points are taken from back to front and points[0]
    // ends up as the newest joint.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
      Particle* p = e.particles.Take();
      p->position = *it;
      p->previousPosition = *it;
      p->life = 1.0f;
      p->currentSize = 2.0f;
    }
    // Equal positions mean that the emitter has not moved. A test that wants movement or a jump
    // sets previousPosition afterwards.
    e.position = at;
    e.previousPosition = at;
    scratch.vertices = &e.vertices;
    return e;
  }
  // Only x differs between such points, so the length of a trail is a plain difference in x.
  static Vector3 Y500(float x) { return {x, 500.0f, 0.0f, 0.0f}; }
  EmitterJobScratch scratch;
};

TEST_F(PathTrailsTest, EachJointJoinsItsNewerNeighbourWithOneQuad) {
  EmitterInstance& e = Trail({Y500(-1.0f), Y500(-2.0f), Y500(-3.0f)}, Y500(0.0f));
  BuildTrail(e, *e.definition, kStep, scratch);
  EXPECT_EQ(e.usedVertices.load(), 4u * 3u) << "the newest joins the head, the others their newer joint";
  const Particle& newest = *e.particles.Newest();
  const Particle& head = *e.particles.Spare0();
  EXPECT_FLOAT_EQ(head.position.x, 0.0f) << "the head follows the emitter";
  // The shared edge is taken crossed over, corner 2 from the head's corner 1 and corner 3 from its
  // corner 0, so that the quad's outline runs round without crossing itself.
  EXPECT_FLOAT_EQ(newest.view.corners[2].x, head.view.corners[1].x);
  EXPECT_FLOAT_EQ(newest.view.corners[3].x, head.view.corners[0].x);
  EXPECT_EQ(Count(Words(), kEmitterCommandResetEmission), 0);
}

TEST_F(PathTrailsTest, AJumpBeyondTheOwnerDistanceRestartsInsteadOfStretching) {
  EmitterInstance& e = Trail({Y500(-1.0f), Y500(-2.0f)}, Y500(0.0f));
  e.maxOwnerDistance = 100.0f;
  // The emitter has moved 150, more than the 100 allowed.
  e.previousPosition = Y500(-150.0f);
  // A value other than zero in the quad field lets the check below see that the restart clears it.
  e.stateFlags |= 5u << EmitterInstance::kStateQuadShift;
  // Words empties the queue as it reads, so this drops whatever the setup posted and the count
  // below covers BuildTrail alone.
  Words();
  BuildTrail(e, *e.definition, kStep, scratch);
  EXPECT_EQ(Count(Words(), kEmitterCommandResetEmission), 1);
  EXPECT_EQ((e.stateFlags >> EmitterInstance::kStateQuadShift) & EmitterInstance::kStateQuadMask, 0u);
  EXPECT_EQ(e.usedVertices.load(), 0u);
  e.previousPosition = Y500(-50.0f);
  BuildTrail(e, *e.definition, kStep, scratch);
  EXPECT_EQ(Count(Words(), kEmitterCommandResetEmission), 0) << "a move within the distance draws";
  EXPECT_EQ(e.usedVertices.load(), 8u);
}

TEST_F(PathTrailsTest, ATrailOf900JointsRunsItsTextureOverTheWholeLength) {
  // Raised before Trail creates the emitter, so that its pool can hold 900 live joints.
  definition->integers[0] = 900;
  std::vector<Vector3> points;
  for (int i = 1; i <= 900; ++i) points.push_back(Y500(-static_cast<float>(i)));
  EmitterInstance& e = Trail(points, Y500(0.0f));
  ASSERT_EQ(e.particles.LiveCount(), 900);
  BuildTrail(e, *e.definition, kStep, scratch);
  EXPECT_EQ(e.usedVertices.load(), 4u * 900u);
  // Only 799 segment lengths are kept, but the row advances by 1/900 of the full length per
  // joint: the oldest starts 899/900 of the way along.
  const Particle& oldest = *e.particles.Oldest();
  // V is stored flipped, as 1 minus the row. The oldest joint's start is kept as 1 - 899/900,
  // about 0.0011, and its other end, one row further, as about 0.
  EXPECT_NEAR(oldest.uvs[2][1], 1.0f - 899.0f / 900.0f, 1e-4f);
  EXPECT_NEAR(oldest.uvs[2][1] - oldest.uvs[1][1], 1.0f / 900.0f, 1e-5f);
}

TEST_F(PathTrailsTest, ATrailOfLengthZeroUsesTheFixedTextureRow) {
  definition->params[14] = 0.25f;
  // Both joints lie on the head, so the total length is 0 and a share of it would be a division by
  // zero. The fixed row takes its place.
  EmitterInstance& e = Trail({Y500(0.0f), Y500(0.0f)}, Y500(0.0f));
  e.scrollV = 0.5f;
  TrailRow row = StartTrailRow(e);
  EXPECT_FLOAT_EQ(row.uv[1], 0.5f);
  Particle joint;
  TrailTextureRow(row, *definition, e, joint, 0.0f, 0.0f);
  // The odd entries of the row are the V values, hence the start at 1 and the step of 2. The value
  // is 0.25 + 0.5 = 0.75.
  for (int i = 1; i < TrailRow::kValues; i += 2) EXPECT_FLOAT_EQ(row.uv[i], 0.75f) << "parameter 14 + scroll V";
  TrailTextureRow(row, *definition, e, joint, 0.0f, 0.0f);
  // The joint was given the row left by the call before: 1 - 0.25 x 0.75 = 0.8125.
  EXPECT_FLOAT_EQ(joint.uvs[2][1], 1.0f - 0.25f * 0.75f) << "the next joint starts at the fixed row";
  EXPECT_FLOAT_EQ(joint.uvs[0][1], joint.uvs[2][1]) << "no advance";
}

TEST_F(PathTrailsTest, TheTextureRowWrapsOnlyPastItsMargin) {
  EmitterInstance& e = Trail({Y500(0.0f)}, Y500(0.0f));
  TrailRow row;
  Particle joint;
  const struct {
    // The row advances by length / total. 0.5 + 1/2 gives 1 and stays, 0.9 + 1/6 gives 1.0667 and
    // wraps to 0.0667, and 1 + 0.5/10 gives 1.05 and stays, so a small overshoot beyond 1 is left
    // alone.
    float from, length, total, to;
  } cases[] = {{0.5f, 1.0f, 2.0f, 1.0f}, {0.9f, 1.0f, 6.0f, 1.0666667f - 1.0f}, {1.0f, 0.5f, 10.0f, 1.05f}};
  for (const auto& c : cases) {
    for (int i = 1; i < TrailRow::kValues; i += 2) row.uv[i] = c.from;
    TrailTextureRow(row, *definition, e, joint, c.length, c.total);
    EXPECT_NEAR(row.uv[1], c.to, 1e-5f) << c.from << " + " << c.length << "/" << c.total;
  }
}

TEST_F(PathTrailsTest, JoinedCornersKeepOneWinding) {
  const struct {
    float newerEdge;
    int corner2, corner3;
  } cases[] = {{1.0f, 1, 0}, {-1.0f, 0, 1}};
  // The joint's own edge points along +x. A newer edge pointing the same way is taken crossed
  // over; one pointing the other way is taken straight, because crossing it too would fold the
  // quad into a bow tie.
  for (const auto& c : cases) {
    Particle joint, newer;
    joint.view.corners[0] = {0.0f, 0.0f, 0.0f, 1.0f};
    joint.view.corners[1] = {1.0f, 0.0f, 0.0f, 1.0f};
    newer.view.corners[0] = {5.0f, 0.0f, 0.0f, 1.0f};
    newer.view.corners[1] = {5.0f + c.newerEdge, 0.0f, 0.0f, 1.0f};
    // One pure red and one pure green corner make it plain from a single channel which one a
    // colour was copied from.
    newer.view.cornerColours[0] = {1.0f, 0.0f, 0.0f, 1.0f};
    newer.view.cornerColours[1] = {0.0f, 1.0f, 0.0f, 1.0f};
    JoinToPrevious(joint, newer);
    CopySideBlock(joint, newer);
    EXPECT_FLOAT_EQ(joint.view.corners[2].x, newer.view.corners[c.corner2].x) << c.newerEdge;
    EXPECT_FLOAT_EQ(joint.view.corners[3].x, newer.view.corners[c.corner3].x) << c.newerEdge;
    // Unlike the positions, the colours are crossed over in both cases, whichever way the newer
    // edge points.
    EXPECT_FLOAT_EQ(joint.view.cornerColours[2].y, 1.0f) << "colours cross over";
    EXPECT_FLOAT_EQ(joint.view.cornerColours[3].x, 1.0f);
  }
}

TEST_F(PathTrailsTest, TheHeadTakesTheEmitterSizeAndTheTailSlidesTowardsTheOldestJoint) {
  definition->params[15] = 4.0f;
  EmitterInstance& e = Trail({Y500(10.0f)}, Y500(0.0f));
  Particle& oldest = *e.particles.Oldest();
  oldest.age = 0.5f;
  oldest.previousPosition = Y500(9.0f);
  Particle& head = *e.particles.Spare0();
  Particle& tail = *e.particles.Spare1();
  // The last... fields describe the particle that died most recently, and lastPresent marks it as
  // not yet used. The first call puts the tail exactly there and clears the mark; the second one
  // finds no new death and slides the tail instead.
  e.lastPresent = true;
  e.lastAge = 1.0f;
  e.lastSize = 6.0f;
  e.lastPosition = Y500(20.0f);
  e.lastVelocity = {30.0f, 0.0f, 0.0f, 0.0f};
  e.lastColour = {0.5f, 0.5f, 0.5f, 1.0f};
  UpdateTrailEnds(e, *definition, kStep, oldest, &head, &tail, scratch);
  EXPECT_FLOAT_EQ(head.currentSize, 4.0f) << "track 3 x parameter 15 x track 4";
  EXPECT_FLOAT_EQ(head.cornerOffsets[1].x, 2.0f);
  EXPECT_FLOAT_EQ(tail.position.x, 20.0f) << "a freshly dead particle is the tail";
  EXPECT_FALSE(e.lastPresent);
  EXPECT_FLOAT_EQ(tail.colour1.x, 0.5f);
  UpdateTrailEnds(e, *definition, kStep, oldest, &head, &tail, scratch);
  // r = 0.5, A = 23, B = 10 + 1 x 0.5 / 0.1 = 15, f = 0.5 / (1.1 - 0.5).
  const float f = 0.5f / 0.6f;
  // A is the dead particle carried on from 20 by 30 x 0.1 = 3. B is where the oldest joint will be
  // when its life of 1 ends, if it keeps moving 1 per step. The tail lies between them at 15 +
  // 0.8333 x 8 = 21.667.
  EXPECT_NEAR(tail.position.x, 15.0f + f * 8.0f, 1e-3f);
  // The size is blended by the same share, from the joint's 2 to the dead particle's 6: 2 + 0.8333
  // x 4 = 5.333.
  EXPECT_NEAR(tail.currentSize, 2.0f + f * 4.0f, 1e-4f);
  EXPECT_NEAR(e.lastAge, 1.1f, 1e-6f);
}

TEST_F(PathTrailsTest, FourParticlesOfOneUpdateSpreadAlongThePathByQuarterSteps) {
  EmitterInstance& e = Trail({Y500(0.0f), Y500(0.0f), Y500(0.0f), Y500(0.0f), Y500(-40.0f)}, Y500(0.0f));
  e.previousPosition = Y500(-40.0f);
  const Particle& before = *e.particles.Oldest();
  // This index tells the births of the current update from older joints. It moves on to the newest
  // once they are spread.
  e.rememberedParticles[0] = static_cast<int32_t>(before.Index());  // the last update's newest
  Particle& newest = *e.particles.Newest();
  // Three of the four are moved; the newest stays where the emitter is now.
  EXPECT_EQ(SpreadNewParticles(e, *definition, kStep, newest, 4, scratch), 3);
  EXPECT_EQ(e.rememberedParticles[0], static_cast<int32_t>(newest.Index()));
  const Particle* p = e.particles.Linked(newest, false);
  for (int k = 1; k <= 3; ++k, p = e.particles.Linked(*p, false)) {
    // The 40 covered in 0.1 s is split into four steps, so the particle k places behind the newest
    // is k x 0.025 s old and lies k x 10 back.
    EXPECT_NEAR(p->age, k * kStep / 4.0f, 1e-6f) << k;
    EXPECT_NEAR(p->position.x, -10.0f * k, 1e-4f) << k;
  }
  EXPECT_FLOAT_EQ(before.position.x, -40.0f) << "the last update's particle stays";
}

TEST_F(PathTrailsTest, OtherKindsSpreadOverTheMovementOldestFirst) {
  definition->options[2] = 0;
  EmitterInstance& e = Trail({Y500(0.0f), Y500(0.0f), Y500(0.0f)}, Y500(30.0f));
  e.previousPosition = Y500(0.0f);
  Particle& newest = *e.particles.Newest();
  EXPECT_EQ(SpreadNewParticles(e, *definition, kStep, newest, 3, scratch), 2);
  const Particle& second = *e.particles.Linked(newest, false);
  const Particle& third = *e.particles.Linked(second, false);
  // The movement of 30 is split into thirds, one per birth. The oldest falls in the first third
  // and the next in the second, and as the place within a third is not fixed, only its bounds are
  // checked.
  EXPECT_GE(second.position.x, 10.0f);
  EXPECT_LE(second.position.x, 20.0f);
  EXPECT_GE(third.position.x, 0.0f);
  EXPECT_LE(third.position.x, 10.0f);
  e.previousPosition = e.position;
  EXPECT_EQ(SpreadNewParticles(e, *definition, kStep, newest, 3, scratch), 0) << "no movement, nothing to spread";
}

TEST_F(PathTrailsTest, TheJobUpdateDrawsAPathEmitterAsOneRibbonAndKeepsItsLastDeadParticle) {
  EmitterInstance& e = Emitter();
  for (int i = 0; i < 6; ++i) {
    // Set before the move, so that the update sees a step of 5 and not a distance growing from the
    // start.
    e.previousPosition = e.position;
    e.position.x += 5.0f;
    JobUpdateEmitter(e, *e.definition, kStep, scratch);
  }
  const int32_t live = e.particles.LiveCount();
  ASSERT_GT(live, 1);
  EXPECT_EQ(e.usedVertices.load(), 4u * static_cast<uint32_t>(live)) << "one joined quad per joint, none as sprites";
  // The death happens inside the next update, which first notes the particle as the last dead one
  // and then builds the trail. The cleared mark below shows that both happened in the same call.
  e.particles.Oldest()->age = 2.0f;  // past its life: it dies in the next update
  JobUpdateEmitter(e, *e.definition, kStep, scratch);
  EXPECT_NE(e.flags & EmitterInstance::kFlagSecondSpare, 0u);
  EXPECT_FALSE(e.lastPresent) << "the trail took the dead particle as its tail";
}

}  // namespace
}  // namespace zyn
