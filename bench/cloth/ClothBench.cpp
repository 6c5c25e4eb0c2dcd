// One substep of a hanging 12 x 12 sheet (top row pinned, 264 structural edges with edge
// limits, 4 velocity and 2 position iterations, no colliders), after 60 warm-up substeps so the
// limits are busy:
//   ClothSubstep        - ClothPiece::Substep
//   BulletSoftBodyPatch - the baseline: btSoftBodyHelpers::CreatePatch over the same grid
//                         (144 nodes, 264 links, top row fixed), 6 position iterations (the
//                         cloth's velocity plus position sweeps), predictMotion,
//                         solveConstraints, integrateMotion
// Counters: ns per particle per iteration (time / (144 x 6)).

#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <cstring>
#include <vector>

#include "game/physics/cloth/ClothPiece.h"

namespace {

// Hangs one sheet in two solvers and times a single step of each. Sheet builds the grid for
// ClothPiece, while the Bullet benchmark builds its own patch with the same node numbering, row by
// row from the pinned top. Both run their warm-up steps before the timed loop and then divide the
// time by the same particle and sweep count, so the two figures can be set side by side.
constexpr int kSide = 12;
constexpr int kParticles = kSide * kSide;
constexpr float kSpacing = 10.0f;
constexpr uint32_t kVelocityIterations = 4;
constexpr uint32_t kPositionIterations = 2;
constexpr int kSweeps = kVelocityIterations + kPositionIterations;
constexpr float kSubstep = 0.5f;
constexpr int kWarmUp = 60;

// Owns the arrays that piece points into with raw pointers. The vectors must not grow once those
// pointers are taken, and a copied Sheet would still point at the source's arrays.
struct Sheet {
  Sheet() {
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) {
        const auto i = static_cast<uint16_t>(r * kSide + c);
        // Each node links only to its right and lower neighbours, so no edge appears twice: 12 x
        // 11 across plus 12 x 11 down is 264. Node 0 gets 1 and 12, node 143 gets none.
        if (c + 1 < kSide) defs.push_back({kSpacing, i, static_cast<uint16_t>(i + 1)});
        if (r + 1 < kSide) defs.push_back({kSpacing, i, static_cast<uint16_t>(i + kSide)});
      }
    }
    particles.resize(kParticles);
    edges.resize(defs.size());
    order.resize(kParticles);
    // Fields not assigned below stay zero, so the clearing has to come before the assignments.
    std::memset(static_cast<void*>(&piece), 0, sizeof piece);
    for (int i = 0; i < kParticles; ++i) {
      zyn::ClothParticle& p = particles[i];
      std::memset(static_cast<void*>(&p), 0, sizeof p);
      p.position = zyn::Vector3{(i % kSide) * kSpacing, 0.0f, -(i / kSide) * kSpacing, 1.0f};
      // An inverse mass of zero pins the particle; indices 0 to 11 are the top row.
      p.inverseMass = i < kSide ? 0.0f : 1.0f;
      p.edgeShare = 0.25f;
      p.normal = zyn::Vector3{0.0f, 1.0f, 0.0f, 0.0f};
      order[i] = static_cast<uint16_t>(i);
    }
    piece.edgeDefs = defs.data();
    piece.particles = particles.data();
    piece.edges = edges.data();
    piece.levelOrder = order.data();
    piece.particleCount = kParticles;
    piece.edgeCount = static_cast<uint32_t>(defs.size());
    piece.gravity = -0.351f;
    piece.softness = 0.1f;
    piece.damping = 0.02f;
    piece.velocityIterations = kVelocityIterations;
    piece.positionIterations = kPositionIterations;
    piece.substepMultiplier = piece.substepCount = 1;
    piece.stretchPinned = 0.05f;
    piece.stretchFree = 0.1f;
    piece.compression = 0.5f;
    piece.massScale = 1.0f;
    piece.timeScale = 1.0f;
    piece.wind = zyn::Vector3{0.0f, 0.3f, 0.0f, 0.0f};
    // Runs after the pointers and counts are set, because the cleared piece has no edges to work
    // on.
    piece.ResetEdges();
    particles[kParticles - 1].velocity = zyn::Vector3{2.0f, 3.0f, 0.0f, 0.0f};
  }
  std::vector<zyn::ClothEdgeDef> defs;
  std::vector<zyn::ClothParticle> particles;
  std::vector<zyn::ClothEdge> edges;
  std::vector<uint16_t> order;
  zyn::ClothPiece piece;
};

void ClothSubstep(benchmark::State& state) {
  Sheet sheet;
  for (int i = 0; i < kWarmUp; ++i) sheet.piece.Substep(kSubstep);
  for (auto _ : state) {
    sheet.piece.Substep(kSubstep);
    benchmark::DoNotOptimize(sheet.particles.data());
  }
  // Rate plus invert gives time divided by (iterations x 864). The stored value is in seconds, and
  // the console's n suffix makes it nanoseconds.
  state.counters["ns_per_particle_iteration"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kParticles * kSweeps,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ClothSubstep);

void BulletSoftBodyPatch(benchmark::State& state) {
  // The body keeps a pointer to info, so info has to outlive it.
  btSoftBodyWorldInfo info;
  info.m_gravity = btVector3(0, 0, -0.351f * 30 * 30);
  info.m_sparsesdf.Initialize();
  const btScalar width = (kSide - 1) * kSpacing;
  btSoftBody* body = btSoftBodyHelpers::CreatePatch(info, btVector3(0, 0, 0), btVector3(width, 0, 0),
                                                   btVector3(0, 0, -width), btVector3(width, 0, -width), kSide, kSide,
                                                   0, false);
  // CreatePatch was told to fix no corners; zero mass on nodes 0 to 11 pins the whole row instead.
  for (int c = 0; c < kSide; ++c) body->setMass(c, 0);
  body->m_cfg.piterations = kSweeps;
  body->m_cfg.kDP = 0.02f;
  body->m_nodes[kParticles - 1].m_v = btVector3(60, 90, 0);
  // Bullet runs in seconds, at 30 cloth time units each: 0.5 becomes 1/60 s, the velocity (2, 3)
  // becomes (60, 90), and gravity is scaled by 30 twice.
  const btScalar dt = kSubstep / 30.0f;
  const auto step = [&] {
    body->predictMotion(dt);
    body->solveConstraints();
    body->integrateMotion();
  };
  for (int i = 0; i < kWarmUp; ++i) step();
  for (auto _ : state) {
    step();
    benchmark::DoNotOptimize(&body->m_nodes[0]);
  }
  state.counters["ns_per_particle_iteration"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kParticles * kSweeps,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["links"] = static_cast<double>(body->m_links.size());
  delete body;
}
BENCHMARK(BulletSoftBodyPatch);

}  // namespace

BENCHMARK_MAIN();
