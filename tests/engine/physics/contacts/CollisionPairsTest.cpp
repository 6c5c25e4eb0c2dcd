// Candidate pairs: 16 inline, the rest in jobs of 16; the same contacts with no worker, one
// worker or several; a spent pool drops and counts.
#include "engine/physics/contacts/CollisionPairs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

constexpr zyn::ContactParams kPairParams{3.0f, 0.0f};

/// count pairs of overlapping spheres on bodies, each pair apart from the others.
struct SpherePairs {
  explicit SpherePairs(uint32_t count) : f(zyn::PhysicsWorldSettings{256, 256, 0, 64, 256, 4}) {
    for (uint32_t i = 0; i < count; ++i) {
      const float x = static_cast<float>(i) * 10.0f;
      // Varied overlaps and spins so every pair's contacts differ.
      shapes.push_back(Sphere(V(x, 0, 0), V(0, 0, 0.1f * static_cast<float>(i))));
      shapes.push_back(Sphere(V(x + 1.0f + 0.001f * static_cast<float>(i), 0.2f, 0), V(0.5f, 0, 0)));
    }
  }
  zyn::PhysicsShape* Sphere(const zyn::Vector3& at, const zyn::Vector3& spin) {
    zyn::PhysicsBody* body = f.world.AllocBody();
    zyn::MassProperties mp;
    mp.SetBox(1.0f, V(1, 1, 1));
    body->SetMassProperties(mp);
    body->SetPosition(at);
    body->SetAngularVelocity(spin);
    zyn::PhysicsShape* shape = f.world.AllocShape();
    shape->SetSphere(0.6f, V(0, 0, 0));
    body->AttachShape(shape);
    return shape;
  }
  test::WorldFixture f;
  std::vector<zyn::PhysicsShape*> shapes;
};

std::vector<uint32_t> ContactBits(uint32_t workers, uint32_t pairCount, uint32_t* jobs, uint32_t shapeCapacity = 256) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
  SpherePairs scene(pairCount);
  zyn::CollisionPairs pairs(shapeCapacity);
  pairs.Begin(kPairParams);
  for (uint32_t i = 0; i < pairCount; ++i) pairs.Add(scene.shapes[2 * i], scene.shapes[2 * i + 1]);
  pairs.Submit();
  pairs.WaitAll();
  *jobs = pairs.JobCount();
  std::vector<uint32_t> bits;
  for (uint32_t i = 0; i < pairs.Count(); ++i) {
    const zyn::CollisionPair& pair = pairs.At(i);
    EXPECT_EQ(pair.count, 1) << i;
    const zyn::ContactPoint& p = pair.contacts[0];
    const zyn::Vector3* fields[] = {&p.position, &p.normal, &p.relativeVelocity};
    for (const zyn::Vector3* v : fields) {
      uint32_t word[3];
      std::memcpy(word, v, sizeof(word));
      bits.insert(bits.end(), word, word + 3);
    }
    uint32_t bound;
    std::memcpy(&bound, &p.frictionBound, sizeof(bound));
    bits.push_back(bound);
  }
  return bits;
}

TEST(CollisionPairsTest, SeventeenPairsAreSixteenInlineAndOneJob) {
  uint32_t jobs = 0;
  const std::vector<uint32_t> bits = ContactBits(0, 17, &jobs);
  EXPECT_EQ(jobs, 1u);
  EXPECT_EQ(bits.size(), 17u * 10u);
  ContactBits(0, 16, &jobs);
  EXPECT_EQ(jobs, 0u);
  ContactBits(0, 48, &jobs);
  EXPECT_EQ(jobs, 2u);
}

TEST(CollisionPairsTest, WorkerCountsGiveIdenticalContacts) {
  uint32_t jobs = 0;
  const std::vector<uint32_t> none = ContactBits(0, 100, &jobs);
  EXPECT_EQ(jobs, 6u);  // 16 inline, 84 in five full batches and one of four
  EXPECT_EQ(ContactBits(1, 100, &jobs), none);
  EXPECT_EQ(ContactBits(3, 100, &jobs), none);
}

TEST(CollisionPairsTest, APoolBeyondItsFirstBlockKeepsEveryPair) {
  // The smallest pool (one batch a block) takes 100 pairs in seven blocks, with the same
  // contacts as a roomy one, on the adding thread and on workers alike.
  uint32_t jobs = 0;
  const std::vector<uint32_t> roomy = ContactBits(0, 100, &jobs);
  for (const uint32_t workers : {0u, 3u}) {
    EXPECT_EQ(ContactBits(workers, 100, &jobs, 2), roomy) << workers << " workers";
    EXPECT_EQ(jobs, 6u);
  }
  SpherePairs scene(1);
  zyn::CollisionPairs pairs(2);
  ASSERT_EQ(pairs.Capacity(), zyn::kPairsPerBatch);
  pairs.Begin(kPairParams);
  for (uint32_t i = 0; i < 100; ++i) pairs.Add(scene.shapes[0], scene.shapes[1]);
  pairs.Submit();
  pairs.WaitAll();
  EXPECT_EQ(pairs.Count(), 100u);
  EXPECT_EQ(pairs.Capacity(), 7 * zyn::kPairsPerBatch);
  // A new step starts empty and keeps the blocks.
  pairs.Begin(kPairParams);
  EXPECT_EQ(pairs.Count(), 0u);
  EXPECT_EQ(pairs.Capacity(), 7 * zyn::kPairsPerBatch);
}

}  // namespace
