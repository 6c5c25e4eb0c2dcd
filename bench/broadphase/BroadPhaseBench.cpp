// The same scene for both: 1000 boxes of 0.5 to 2 units bouncing inside a 60-unit cube at
// fixed random velocities, 600 steps. Each step reports every box's new bounds, updates the
// broad phase and collects the overlapping pairs. The engine fattens moved boxes by 0.2 x
// their size (its rule); Bullet's dynamic tree uses its own fixed margin.

#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <random>
#include <vector>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/geometry/VectorOps.h"

namespace {

constexpr int kBoxes = 1000;
constexpr int kSteps = 600;
constexpr float kHalfWorld = 30.0f;

// Velocity is in units per step, and half holds half the edge lengths, so 0.25 to 1.0 there gives
// edges of 0.5 to 2.
struct Mover {
  zyn::Vector3 centre;
  zyn::Vector3 half;
  zyn::Vector3 velocity;
};

// The fixed seed gives both benchmarks, and every iteration in them, the same boxes and paths.
std::vector<Mover> MakeMovers() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(-kHalfWorld, kHalfWorld), half(0.25f, 1.0f), speed(-0.15f, 0.15f);
  std::vector<Mover> movers(kBoxes);
  for (Mover& m : movers) {
    m.centre = zyn::vec::Make(place(rng), place(rng), place(rng));
    m.half = zyn::vec::Make(half(rng), half(rng), half(rng));
    m.velocity = zyn::vec::Make(speed(rng), speed(rng), speed(rng));
  }
  return movers;
}

// Only the centre is tested, so a box can stick out by half its size. The centre may pass the
// limit for a step before it turns: 29.9 at 0.15 per step goes to 30.05, the velocity flips, and
// the next step brings it back to 29.9.
void Advance(Mover* m) {
  m->centre = zyn::vec::Add(m->centre, m->velocity);
  // Reaching x, y and z by index relies on them lying one after another in Vector3.
  float* c = &m->centre.x;
  float* v = &m->velocity.x;
  for (int axis = 0; axis < 3; ++axis) {
    if (c[axis] > kHalfWorld || c[axis] < -kHalfWorld) v[axis] = -v[axis];
  }
}

zyn::Aabb BoundsOf(const Mover& m) { return {zyn::vec::Sub(m.centre, m.half), zyn::vec::Add(m.centre, m.half)}; }

void BM_EngineBroadPhase(benchmark::State& state) {
  int64_t pairs = 0;
  for (auto _ : state) {
    // Set-up and teardown sit inside the timed loop here and in the Bullet run, so both times
    // include them beside the 600 steps.
    std::vector<Mover> movers = MakeMovers();
    zyn::BroadPhase broadPhase({kBoxes, 0, 0});
    std::vector<zyn::CollisionGeomEntry> entries(kBoxes);
    for (int i = 0; i < kBoxes; ++i) {
      entries[i] = {};
      entries[i].flags = zyn::CollisionGeomEntry::kNewFlags;
      broadPhase.AddEntry(entries[i], BoundsOf(movers[i]), 0);
    }
    pairs = 0;
    for (int step = 0; step < kSteps; ++step) {
      for (int i = 0; i < kBoxes; ++i) {
        Advance(&movers[i]);
        broadPhase.UpdateEntry(entries[i].handle, BoundsOf(movers[i]));
      }
      broadPhase.Update();
      for (const zyn::CollisionGeomEntry& entry : entries) {
        for (const zyn::BroadPhasePartner* p = entry.handle->partners; p != nullptr; p = p->next) ++pairs;
      }
    }
    benchmark::DoNotOptimize(pairs);
  }
  // A pair is met in the partner lists of both its boxes, hence the division by 2: a sum of 12000
  // over 600 steps is 10 pairs per step.
  state.counters["pairs/step"] = static_cast<double>(pairs) / 2.0 / kSteps;
}

void BM_BulletDbvtBroadPhase(benchmark::State& state) {
  int64_t pairs = 0;
  for (auto _ : state) {
    std::vector<Mover> movers = MakeMovers();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadPhase;
    std::vector<btBroadphaseProxy*> proxies(kBoxes);
    auto toBullet = [](const zyn::Vector3& v) { return btVector3(v.x, v.y, v.z); };
    for (int i = 0; i < kBoxes; ++i) {
      const zyn::Aabb box = BoundsOf(movers[i]);
      // Group 1 and mask 1 throughout let every box pair with every other. The proxy is given a
      // pointer into movers, so that vector must not be resized afterwards.
      proxies[i] = broadPhase.createProxy(toBullet(box.minimum), toBullet(box.maximum), 0, &movers[i], 1, 1,
                                          &dispatcher);
    }
    pairs = 0;
    for (int step = 0; step < kSteps; ++step) {
      for (int i = 0; i < kBoxes; ++i) {
        Advance(&movers[i]);
        const zyn::Aabb box = BoundsOf(movers[i]);
        broadPhase.setAabb(proxies[i], toBullet(box.minimum), toBullet(box.maximum), &dispatcher);
      }
      broadPhase.calculateOverlappingPairs(&dispatcher);
      // The cache holds a pair once and keeps it between steps, so its size is added as it stands
      // and not halved later.
      pairs += broadPhase.getOverlappingPairCache()->getNumOverlappingPairs();
    }
    for (btBroadphaseProxy* proxy : proxies) broadPhase.destroyProxy(proxy, &dispatcher);
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs/step"] = static_cast<double>(pairs) / kSteps;
}

BENCHMARK(BM_EngineBroadPhase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletDbvtBroadPhase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
