// A spline-driven rigid-body object stepped with job workers: inside the step the drive takes
// the aim its object gave after the last step, and its splines advance after the step on the
// main thread, so any worker count gives the same bits as the inline run.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/physics/families/rigidbodies/RigidBodyObjectFixtures.h"

namespace {

void AppendBits(std::vector<uint32_t>& bits, const void* value, size_t bytes) {
  std::vector<uint32_t> words(bytes / 4);
  std::memcpy(words.data(), value, bytes);
  bits.insert(bits.end(), words.begin(), words.end());
}

std::vector<uint32_t> RunDrive(uint32_t workers) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
  test::RigidBodyFamilyBuilder data;
  data.Joint({.type = 10, .atomA = -1, .atomB = 0})
      .Joint({.type = 4, .atomA = 0, .atomB = 1, .anchor = {10, 0, 50, 0}})
      .Joint({.type = 4, .atomA = 1, .atomB = 2, .anchor = {30, 0, 50, 0}});
  data.Override(0).splineSpeed = 15.0f;
  test::RigidBodyScene scene(data, 3, {}, test::AtomBodies::kPlainBoxes);
  scene.splines.has[1] = true;  // a rotation spline too
  zyn::RigidBodyObject::CreateAllJoints(scene.Object());
  EXPECT_NE(scene.Joint(0), nullptr);
  EXPECT_NE(scene.Joint(2), nullptr);
  // Other islands for the workers to take.
  for (int i = 0; i < 4; ++i) {
    test::MakeChain(scene.multibody.World(), 12, test::V(static_cast<float>(i) * 40.0f, 200, 300), 10.0f);
  }
  std::vector<uint32_t> bits;
  for (int step = 0; step < 30; ++step) {
    scene.Step();
    const zyn::RigidBodyObjectState& state = scene.State();
    bits.push_back(state.splineMode | state.splineState << 8);
    AppendBits(bits, scene.splines.position, sizeof(scene.splines.position));
  }
  EXPECT_GT(scene.splines.position[0], 0.0f);  // the drive ran every step
  for (const zyn::PhysicsBody* body = scene.multibody.World().ActiveBodies(); body != nullptr; body = body->next) {
    AppendBits(bits, &body->position, sizeof(float) * 3);
    AppendBits(bits, &body->linearVelocity, sizeof(float) * 3);
    AppendBits(bits, &body->angularVelocity, sizeof(float) * 3);
  }
  return bits;
}

TEST(RigidBodySplineThreads, ADrivenObjectGivesTheSameBitsWithAndWithoutWorkers) {
  const std::vector<uint32_t> inline0 = RunDrive(0);
  ASSERT_FALSE(inline0.empty());
  EXPECT_EQ(RunDrive(1), inline0);
  EXPECT_EQ(RunDrive(4), inline0);
}

}  // namespace
