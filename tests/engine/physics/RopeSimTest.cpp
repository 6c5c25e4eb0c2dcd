// The rope simulation: lay-out, rows, solve, the end-of-frame correction, game impulses and the
// stored settings records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/random/RuntimeRand.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace test {

/// Rope settings at the game's scale: segment 10, ratio 1, gentle damping.
inline zyn::RopeSimSettings RopeSettings(float segmentLength = 10.0f) {
  // The braces zero the whole record first, so a setting without a line below starts at 0.
  zyn::RopeSimSettings s{};
  s.massPerLength = 0.1f;
  s.damping = 0.05f;
  s.constraintSoftness = 0.0f;
  // The plane test counts on this value: a depth of 1.5 times 0.2 is the bias of 0.3 it expects.
  s.errorReduction = 0.2f;
  s.friction = 0.5f;
  s.gravity = 0.9492f;
  s.bendStiffness = 0.0f;
  s.segmentRatio = 1.0f;
  s.segmentLength = segmentLength;
  s.iterations = 10;
  s.restSpeed = 0.01f;
  s.restTime = 5.0f;
  s.massFalloff = 1.0f;
  // Resting is off by default, so a rope that barely moves is still stepped; the rest test turns
  // it on itself.
  s.canRest = 0;
  return s;
}

/// A rope kept on the global list for the test's lifetime.
struct RopeFixture {
  // The list links to the rope inside this object, so the fixture must stay where it was built and
  // take the rope off before its storage ends.
  RopeFixture() { rope.Register(); }
  ~RopeFixture() { rope.Unlink(); }
  // Both ends start with zero velocity and are free unless a driven byte is given. Returns the
  // particle count, or 0 when the rope is refused.
  int32_t Lay(const zyn::RopeSimSettings& s, const zyn::Vector3& a, const zyn::Vector3& b, uint8_t drivenA = 0,
              uint8_t drivenB = 0) {
    return rope.Setup(s, a, V(0, 0, 0), drivenA, b, V(0, 0, 0), drivenB);
  }
  zyn::RopeSim rope;
};

}  // namespace test

