// Bit-exact dumps of a few fixed scenes, stored per platform: any change to what a step
// computes, however small, shows here as the first body, step and field that differ.
// A deliberate change regenerates them:
//   VALLORN_WRITE_GOLDEN=1 tests/engine/physics/engine_physics_golden_tests
// (or `ninja regenerate_physics_golden`), then review the diff of the dump files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/StaticItemFixture.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

constexpr int kSteps = 80;
/// Every this many steps the dump takes a line per body (and after the last step).
constexpr int kDumpEvery = 4;
constexpr float kHalfFrame = 0.5f;
constexpr zyn::CollisionFilter kCollidesWithAll{0xffff, 0, 0xffff, 0};

#if defined(__linux__) && defined(__x86_64__)
constexpr const char* kPlatform = "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
constexpr const char* kPlatform = "linux-aarch64";
#else
constexpr const char* kPlatform = nullptr;
#endif

std::string GoldenPath(const char* scene) {
  return std::string(VALLORN_PHYSICS_GOLDEN_DIR) + "/" + kPlatform + "/" + scene + ".dump";
}

void AppendBits(std::ostringstream& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char word[10];
  std::snprintf(word, sizeof word, " %08x", bits);
  out << word;
}

/// One line per body: step, body, then position, orientation, linear and angular velocity
/// as the bits of their floats.
void DumpBodies(std::ostringstream& out, int step, const std::vector<zyn::PhysicsBody*>& bodies) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    const zyn::PhysicsBody& b = *bodies[i];
    out << step << ' ' << i;
    for (float v : {b.position.x, b.position.y, b.position.z, b.orientation.x, b.orientation.y, b.orientation.z,
                    b.orientation.w, b.linearVelocity.x, b.linearVelocity.y, b.linearVelocity.z, b.angularVelocity.x,
                    b.angularVelocity.y, b.angularVelocity.z}) {
      AppendBits(out, v);
    }
    out << '\n';
  }
}

std::string RunScene(zyn::PhysicsWorld& world, const std::vector<zyn::PhysicsBody*>& bodies) {
  std::ostringstream out;
  for (int step = 1; step <= kSteps; ++step) {
    world.Step(kHalfFrame, step % 2 == 1);
    if (step % kDumpEvery == 0 || step == kSteps) DumpBodies(out, step, bodies);
  }
  return out.str();
}

/// Compares the scene's dump with the stored one, or stores it when asked to.
void CheckAgainstGolden(const char* scene, const std::string& dump) {
  if (kPlatform == nullptr) GTEST_SKIP() << "no stored dumps for this platform";
  const std::string path = GoldenPath(scene);
  const char* write = std::getenv("VALLORN_WRITE_GOLDEN");
  if (write != nullptr && write[0] == '1') {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(file.good()) << "cannot write " << path;
    file << dump;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file.good()) << "no stored dump " << path << " (VALLORN_WRITE_GOLDEN=1 makes one)";
  std::stringstream stored;
  stored << file.rdbuf();
  std::istringstream expected(stored.str()), actual(dump);
  std::string want, got;
  int line = 1;
  for (; std::getline(expected, want); ++line) {
    ASSERT_TRUE(std::getline(actual, got)) << scene << ": the run ended before line " << line;
    ASSERT_EQ(got, want) << scene << ": line " << line << " (step body, then px py pz qx qy qz qw vx vy vz wx wy wz)";
  }
  EXPECT_FALSE(std::getline(actual, got)) << scene << ": the run has more lines than the stored " << line - 1;
}

TEST(GoldenStepTest, TheSwingingChainKeepsItsBits) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  // Six links: as long as a chain of light links holds together at half-frame steps.
  const test::Chain chain = test::MakeChain(f.world, 6, V(0, 0, 0), test::kLinkSpacing);
  CheckAgainstGolden("chain", RunScene(f.world, chain.links));
}

TEST(GoldenStepTest, BodiesFallingOnTheStaticSceneAndEachOtherKeepTheirBits) {
  packer::StaticMeshSource mesh;
  mesh.vertices = {{-30, -30, 0}, {30, -30, 0}, {30, 30, 1}, {-30, 30, 1}};
  mesh.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
  test::StaticItemFixture floor(mesh);
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  ASSERT_TRUE(f.world.Collision().AddStaticItem(floor.item));
  std::vector<zyn::PhysicsBody*> bodies;
  for (int i = 0; i < 3; ++i) {
    const float x = 0.3f * static_cast<float>(i);
    bodies.push_back(test::MakeBox(f.world, 1.0f + static_cast<float>(i), V(2, 2, 2), V(x, 0.2f * x, 3.0f + 2.5f * i)));
  }
  // The ball starts low, so it meets the surface through its contacts rather than a sweep;
  // the boxes fall far enough to be swept back out of the slope.
  zyn::PhysicsBody* ball = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(6, 0, 1.8f));
  ball->shapes->SetSphere(1.0f, V(0, 0, 0));
  ball->SetLinearVelocity(V(-0.5f, 0.1f, 0));
  bodies.push_back(ball);
  for (zyn::PhysicsBody* body : bodies) body->shapes->collisionEntry->filter = kCollidesWithAll;
  CheckAgainstGolden("falling", RunScene(f.world, bodies));
}

TEST(GoldenStepTest, PendulumsOfSeveralJointKindsKeepTheirBits) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  const std::vector<std::function<void(zyn::PhysicsJoint*, zyn::PhysicsBody*, zyn::PhysicsBody*, const zyn::Vector3&)>>
      kinds = {
          [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b, const zyn::Vector3& at) {
            j->SetupHinge(p, b, at, V(0, 1, 0));
          },
          [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b, const zyn::Vector3& at) {
            j->SetupUniversal(p, b, at, V(1, 0, 0), V(0, 1, 0));
          },
          [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b, const zyn::Vector3& at) {
            j->SetupRope(p, b, at, zyn::phys::Add(b->position, V(0, 0, 1)), 12.0f);
          },
          [](zyn::PhysicsJoint* j, zyn::PhysicsBody* p, zyn::PhysicsBody* b, const zyn::Vector3& at) {
            j->SetAnchor(p, b, at);
          },
      };
  std::vector<zyn::PhysicsBody*> bobs;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const zyn::Vector3 at = V(20.0f * static_cast<float>(i), 0, 0);
    zyn::PhysicsBody* post = test::MakeFixed(f.world, at);
    zyn::PhysicsBody* bob = test::MakeBox(f.world, 1.0f, V(2, 2, 2), zyn::phys::Add(at, V(6, 1, -8)));
    kinds[i](f.world.AllocJoint(), post, bob, at);
    bob->SetAngularVelocity(V(0.05f, 0.02f, 0));
    bobs.push_back(bob);
  }
  CheckAgainstGolden("pendulums", RunScene(f.world, bobs));
}

}  // namespace
