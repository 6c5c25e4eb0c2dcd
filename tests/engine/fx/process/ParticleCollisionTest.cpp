/*
 * Checks how a particle answers a surface hit: which response stops it, bounces it, clears its
 * colour or merely counts, and which particles are tested for hits in the first place. The fixture
 * keeps one particle just below a hit at z 0 whose normal points up. Respond builds new settings
 * and a new velocity per call but leaves the particle's other state alone, so calls within a test
 * build on one another. The returned code is the running count of responses, or a negative number
 * for a response that reports.
 */
#include "engine/fx/process/ParticleCollision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterDataRecord.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"
#include "engine/world/emitters/SurfaceHit.h"
#include "tests/engine/fx/DefinitionFixture.h"

namespace zyn {
namespace {

class ParticleCollisionTest : public DefinitionFixture {
 protected:
  ParticleCollisionTest() : emitter_(std::make_unique<EmitterInstance>()), particle_(std::make_unique<Particle>()) {
    hit_.position = {5.0f, 6.0f, 0.0f, 0.0f};
    hit_.normal = {0.0f, 0.0f, 1.0f, 0.0f};
    particle_->position = {5.0f, 6.0f, -2.0f, 0.0f};
    particle_->colour0 = {1.0f, 1.0f, 1.0f, 1.0f};
    particle_->acceleration = {0.0f, 0.0f, -4.0f, 0.0f};
    particle_->fallSpeed = 3.0f;
  }
  // Flags, response count, position and acceleration carry over from the call before, which is why
  // two calls in a row return 1 and then 2. A test that needs a clean particle resets flags and
  // modeWord itself.
  int32_t Respond(int32_t type, const Vector3& velocity, float restitution = 0.5f, uint8_t most = 8) {
    ParticleCollisionSettings s;
    s.type = type;
    s.restitution = restitution;
    s.mostResponses = most;
    particle_->velocity = velocity;
    return RespondToHit(*emitter_, d, *particle_, s, hit_);
  }
  Particle& p() { return *particle_; }