namespace {

using test::V;

// The two cases without a trace: 1000 with segment 1 stops at 25 particles, so its 24 gaps are
// about 41.7 long instead of 1. With ratio 0.5 each gap is twice the one before, and 100 splits
// into about 14.3, 28.6 and 57.1, three gaps between four particles.
TEST(RopeSimSetup, ParticleCountsFollowTheSegmentLength) {
  struct Case {
    float length;
    float segment;
    float ratio;
    int32_t particles;
  };
  // 100 with segment 10: 25 particles give 4.17 < 9.5, the count falls to 11 (gaps of 10).
  // 20 < 10 / 0.45: two particles, one segment of the whole length.
  for (const Case& c : {Case{100, 10, 1, 11}, Case{20, 10, 1, 2}, Case{10, 10, 1, 2}, Case{1000, 1, 1, 25},
                        Case{100, 10, 0.5f, 4}}) {
    test::RopeFixture f;
    zyn::RopeSimSettings s = test::RopeSettings(c.segment);
    s.segmentRatio = c.ratio;
    EXPECT_EQ(f.Lay(s, V(0, 0, 0), V(c.length, 0, 0)), c.particles) << c.length;
    float sum = 0.0f;
    // A particle's rest length belongs to the gap between it and the next one, so the last
    // particle is left out of the sum.
    for (int32_t i = 0; i + 1 < f.rope.ParticleCount(); ++i) sum += f.rope.Particle(i).restLength;
    EXPECT_NEAR(sum, c.length, 1e-3f * c.length);
    // Laid out along a direction of the fast estimate (about 1/4096 relative error).
    EXPECT_NEAR(f.rope.Particle(c.particles - 1).position.x, c.length, 5e-4f * c.length);
  }
}

TEST(RopeSimSetup, ARatioShrinksEverySegmentAndFalloffLightensTheMasses) {
  test::RopeFixture f;
  zyn::RopeSimSettings s = test::RopeSettings(10.0f);
  s.segmentRatio = 0.5f;  // each segment twice the previous: 100 / 7, 200 / 7, 400 / 7
  s.massFalloff = 0.5f;
  ASSERT_EQ(f.Lay(s, V(0, 0, 0), V(100, 0, 0)), 4);
  const zyn::RopeParticle& p0 = f.rope.Particle(0);
  const zyn::RopeParticle& p1 = f.rope.Particle(1);
  EXPECT_NEAR(p0.restLength, 100.0f / 7.0f, 1e-4f);
  EXPECT_NEAR(p1.restLength, p0.restLength * 2.0f, 1e-4f);
  // The falloff applies once per particle after the first: 14.29 x 0.1 = 1.43 here, and 28.57 x
  // 0.1 x 0.5 = 1.43 for the next. The doubled length and the halved factor cancel, so the two
  // masses come out equal.
  EXPECT_NEAR(p0.mass, p0.restLength * 0.1f, 1e-4f);
  EXPECT_NEAR(p1.mass, p1.restLength * 0.1f * 0.5f, 1e-4f);
  // One hundredth of the first segment, about 0.143. A gap shorter than this gets no row in the
  // solve.
  EXPECT_NEAR(f.rope.MinRowLength(), 0.01f * p0.restLength, 1e-5f);
}

TEST(RopeSimSetup, StartVelocitiesBlendAlongTheRopeAndTheEndsTakeTheirDrivenBytes) {
  test::RopeFixture f;
  ASSERT_EQ(f.rope.Setup(test::RopeSettings(), V(0, 0, 0), V(0, 0, 0), 1, V(100, 0, 0), V(0, 10, 0), 0), 11);
  // Particle 5 of 0 to 10 is halfway between an end at rest and one moving at 10, hence 5.
  EXPECT_NEAR(f.rope.Particle(5).velocity.y, 5.0f, 1e-4f);
  EXPECT_EQ(f.rope.Particle(0).driven, 1);
  EXPECT_EQ(f.rope.Particle(10).driven, 0);
}

TEST(RopeSimSetup, UnusableSettingsAndShortRopesAreRefused) {
  using Mutate = void (*)(zyn::RopeSimSettings&);
  // Each entry spoils settings that are otherwise good, so a refusal can be put down to that entry
  // alone. Lambdas without captures convert to the plain function pointer.
  const Mutate bad[] = {
      [](zyn::RopeSimSettings& s) { s.segmentRatio = 0.0f; },
      [](zyn::RopeSimSettings& s) { s.segmentRatio = -1.0f; },
      [](zyn::RopeSimSettings& s) { s.massPerLength = 0.0f; },
      [](zyn::RopeSimSettings& s) { s.massPerLength = NAN; },
      [](zyn::RopeSimSettings& s) { s.massFalloff = 0.0f; },
      [](zyn::RopeSimSettings& s) { s.segmentLength = INFINITY; },
      [](zyn::RopeSimSettings& s) { s.iterations = 0; },
      [](zyn::RopeSimSettings& s) { s.iterations = 1 << 30; },
      [](zyn::RopeSimSettings& s) { s.damping = 2.0f; },
      [](zyn::RopeSimSettings& s) { s.gravity = INFINITY; },
      // A falloff this small drives the last masses to 0: their inverse would be infinite.
      [](zyn::RopeSimSettings& s) {
        // Segment 1 lays out 25 particles, and the falloff multiplies up along them: after eight
        // factors it is 1e-48, below the smallest float of about 1.4e-45, so the mass becomes 0.
        s.massFalloff = 1e-6f;
        s.segmentLength = 1.0f;
      },
  };
  for (const Mutate mutate : bad) {
    test::RopeFixture f;
    zyn::RopeSimSettings s = test::RopeSettings();
    mutate(s);
    EXPECT_EQ(f.Lay(s, V(0, 0, 0), V(100, 0, 0)), 0);
    EXPECT_EQ(f.rope.ParticleCount(), 0);
    f.rope.Step(1.0f);  // nothing to step
  }
  test::RopeFixture f;
  // Ten segments would fit in this length, yet it is refused: a rope can be too short in itself,
  // whatever its segment length.
  EXPECT_EQ(f.Lay(test::RopeSettings(0.001f), V(0, 0, 0), V(0.01f, 0, 0)), 0);
  // Shorter than one segment. A length of exactly one segment is accepted and gives two particles,
  // as the count test shows.
  EXPECT_EQ(f.Lay(test::RopeSettings(10.0f), V(0, 0, 0), V(9.0f, 0, 0)), 0);
  EXPECT_EQ(f.Lay(test::RopeSettings(), V(0, 0, 0), V(NAN, 0, 0)), 0);
}

TEST(RopeSimStep, ARopeHeldAtBothEndsSagsAndKeepsItsLength) {
  test::RopeFixture f;
  ASSERT_EQ(f.Lay(test::RopeSettings(), V(0, 0, 0), V(100, 0, 0), 1, 1), 11);
  // The rest lengths still add up to 100 while the ends are now 80 apart. The end is driven, so it
  // stays where it is put here.
  f.rope.Particle(10).position = V(80, 0, 0);  // room to sag
  for (int frame = 0; frame < 200; ++frame) {
    f.rope.Step(1.0f);
    f.rope.ProjectLengths();
  }
  EXPECT_LT(f.rope.Particle(5).position.z, -1.0f);  // the middle hangs
  EXPECT_NEAR(f.rope.Particle(0).position.x, 0.0f, 1e-6f);
  EXPECT_NEAR(f.rope.Particle(10).position.x, 80.0f, 1e-6f);
  // An inextensible chain between the two driven points: the correction restores every
  // segment from the far end, and the first, next to the held end, keeps its length too.
  for (int32_t i = 0; i < 10; ++i) {
    // The tolerance is one percent of a segment.
    const float gap = zyn::phys::Sub(f.rope.Particle(i + 1).position, f.rope.Particle(i).position).Length();
    EXPECT_NEAR(gap, 10.0f, 0.1f) << i;
  }
}

TEST(RopeSimStep, AFreeRopeFallsWithGravityAndAnAddedForceActsOnce) {
  test::RopeFixture f;
  // A single segment of 20 with both particles free and falling alike, so the segment does not
  // disturb the fall.
  ASSERT_EQ(f.Lay(test::RopeSettings(), V(0, 0, 0), V(20, 0, 0)), 2);
  zyn::RopeSimSettings s = test::RopeSettings();
  f.rope.Step(1.0f);
  const float fallen = f.rope.Particle(0).velocity.z;
  // Gravity acts for the step and is then damped by (1 - damping) to the power of dt: -0.9492 x
  // 0.95 = -0.9017.
  EXPECT_NEAR(fallen, -s.gravity * std::pow(1.0f - s.damping, 1.0f), 1e-4f);
  const float mass = f.rope.Particle(0).mass;
  // Twice the mass as a force would give one particle a speed of 2 over a step of 1, before
  // damping. The check below asks for more than 0.5, so it does not fix how the force is shared
  // out.
  f.rope.AddForce(V(mass * 2.0f, 0, 0));
  f.rope.Step(1.0f);
  const float vx = f.rope.Particle(0).velocity.x;
  EXPECT_GT(vx, 0.5f);
  EXPECT_EQ(f.rope.Particle(0).force.x, 0.0f);  // cleared after the step
  f.rope.Step(1.0f);
  // Damping can lower the speed between the two readings; a force left over from the last step
  // would raise it.
  EXPECT_LE(f.rope.Particle(0).velocity.x, vx);  // no second push
}

TEST(RopeSimStep, ASegmentShorterThanTheRowLengthIsSlack) {
  test::RopeFixture f;
  ASSERT_EQ(f.Lay(test::RopeSettings(), V(0, 0, 0), V(20, 0, 0)), 2);
  f.rope.Particle(1).position = V(0.05f, 0, 0);  // 0.05 < 0.01 x 20
  f.rope.Step(1.0f);
  EXPECT_EQ(f.rope.RowCount(), 0);
  // The length is still measured although the segment has no row.
  EXPECT_NEAR(f.rope.Particle(0).currentLength, 0.05f, 1e-5f);
  f.rope.ProjectLengths();
  EXPECT_NEAR(f.rope.Particle(0).position.x, 0.0f, 1e-3f);  // not pulled back either
}

TEST(RopeSimStep, PlaneRowsPushOutOnlyBeyondOneUnit) {
  struct Case {
    float depth;
    float bias;       // of the normal row, at error reduction 0.2
    float projected;  // height after ProjectLengths
  };
  // The bias takes the whole depth once it passes one unit: 0.2 x 1.5 = 0.3, not 0.2 x 0.5. The
  // projection moves the particle back to one unit deep and no further, so 1.5 ends at -1.0, while
  // 0.5 is left alone.
  for (const Case& c : {Case{0.5f, 0.0f, -0.5f}, Case{1.5f, 0.3f, -1.0f}}) {
    test::RopeFixture f;
    zyn::RopeSimSettings s = test::RopeSettings();
    s.gravity = 0.0f;
    ASSERT_EQ(f.rope.Setup(s, V(0, 0, -c.depth), V(0, 0, 0), 0, V(20, 0, -c.depth), V(0, 0, 0), 1), 2);
    f.rope.AddPlane(V(0, 0, 1), 0.0f);
    f.rope.Step(0.0f);  // rows only: nothing moves at dt 0
    ASSERT_EQ(f.rope.RowCount(), 4);  // the segment, then the free particle's three plane rows
    // Row 0 is the segment, so row 1 is the normal row of the free particle's plane.
    EXPECT_NEAR(f.rope.RowBias(1), c.bias, 1e-5f) << c.depth;
    EXPECT_EQ(f.rope.Particle(0).planeIndex, 0);
    EXPECT_EQ(f.rope.Particle(1).planeIndex, -1);  // driven: no plane rows
    f.rope.ProjectLengths();
    EXPECT_NEAR(f.rope.Particle(0).position.z, c.projected, 1e-4f) << c.depth;
  }
}

TEST(RopeSimStep, TheDeepestPlaneWinsAndAThirdIsIgnored) {
  test::RopeFixture f;
  ASSERT_EQ(f.Lay(test::RopeSettings(), V(0, 0, -3), V(20, 0, -3), 0, 1), 2);
  f.rope.AddPlane(V(0, 0, 1), 0.0f);   // 3 below
  f.rope.AddPlane(V(0, 0, 1), -1.0f);  // 2 below
  // At 13 deep this plane would win if it were kept, so the index checked at the end also shows
  // that it was dropped.
  f.rope.AddPlane(V(0, 0, 1), 10.0f);  // ignored
  zyn::Vector3 normals[zyn::RopeSim::kMaxPlanes];
  float offsets[zyn::RopeSim::kMaxPlanes];
  EXPECT_EQ(f.rope.GetPlanes(normals, offsets), 2);
  EXPECT_EQ(offsets[1], -1.0f);
  f.rope.Step(0.0f);
  EXPECT_EQ(f.rope.Particle(0).planeIndex, 0);
}

TEST(RopeSimStep, ARopeAtRestSkipsStepsUntilAParticleMoves) {
  test::RopeFixture f;
  zyn::RopeSimSettings s = test::RopeSettings();
  s.canRest = 1;
  // Three steps of 1 go past this time, and with both ends driven and still nothing moves
  // meanwhile.
  s.restTime = 2.0f;
  ASSERT_EQ(f.Lay(s, V(0, 0, 0), V(20, 0, 0), 1, 1), 2);
  for (int i = 0; i < 3; ++i) f.rope.Step(1.0f);
  EXPECT_TRUE(f.rope.IsResting());
  // Well over the rest speed of 0.01. Being driven does not stop this particle from waking the
  // rope, but it takes the next step to notice.
  f.rope.Particle(0).velocity = V(0, 0, 1);
  f.rope.Step(1.0f);
  EXPECT_FALSE(f.rope.IsResting());
}

TEST(RopeSimImpulses, ImpulsesAndBlastsReachOnlyFreeParticlesInRange) {
  test::RopeFixture f;
  ASSERT_EQ(f.Lay(test::RopeSettings(), V(0, 0, 0), V(100, 0, 0), 1, 0), 11);
  f.rope.AddImpulseInRadius(V(0, 0, 0), 15.0f, V(0, 0, 1));
  EXPECT_EQ(f.rope.Particle(0).velocity.z, 0.0f);  // driven
  // The particle is 10 away within a radius of 15 and still gets the full impulse: 1 times its
  // inverse mass, with no fading over distance.
  EXPECT_NEAR(f.rope.Particle(1).velocity.z, f.rope.Particle(1).inverseMass, 1e-5f);
  EXPECT_EQ(f.rope.Particle(2).velocity.z, 0.0f);  // 20 away

  // The distance from the centre is 0 here, so there is no direction to push along; the finite
  // check below would catch a division by it.
  f.rope.ApplyBlast(V(100, 0, 0), 5.0f, 1.0f);  // at the last particle: thrown straight up
  EXPECT_GT(f.rope.Particle(10).velocity.z, 0.0f);
  EXPECT_TRUE(f.rope.Particle(10).velocity.IsFinite());
  const zyn::Vector3 before = f.rope.Particle(9).velocity;
  f.rope.ApplyBlast(V(500, 0, 0), 50.0f, 1.0f);  // outside the rope's box
  // Centred exactly on particle 9, so both the distance and the radius are 0.
  f.rope.ApplyBlast(V(90, 0, 0), 0.0f, 1.0f);    // zero radius
  EXPECT_EQ(f.rope.Particle(9).velocity.z, before.z);
}

TEST(RopeSimImpulses, JitterDrawsFromTheProjectsGenerator) {
  test::RopeFixture f;
  ASSERT_EQ(f.Lay(test::RopeSettings(), V(0, 0, 0), V(20, 0, 0), 1, 0), 2);
  zyn::RuntimeSeedRand(7);
  f.rope.Jitter(2.0f);
  // Seeding again replays the sequence, so this draw equals the first one Jitter made, which went
  // to particle 0. The rope started at rest, so its velocity is that draw alone.
  zyn::RuntimeSeedRand(7);
  const zyn::Vector3 expected = zyn::RandomVector(2.0f);
  EXPECT_EQ(f.rope.Particle(0).velocity.x, expected.x);  // driven ones too
  EXPECT_LE(std::fabs(f.rope.Particle(1).velocity.y), 2.0f);
  EXPECT_EQ(expected.w, 0.0f);
  // Leaves the shared generator at a fixed seed, not wherever the draws above stopped.
  zyn::RuntimeSeedRand(1);
}

TEST(RopeSimShape, LengthPlacementAndOriginShift) {
  test::RopeFixture f;
  ASSERT_EQ(f.Lay(test::RopeSettings(), V(0, 0, 0), V(100, 0, 0)), 11);
  f.rope.SetLength(55.0f);  // L / particle count, as the owners expect
  EXPECT_EQ(f.rope.TotalLength(), 55.0f);
  // 55 / 11 particles = 5, not 55 / 10 gaps = 5.5. The ten gaps therefore add up to 50 while the
  // total length reads 55, and the straight placement below spans that 50.
  EXPECT_NEAR(f.rope.Particle(3).restLength, 5.0f, 1e-5f);
  f.rope.PlaceStraight(V(0, 0, 0), V(0, 0, 50));
  EXPECT_NEAR(f.rope.Particle(10).position.z, 50.0f, 1e-5f);
  EXPECT_NEAR(f.rope.Particle(5).position.z, 25.0f, 1e-4f);
  EXPECT_NEAR(f.rope.CurrentLength(), 50.0f, 1e-3f);
  f.rope.AddPlane(V(0, 0, 1), 2.0f);
  zyn::RopeSim::ShiftAllOrigins(V(1, 2, 3));
  EXPECT_NEAR(f.rope.Particle(10).position.z, 53.0f, 1e-5f);
  zyn::Vector3 normals[2];
  float offsets[2];
  f.rope.GetPlanes(normals, offsets);
  // The offset moves by the shift along the plane's normal: 2 + 3 = 5. The plane so keeps its
  // place relative to the rope.
  EXPECT_NEAR(offsets[0], 5.0f, 1e-6f);
}

TEST(RopeSimList, RegisterAndUnlinkKeepTheList) {
  // Compared with the saved head, not null, so the test also holds when other ropes are
  // registered.
  zyn::RopeSim* const before = zyn::RopeSim::Head();
  {
    test::RopeFixture a;
    test::RopeFixture b;
    EXPECT_EQ(zyn::RopeSim::Head(), &b.rope);
    // This rope sits behind the head, so taking it out must leave the head alone.
    a.rope.Unlink();
    EXPECT_EQ(zyn::RopeSim::Head(), &b.rope);
    // Puts the rope back, now at the front, before the fixtures unlink both. The second fixture is
    // destroyed first, so one rope leaves from behind the head and the other from the head itself.
    a.rope.Register();
  }
  EXPECT_EQ(zyn::RopeSim::Head(), before);
}

TEST(RopeSettingsRecords, DescriptionAndVisualRecordsGiveTheSameRope) {
  zyn::RopeVisualSettings visual{};
  visual.bendStiffness = 0.0f;
  visual.errorReduction = 0.2f;
  visual.damping = 0.05f;
  visual.gravity = 0.9492f;
  visual.iterations = 8;
  visual.massPerLength = 0.1f;
  visual.segmentLength = 10.0f;
  visual.friction = 0.5f;
  visual.restTime = 30;
  visual.restSpeed = 0.01f;
  visual.constraintSoftness = 0.0f;
  visual.segmentRatio = 1.0f;
  visual.massFalloff = 1.0f;
  // The filler is not zero, so settings read from a wrong offset would differ from those copied in
  // below.
  std::vector<uint8_t> description(zyn::kRopeDescriptionSize, 0xEE);
  std::memcpy(description.data() + zyn::kRopeDescriptionSettingsOffset, &visual, sizeof(visual));

  zyn::RopeSim* a = zyn::RopeSim::CreateFromVisualDesc(visual, V(0, 0, 0), V(0, 0, 0), 1, V(100, 0, 0), V(0, 0, 0), 0);
  zyn::RopeSim* b = zyn::RopeSim::CreateFromDesc(description.data(), zyn::kRopeDescriptionSize, V(0, 0, 0),
                                                 V(0, 0, 0), 1, V(100, 0, 0), V(0, 0, 0), 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Both create calls put their rope on the list, the newest in front.
  EXPECT_EQ(zyn::RopeSim::Head(), b);
  EXPECT_EQ(a->ParticleCount(), 11);
  EXPECT_EQ(b->Settings().restTime, 30.0f);
  EXPECT_EQ(b->Settings().iterations, 8);
  EXPECT_EQ(b->Settings().canRest, 0);
  // The caller owns the created ropes, and takes each off the list before deleting it so that no
  // link to freed memory remains.
  b->Unlink();
  a->Unlink();
  delete b;
  delete a;

  // Too few bytes, and a rope that cannot be laid out: null, and nothing left on the list.
  zyn::RopeSim* const head = zyn::RopeSim::Head();
  // One byte short of a full description is enough to be refused.
  EXPECT_EQ(zyn::RopeSim::CreateFromDesc(description.data(), zyn::kRopeDescriptionSize - 1, V(0, 0, 0), V(0, 0, 0),
                                         0, V(100, 0, 0), V(0, 0, 0), 0),
            nullptr);
  // A length of 5 is under the segment length of 10, so the settings are good but the layout
  // fails.
  EXPECT_EQ(zyn::RopeSim::CreateFromVisualDesc(visual, V(0, 0, 0), V(0, 0, 0), 0, V(5, 0, 0), V(0, 0, 0), 0), nullptr);
  EXPECT_EQ(zyn::RopeSim::Head(), head);
}

}  // namespace
