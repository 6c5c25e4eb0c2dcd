/*
 * Places rigid bodies that hang from skeleton bones, steps their spin against rotation limits, and
 * checks descriptions read from data. Set-up turns each accepted description into a body at its
 * bone, and updates then move the bodies with the bone matrices. The step tests skip the update
 * and call StepHardAccessory on one freshly placed body, so its anchor is at rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/anim/layered/HardAccessoryBody.h"

namespace {

using namespace zyn;

constexpr uint32_t kAccessoryBones = 3;

// A unit-inertia body (0.4 x 1 x 2.5 = 1) hanging from bone 2 at no offset.
HardAccessoryDescription UnitBody() {
  // Fields not named below stay zero, so tests set only what they need. The limits allow 0.2
  // either way about each axis.
  HardAccessoryDescription d = {};
  d.bone = 2;
  d.correction = 0.5f;
  d.mass = 1.0f;
  d.radius = std::sqrt(2.5f);
  d.linearDamping = 1.0f;
  d.angularDamping = 1.0f;
  for (int i = 0; i < 3; ++i) {
    d.minimumRotation[i] = -0.2f;
    d.maximumRotation[i] = 0.2f;
  }
  return d;
}

struct AccessoryFixture : ::testing::Test {
  AccessoryFixture() {
    // Bone b stands at z = b, so a body on bone 2 with no offset is placed at z 2.
    for (uint32_t b = 0; b < kAccessoryBones; ++b) matrices[b].BuildTranslation({0.0f, 0.0f, static_cast<float>(b), 0.0f});
  }
  HardAccessoryBody Placed(const HardAccessoryDescription& d) {
    std::vector<HardAccessoryBody> bodies;
    SetUpHardAccessories(&d, 1, matrices.data(), kAccessoryBones, &bodies);
    EXPECT_EQ(bodies.size(), 1u);
    // EXPECT does not stop the test, so an empty body is returned when none was made, instead of
    // indexing an empty vector.
    return bodies.empty() ? HardAccessoryBody{} : bodies[0];
  }
  std::vector<Matrix> matrices = std::vector<Matrix>(kAccessoryBones);
};

TEST_F(AccessoryFixture, SetUpPlacesBodiesAndRefusesMasslessOnes) {
  // Only the first description is accepted: x is its offset of 0.5 and z its bone's 2. Mass 2
  // gives an inertia of 0.4 x 2 x 2.5 = 2 and inverses of 0.5. With three bones the last index is
  // 2, so bone 3 is refused.
  HardAccessoryDescription descriptions[3] = {UnitBody(), UnitBody(), UnitBody()};
  descriptions[0].attachOffset[0] = 0.5f;
  descriptions[0].mass = 2.0f;
  descriptions[1].radius = 0.0f;
  descriptions[2].bone = 3;
  std::vector<HardAccessoryBody> bodies;
  SetUpHardAccessories(descriptions, 3, matrices.data(), kAccessoryBones, &bodies);
  ASSERT_EQ(bodies.size(), 1u) << "radius 0 and bone 3 refused";
  EXPECT_FLOAT_EQ(bodies[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(bodies[0].position.z, 2.0f);
  EXPECT_FLOAT_EQ(bodies[0].inertia.m[1][1], 2.0f);
  EXPECT_FLOAT_EQ(bodies[0].inverseInertia.m[2][2], 0.5f);
  EXPECT_FLOAT_EQ(bodies[0].inverseMass, 0.5f);

  UpdateHardAccessories(&bodies, matrices.data(), kAccessoryBones, 1.0f / 30.0f);
  EXPECT_EQ(bodies[0].anchorVelocity.LengthSquared(), 0.0f) << "the first update moves no anchor";
  EXPECT_EQ(bodies[0].anchorAngularVelocity.LengthSquared(), 0.0f);
  EXPECT_NE(bodies[0].flags & kAccessoryPlaced, 0u);
  EXPECT_FLOAT_EQ(matrices[2].m[3][2], 2.0f) << "the bone keeps its anchor";
}

TEST_F(AccessoryFixture, InsideItsLimitsOnlyXIsDampedWithinTheBand) {
  HardAccessoryBody body = Placed(UnitBody());
  // The relative spin is the anchor's minus the body's, hence the opposite signs.
  body.angularVelocity = {-10.0f, -5.0f, -5.0f, 0.0f};   // relative spin (10, 5, 5)
  StepHardAccessory(&body, 1.0f);
  EXPECT_NEAR(body.angularVelocity.x, 0.0f, 1e-4f) << "10 is inside the band of 20.1";
  EXPECT_FLOAT_EQ(body.angularVelocity.y, -5.0f) << "no correction inside the limits";
  EXPECT_FLOAT_EQ(body.angularVelocity.z, -5.0f);
}

TEST_F(AccessoryFixture, PastItsMaximumAboutYOnlyCorrectionsBackArePassed) {
  struct Case {
    float spinY;       // body angular velocity about y
    float expectedY;   // after the step
  };
  for (const Case c : {Case{-5.0f, -5.0f}, Case{5.0f, 0.0f}}) {
    HardAccessoryBody body = Placed(UnitBody());
    // The body is turned 0.5 about y, past its limit of 0.2. A spin of -5 already brings it back
    // and is left alone; a spin of 5 would carry it further out and is stopped.
    body.orientation = Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f, 0.0f}, 0.5f);   // past 0.2
    body.angularVelocity = {0.0f, c.spinY, 0.0f, 0.0f};
    StepHardAccessory(&body, 1.0f);
    EXPECT_NEAR(body.angularVelocity.y, c.expectedY, 1e-4f) << "spin " << c.spinY;
  }
}

TEST_F(AccessoryFixture, AStepOfNoTimeChangesNothing) {
  HardAccessoryBody body = Placed(UnitBody());
  // The velocity would move the body in a step of any length, and comparing all its bytes covers
  // every field, not just the position.
  body.velocity = {1.0f, 0.0f, 0.0f, 0.0f};
  const HardAccessoryBody before = body;
  StepHardAccessory(&body, 0.0f);
  EXPECT_EQ(memcmp(&body, &before, sizeof body), 0);
}

TEST(HardAccessoryCheck, DescriptionsFromDataAreChecked) {
  struct Case {
    const char* name;
    std::function<void(HardAccessoryDescription&)> breakIt;
    AccessoryCheck expected;
  };
  const Case cases[] = {
      {"as written", [](HardAccessoryDescription&) {}, AccessoryCheck::kGood},
      {"bone -1", [](HardAccessoryDescription& d) { d.bone = -1; }, AccessoryCheck::kBadBone},
      {"bone 3 of 3", [](HardAccessoryDescription& d) { d.bone = 3; }, AccessoryCheck::kBadBone},
      {"mass 0", [](HardAccessoryDescription& d) { d.mass = 0.0f; }, AccessoryCheck::kNoMass},
      {"radius -1", [](HardAccessoryDescription& d) { d.radius = -1.0f; }, AccessoryCheck::kNoMass},
      {"damping of no number", [](HardAccessoryDescription& d) { d.linearDamping = NAN; }, AccessoryCheck::kBadNumber},
      {"an offset of no number", [](HardAccessoryDescription& d) { d.attachOffset[2] = INFINITY; }, AccessoryCheck::kBadNumber},
  };
  for (const Case& c : cases) {
    // A fresh description for each case keeps one case's change out of the next.
    HardAccessoryDescription d = UnitBody();
    c.breakIt(d);
    const auto begin = reinterpret_cast<uintptr_t>(&d);
    EXPECT_EQ(CheckHardAccessories(&d, 1, {begin, begin + sizeof d}, kAccessoryBones), c.expected) << c.name;
  }
  HardAccessoryDescription d = UnitBody();
  const auto begin = reinterpret_cast<uintptr_t>(&d);
  // The extent holds one description while the count says two, so the array runs past its end and
  // is refused, although the first entry is good.
  EXPECT_EQ(CheckHardAccessories(&d, 2, {begin, begin + sizeof d}, kAccessoryBones), AccessoryCheck::kOutside);
}

}  // namespace
