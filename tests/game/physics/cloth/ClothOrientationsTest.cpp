#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "game/physics/cloth/ClothPiece.h"
#include "tests/game/physics/cloth/ClothTestSupport.h"

namespace {

using test::SteppablePiece;

// Rotates every particle's position by a quarter turn about z (x -> y).
void QuarterTurn(zyn::ClothPiece& piece) {
  for (uint32_t i = 0; i < piece.particleCount; ++i) {
    zyn::Vector3& p = piece.particles[i].position;
    p = zyn::Vector3{-p.y, p.x, p.z, p.w};
  }
}

void ExpectRows(const zyn::ClothParticle& particle, const zyn::Vector3 (&rows)[3], const char* what) {
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(particle.rows[r].x, rows[r].x, 2e-3f) << what << " row " << r;
    EXPECT_NEAR(particle.rows[r].y, rows[r].y, 2e-3f) << what << " row " << r;
    EXPECT_NEAR(particle.rows[r].z, rows[r].z, 2e-3f) << what << " row " << r;
  }
}

// Row-vector convention: the quarter turn about z maps x to y, so its rows are x -> y, y -> -x.
constexpr zyn::Vector3 kQuarterTurnRows[3] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}};
constexpr zyn::Vector3 kIdentityRows[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

packer::ClothParamsSource Mode(uint32_t mode) {
  packer::ClothParamsSource params;
  params.orientationMode = mode;
  return params;
}

void ExpectRowsOf(const zyn::ClothParticle& particle, const zyn::Quaternion& q, const char* what) {
  zyn::Matrix m;
  zyn::QuaternionToMatrix(&m, q);
  const zyn::Vector3 rows[3] = {{m.m[0][0], m.m[0][1], m.m[0][2], 0},
                                {m.m[1][0], m.m[1][1], m.m[1][2], 0},
                                {m.m[2][0], m.m[2][1], m.m[2][2], 0}};
  ExpectRows(particle, rows, what);
}

TEST(ClothOrientationsTest, TheFitMapsTheRestStarOntoTheCurrentOne) {
  test::PlacedClothModel model{packer::ClothModelSource{{packer::ClothGridPiece(3, 3, 10.0f, 1)}}};
  SteppablePiece s(model.Piece(0), Mode(1));
  s.piece.UpdateOrientations(s.def, s.cache.get());
  for (uint32_t i = 3; i < 9; ++i) ExpectRows(s.piece.particles[i], kIdentityRows, "at rest");
  QuarterTurn(s.piece);
  s.piece.UpdateOrientations(s.def, s.cache.get());
  // Particle 4's star: edges up, left, right, down; their consecutive cross products are -y, 0,
  // +y, 0. So M = 2 x the turn, and its quaternion by the trace method (which assumes a unit
  // scale) turns less than the sheet did.
  zyn::Matrix m{};
  m.m[0][1] = 2.0f;
  m.m[1][0] = -2.0f;
  m.m[2][2] = 2.0f;
  m.m[3][3] = 1.0f;
  zyn::Quaternion fit;
  fit.FromMatrix(m);
  ExpectRowsOf(s.piece.particles[4], fit, "inner particle");
  EXPECT_GT(s.piece.particles[4].rows[0].y, 0.0f) << "turned the way the sheet turned";
  ExpectRows(s.piece.particles[0], kIdentityRows, "pinned particles keep their rows");
}

TEST(ClothOrientationsTest, TheEdgeAverageLeansTowardsTheIdentityItStartsFrom) {
  test::PlacedClothModel model{packer::ClothModelSource{{packer::ClothGridPiece(3, 3, 10.0f, 1)}}};
  SteppablePiece s(model.Piece(0), Mode(0));
  QuarterTurn(s.piece);
  s.piece.UpdateOrientations(s.def, s.cache.get());
  // Each accumulator is (0, 0, 0, 1) plus each edge's arc: the turn for horizontal edges, the
  // identity for vertical ones (a turn about z leaves them alone). Particle 4 has two of each,
  // particle 8 (a corner) one of each.
  const zyn::Quaternion turn = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, 1.5707964f);
  for (const auto& [particle, edges] : {std::pair{4u, 2.0f}, std::pair{8u, 1.0f}}) {
    zyn::Quaternion sum{turn.x * edges, turn.y * edges, turn.z * edges, 1.0f + edges + turn.w * edges};
    const float length = std::sqrt(sum.z * sum.z + sum.w * sum.w);
    sum = zyn::Quaternion{0, 0, sum.z / length, sum.w / length};
    ExpectRowsOf(s.piece.particles[particle], sum, "edge average");
  }
}