  std::unique_ptr<EmitterInstance> emitter_;
  std::unique_ptr<Particle> particle_;
  SurfaceHit hit_;
};

TEST_F(ParticleCollisionTest, AStopFreezesAndKillsTheParticleAtTheHit) {
  EXPECT_EQ(Respond(kResponseStop, {0.0f, 0.0f, -10.0f, 0.0f}), 1);
  EXPECT_EQ(p().velocity.z, 0.0f);
  EXPECT_EQ(p().acceleration.z, 0.0f);
  EXPECT_NE(p().flags & Particle::kFlagMotionFrozen, 0u);
  EXPECT_NE(p().flags & Particle::kFlagDied, 0u);
  EXPECT_EQ(p().position.z, 0.0f);
  EXPECT_EQ(ResponseCount(p()), 1u);
}

TEST_F(ParticleCollisionTest, ClearingAndDetectingOnlyTouchTheColourAndTheCount) {
  EXPECT_EQ(Respond(kResponseClearColour, {0.0f, 0.0f, -10.0f, 0.0f}), 1);
  EXPECT_EQ(p().colour0.w, 0.0f);
  EXPECT_EQ(p().position.z, -2.0f) << "not moved to the hit";
  EXPECT_EQ(Respond(kResponseDetect, {0.0f, 0.0f, -10.0f, 0.0f}), 2);
  EXPECT_EQ(p().velocity.z, -10.0f);
  EXPECT_EQ(ResponseCount(p()), 2u);
}

TEST_F(ParticleCollisionTest, ABounceReflectsAtTheRestitutionsSpeedAndASlowOneStops) {
  // Mirrored about the z normal, (3, 0, -4) becomes (3, 0, 4), and the restitution of 0.5 leaves
  // (1.5, 0, 2). The acceleration of -4 is halved as well but keeps its direction.
  EXPECT_EQ(Respond(kResponseBounce, {3.0f, 0.0f, -4.0f, 0.0f}), 1);
  EXPECT_FLOAT_EQ(p().velocity.x, 1.5f);
  EXPECT_FLOAT_EQ(p().velocity.z, 2.0f);
  EXPECT_FLOAT_EQ(p().acceleration.z, -2.0f) << "scaled by the restitution";
  EXPECT_EQ(p().fallSpeed, 0.0f) << "the gravity drop starts again";
  EXPECT_EQ(p().angularSpeeds.z, 1.0f) << "faces along the normal";
  EXPECT_EQ(p().position.z, 0.0f);
  EXPECT_EQ(p().flags & Particle::kFlagMotionFrozen, 0u);

  // The speed left is 1.5 x 0.5 = 0.75, so this bounce ends in a freeze. The particle stays alive,
  // unlike after a stop response.
  EXPECT_EQ(Respond(kResponseBounce, {0.0f, 0.0f, -1.5f, 0.0f}), 2) << "0.75 a frame is below the floor of 1";
  EXPECT_EQ(p().velocity.z, 0.0f);
  EXPECT_NE(p().flags & Particle::kFlagMotionFrozen, 0u);
  EXPECT_EQ(p().flags & Particle::kFlagDied, 0u);
}

TEST_F(ParticleCollisionTest, BouncesRunOutReportAndKillPathParticles) {
  // The response count lives in modeWord, so writing 2 makes this a particle that has answered
  // twice already. The next answer is the third and goes over the limit of 2.
  p().modeWord = 2;
  EXPECT_EQ(Respond(kResponseBounce, {0.0f, 0.0f, -10.0f, 0.0f}, 0.5f, 2), 3) << "a third bounce of two";
  EXPECT_EQ(p().velocity.z, 0.0f);

  p().modeWord = 2;
  p().flags = 0;
  EXPECT_EQ(Respond(kResponseBounceAndReport, {0.0f, 0.0f, -10.0f, 0.0f}, 0.5f, 2), -2) << "no limit, and reports";
  EXPECT_FLOAT_EQ(p().velocity.z, 5.0f);
  // The negative code is stored masked: -2 & 0x7F = 126.
  EXPECT_EQ(ResponseCount(p()), 126u) << "the code's low seven bits";

  d.options[2] = 1;  // a path emitter
  p().flags = 0;
  p().modeWord = 0;
  // After restitution the speed is 0.5, too slow to bounce on. On a path emitter that also kills
  // the particle, where the slow bounce of an ordinary one only froze it.
  Respond(kResponseBounce, {0.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_NE(p().flags & Particle::kFlagDied, 0u);
  d.options[2] = 0;

  p().flags = 0;
  // This velocity runs along the surface and is almost nothing, so the answer clears it to an
  // exact zero and freezes the particle instead of letting it creep.
  Respond(kResponseBounce, {0.0f, 1e-5f, 0.0f, 0.0f});
  EXPECT_EQ(p().velocity.y, 0.0f) << "still";
  EXPECT_NE(p().flags & Particle::kFlagMotionFrozen, 0u);
}

// A trail joint stopped by a hit stays there, and the segment from its older joint, or from
// the trail's tail for the oldest, is joined to it again.
TEST_F(ParticleCollisionTest, APathJointThatAnswersAHitIsFrozenAndItsOlderSegmentJoinedToIt) {
  ClearEffectsViews();
  d.options[2] = 1;  // a path emitter
  ASSERT_NE(emitter_->particles.Allocate(4, 2), nullptr);
  // The order of Take sets the order of age: the record taken first is the older one, and Linked
  // with false steps from a joint to its older neighbour.
  Particle& older = *emitter_->particles.Take();
  Particle& joint = *emitter_->particles.Take();
  ASSERT_EQ(emitter_->particles.Linked(joint, false), &older);
  for (Particle* q : {&older, &joint}) q->view.corners[1] = {1.0f, 0.0f, 0.0f, 0.0f};
  // The joint's own edge runs from x 7 to x 8. The older joint's far side takes it crossed over,
  // corner 2 from corner 1 (8) and corner 3 from corner 0 (7), which keeps the quad from twisting.
  joint.view.corners[0] = {7.0f, 7.0f, 7.0f, 0.0f};
  joint.view.corners[1] = {8.0f, 7.0f, 7.0f, 0.0f};
  ParticleCollisionSettings s;
  s.type = kResponseBounce;
  s.restitution = 0.5f;
  s.mostResponses = 8;
  joint.velocity = {0.0f, 0.0f, -40.0f, 0.0f};
  EXPECT_EQ(RespondToHit(*emitter_, d, joint, s, hit_), 1);
  EXPECT_EQ(joint.velocity.z, 0.0f) << "a joint does not bounce on";
  EXPECT_NE(joint.flags & Particle::kFlagMotionFrozen, 0u);
  EXPECT_EQ(older.view.corners[2].x, 8.0f);
  EXPECT_EQ(older.view.corners[3].x, 7.0f);

  emitter_->flags |= EmitterInstance::kFlagSecondSpare;  // the trail has a tail
  Particle& tail = *emitter_->particles.Spare1();
  tail.view.corners[1] = {1.0f, 0.0f, 0.0f, 0.0f};
  older.view.corners[0] = {3.0f, 0.0f, 0.0f, 0.0f};
  older.view.corners[1] = {4.0f, 0.0f, 0.0f, 0.0f};
  older.velocity = {0.0f, 0.0f, -40.0f, 0.0f};
  RespondToHit(*emitter_, d, older, s, hit_);
  // The tail stands in for the missing older neighbour and is joined by the same rule, so its
  // corner 2 takes the answering joint's corner 1 at x 4.
  EXPECT_EQ(tail.view.corners[2].x, 4.0f);

  const Vector4 before = joint.view.corners[2];
  s.type = kResponseBounceAndReport;  // a reported bounce's code is not positive: no re-join
  // The first answer left the frozen flag set; without clearing it the check below could not tell
  // whether this response froze the joint again.
  joint.flags = 0;
  joint.velocity = {0.0f, 0.0f, -40.0f, 0.0f};
  EXPECT_EQ(RespondToHit(*emitter_, d, joint, s, hit_), -2);
  EXPECT_EQ(joint.flags & Particle::kFlagMotionFrozen, 0u);
  EXPECT_EQ(joint.view.corners[2].x, before.x);
  d.options[2] = 0;
  emitter_->particles.Free();
}

TEST_F(ParticleCollisionTest, TheIntervalPicksSlotsAndTheCountEndsTesting) {
  ParticleCollisionSettings s;
  s.interval = 3;
  s.mostResponses = 1;
  std::vector<uint32_t> tested;
  for (uint32_t slot = 0; slot < 8; ++slot) {
    // The slot number sits in the low bits of flags, so writing it alone gives a particle of that
    // slot with no other flag set. An interval of 3 then picks the multiples of 3.
    p().flags = slot;
    if (IsTestedForCollision(p(), s)) tested.push_back(slot);
  }
  EXPECT_EQ(tested, (std::vector<uint32_t>{0, 3, 6}));
  // Slot 3 passes the interval, so only the count of 2 against a limit of 1 can refuse it.
  p().flags = 3;
  p().modeWord = 2;
  EXPECT_FALSE(IsTestedForCollision(p(), s)) << "past its most responses";
  s.interval = 1;
  // The count is still over the limit, yet the particle is tested: at an interval below 2 the
  // limit does not hold it back.
  EXPECT_TRUE(IsTestedForCollision(p(), s)) << "an interval below 2 tests every particle";
}

TEST_F(ParticleCollisionTest, TheSettingsComeFromTheRecord) {
  auto record = std::make_unique<EmitterDataRecord>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof *record);
  record->collisionBits = 0x2D;  // type 5 in the low three bits
  // The indices are byte offsets in the record turned into elements of an array that starts at
  // byte 60: (116 - 60) / 4 = 14, and (252 - 60) / 4 = 48.
  record->floats[(116 - 60) / 4] = 0.25f;
  record->floats[(252 - 60) / 4] = 900.0f;
  record->mostResponses = 4;
  record->collisionInterval = 2;
  const ParticleCollisionSettings s = ReadCollisionSettings(*record);
  EXPECT_EQ(s.type, kResponseBounceAndReport);
  EXPECT_EQ(s.restitution, 0.25f);
  EXPECT_EQ(s.distance, 900.0f);
  EXPECT_EQ(s.mostResponses, 4);
  EXPECT_EQ(s.interval, 2);
}

}  // namespace
}  // namespace zyn
