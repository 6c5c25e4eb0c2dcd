/*
 * Holds cloth stepped by jobs to the same bits as cloth stepped without workers, first for single
 * pieces and then for whole components. Each run returns its final state by value and memcmp
 * compares two runs, so even a last-bit difference in a float or the sign of a zero fails. The
 * scratch memory a job asks for is checked separately, against the size of the piece and the limit
 * for job stacks.
 */
#include "game/physics/cloth/ClothJob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/game/physics/cloth/ClothComponentFixture.h"
#include "tests/game/physics/cloth/ClothTestSupport.h"

namespace {

constexpr uint32_t kPieces = 6;
constexpr int kFrames = 20;

packer::ClothModelSource Sheets() {
  packer::ClothModelSource model;
  // Widths 3 to 8 give 12 to 32 particles, so the jobs differ in length and may finish in another
  // order than they were submitted.
  for (uint16_t i = 0; i < kPieces; ++i) model.pieces.push_back(packer::ClothGridPiece(3 + i, 4, 8.0f, 1));
  return model;
}

packer::ClothParamsSource Windy(uint32_t mode) {
  packer::ClothParamsSource params;
  params.orientationMode = mode;
  params.velocityIterations = 6;
  params.positionIterations = 3;
  params.substepMultiplier = 2;
  return params;
}

// Every piece stepped kFrames times, each frame's pieces as jobs on one chain.
std::vector<std::vector<uint8_t>> RunSheets(const test::PlacedClothModel& model, bool viaChain) {
  std::vector<std::unique_ptr<test::SteppablePiece>> pieces;
  for (uint32_t i = 0; i < kPieces; ++i) {
    // i % 3 runs through orientation modes 0, 1 and 2, with two pieces for each. The unique_ptr
    // keeps a piece at a fixed address while the vector grows.
    pieces.push_back(std::make_unique<test::SteppablePiece>(model.Piece(i), Windy(i % 3)));
    pieces.back()->SetColliders(1);
    zyn::ClothCollider& sphere = pieces.back()->piece.colliders[0];
    sphere.type = zyn::kClothSphere;
    sphere.a = {8, 4, -20, 0};
    sphere.radius = 6.0f;
    pieces.back()->piece.wind = {0, 0.5f * i, 0, 0};
    pieces.back()->piece.stepTime = 1.0f;
    pieces.back()->piece.particles[5].velocity = {1, 2, 0, 0};
  }
  zyn::JobChain chain;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (auto& p : pieces) {
      if (viaChain) {
        // The job is handed pointers, so the piece, its definition and its cache must stay alive
        // and in place until WaitAll returns.
        zyn::SubmitClothPieceJob(&chain, &p->piece, &p->def, p->cache.get());
      } else {
        std::vector<uint8_t> scratch(zyn::ClothJobScratchSize(p->piece) + 16);
        // Moves up to the next multiple of 16: an address with remainder 8 is shifted by 16 - 8 =
        // 8, and the outer modulo turns the 16 of an already aligned address into 0. The 16 extra
        // bytes above leave room for the shift.
        void* aligned = scratch.data() + (16 - reinterpret_cast<uintptr_t>(scratch.data()) % 16) % 16;
        zyn::RunClothPieceJob(&p->piece, p->def, p->cache.get(), aligned);
      }
    }
    // A piece's next step starts from the result of this one, so a frame must not begin before the
    // jobs of the last are done. In the inline run nothing was submitted and there is nothing to
    // wait for.
    chain.WaitAll();
  }
  std::vector<std::vector<uint8_t>> results;
  for (auto& p : pieces) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(p->piece.particles);
    std::vector<uint8_t> state(bytes, bytes + p->piece.particleCount * sizeof(zyn::ClothParticle));
    const auto* edges = reinterpret_cast<const uint8_t*>(p->piece.edges);
    // The edges follow the particles in the snapshot, so a difference in what a step leaves in
    // them is caught too.
    state.insert(state.end(), edges, edges + p->piece.edgeCount * sizeof(zyn::ClothEdge));
    results.push_back(state);
  }
  return results;
}

class ClothJobTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ClothJobTest, PiecesStepBitForBitAlikeOnAnyNumberOfWorkers) {
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(GetParam()), GetParam() == 0 ? "0" : nullptr);
  test::PlacedClothModel model{Sheets()};
  const auto inlineRun = RunSheets(model, false);
  const auto jobRun = RunSheets(model, true);
  ASSERT_EQ(inlineRun.size(), jobRun.size());
  for (size_t i = 0; i < inlineRun.size(); ++i) {
    EXPECT_EQ(inlineRun[i].size(), jobRun[i].size());
    EXPECT_EQ(memcmp(inlineRun[i].data(), jobRun[i].data(), inlineRun[i].size()), 0) << "piece " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Workers, ClothJobTest, ::testing::Values(0u, 1u, 3u));

TEST(ClothJobScratchTest, GrowsWithThePieceAndFitsTheLargestAccepted) {
  zyn::ClothPiece small{};
  small.particleCount = 4;
  small.edgeCount = 3;
  zyn::ClothPiece large{};
  large.particleCount = zyn::kMaxClothParticles;
  large.edgeCount = zyn::kMaxClothEdges;
  large.colliderCount = zyn::kMaxClothColliders;
  EXPECT_LT(zyn::ClothJobScratchSize(small), zyn::ClothJobScratchSize(large));
  EXPECT_LE(zyn::ClothJobScratchSize(large), zyn::kMaxJobStackScratch);
  // Whatever else a job needs, its scratch must have room for the particles and edges of the
  // piece.
  EXPECT_GE(zyn::ClothJobScratchSize(small), 4 * sizeof(zyn::ClothParticle) + 3 * sizeof(zyn::ClothEdge));
}

// Whole components on the cloth job chain: the frame's pieces run as jobs while the main thread
// goes on, and the result matches the run without workers bit for bit.
std::vector<zyn::ClothParticle> RunComponentFrames(uint32_t workers) {
  // Declared before world and so destroyed after it: the world's destructor still waits for cloth
  // jobs and shuts their chain down.
  jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers), workers == 0 ? "0" : nullptr);
  // Uses the fixture as a plain object outside TEST_F. TestBody is pure virtual in
  // ::testing::Test, so it needs a body before the type can be created.
  struct World : clothtest::ClothComponentTest {
    void TestBody() override {}
  } world;
  zyn::ClothComponent& cloth = world.Create();
  world.parts.wind = zyn::Vector3{0.0f, 0.4f, 0.0f, 0.0f};
  for (int frame = 0; frame < 30; ++frame) {
    // The old sheet fades over 30 frame units and only 20 frames are left from here, so both
    // pieces are still active at the end and the fade is part of the comparison.
    if (frame == 10) cloth.SetConfiguration(1);
    world.Frame(0.0f);
  }
  std::vector<zyn::ClothParticle> particles;
  for (uint32_t p = 0; p < cloth.PieceCount(); ++p) {
    const zyn::ClothPiece& piece = cloth.Piece(p).piece;
    // Copied out by value, because the pieces are gone once world is destroyed on return.
    particles.insert(particles.end(), piece.particles, piece.particles + piece.particleCount);
  }
  return particles;
}

TEST(ClothComponentJobsTest, ComponentsStepAlikeWithAndWithoutWorkers) {
  const auto alone = RunComponentFrames(0);
  const auto threaded = RunComponentFrames(3);
  ASSERT_EQ(alone.size(), threaded.size());
  EXPECT_EQ(memcmp(alone.data(), threaded.data(), alone.size() * sizeof(zyn::ClothParticle)), 0);
}

}  // namespace