class ClothReferenceModes : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ClothReferenceModes, AShapeTurnedAsFarAsTheReferenceTakesTheReference) {
  test::PlacedClothModel model{packer::ClothModelSource{{packer::ClothGridPiece(3, 3, 10.0f, 1)}}};
  SteppablePiece s(model.Piece(0), Mode(GetParam()));
  s.piece.reference = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, 1.5707964f);
  QuarterTurn(s.piece);
  s.piece.UpdateOrientations(s.def, s.cache.get());
  for (uint32_t i = 3; i < 9; ++i) ExpectRows(s.piece.particles[i], kQuarterTurnRows, "reference only");
}

INSTANTIATE_TEST_SUITE_P(EdgeAverageAndFit, ClothReferenceModes, ::testing::Values(0u, 1u));

TEST(ClothOrientationsTest, TheChainTurnsTheParentTowardsItsChildAndTheLastLevelCopiesIt) {
  packer::ClothPieceSource chain;
  chain.levelCount = 3;
  chain.particles.resize(3);
  chain.particles[0].pinned = 1;
  for (uint16_t i = 1; i < 3; ++i) {
    chain.particles[i].level = i;
    chain.particles[i].bone = i;
    chain.particles[i].rest[2] = -10.0f * i;
  }
  chain.edges = {{10.0f, 0, 1}, {10.0f, 1, 2}};
  test::PlacedClothModel model{packer::ClothModelSource{{chain}}};
  packer::ClothParamsSource params;
  params.orientationMode = 2;
  SteppablePiece s(model.Piece(0), params);
  EXPECT_EQ(s.piece.parents[0], -1);
  EXPECT_EQ(s.piece.parents[1], 0);
  EXPECT_EQ(s.piece.parents[2], 1);
  s.piece.particles[2].position = {10, 0, -10, 0};  // bent: the second link points along x
  s.piece.particles[0].rows[0] = {0, 1, 0, 0};      // the pinned root turned a quarter about z
  s.piece.particles[0].rows[1] = {-1, 0, 0, 0};
  s.piece.UpdateOrientations(s.def, s.cache.get());
  // Particle 1 first takes the root's rows (its parent is pinned); then, as particle 2's parent,
  // the arc from down (0, 0, -1) to x, after its grandparent's quarter turn.
  zyn::Quaternion root = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, 1.5707964f);
  zyn::Quaternion arc;
  arc.FromTwoVectors({0, 0, -1, 0}, {1, 0, 0, 0});
  zyn::Quaternion expected;
  zyn::QuaternionMultiply(&expected, arc, root);
  zyn::Matrix m;
  zyn::QuaternionToMatrix(&m, expected);
  const zyn::Vector3 rows[3] = {{m.m[0][0], m.m[0][1], m.m[0][2], 0},
                                {m.m[1][0], m.m[1][1], m.m[1][2], 0},
                                {m.m[2][0], m.m[2][1], m.m[2][2], 0}};
  ExpectRows(s.piece.particles[1], rows, "parent");
  ExpectRows(s.piece.particles[2], rows, "last level");
  EXPECT_EQ(s.piece.particles[2].position.x, 10.0f) << "positions stay";
}

TEST(ClothOrientationsTest, ABlendKeepsTheCurrentOrientationAtWeightZeroAndAnInactivePieceIsLeft) {
  test::PlacedClothModel model{packer::ClothModelSource{{packer::ClothGridPiece(3, 3, 10.0f, 1)}}};
  SteppablePiece s(model.Piece(0), Mode(0));
  QuarterTurn(s.piece);
  s.piece.UpdateOrientations(s.def, s.cache.get());
  const zyn::Vector3 unblended[3] = {s.piece.particles[4].rows[0], s.piece.particles[4].rows[1],
                                     s.piece.particles[4].rows[2]};
  const auto restore = [&s] {
    for (int r = 0; r < 3; ++r) s.piece.particles[4].rows[r] = kIdentityRows[r];
  };
  restore();
  s.piece.blend = 1;
  s.piece.blendWeight = 0.0f;
  s.piece.UpdateOrientations(s.def, s.cache.get());
  ExpectRows(s.piece.particles[4], kIdentityRows, "weight 0");
  s.piece.blendWeight = 1.0f;
  s.piece.UpdateOrientations(s.def, s.cache.get());
  ExpectRows(s.piece.particles[4], unblended, "weight 1");
  restore();
  s.piece.blend = 0;
  s.piece.flags &= ~zyn::kClothPieceActive;
  s.piece.UpdateOrientations(s.def, s.cache.get());
  ExpectRows(s.piece.particles[4], kIdentityRows, "inactive");
}

}  // namespace
