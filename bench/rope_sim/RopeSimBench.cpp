// One frame of 100 hanging ropes of 25 particles (24 segments of 10, top particle driven),
// 5 solver sweeps, half a 30 Hz frame per step:
//   RopeSim         - Step then ProjectLengths on every rope
//   RigidChainWorld - the baseline: the engine's rigid-body world (no job workers) stepping the
//                     same 100 chains as 24 ball-jointed boxes under fixed tops
// Both scenes run 60 steps before timing and swing from a start 30 degrees off vertical, so
// the rows stay busy.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/jobs/JobSystem.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RopeSim.h"

namespace {

constexpr int kRopes = 100;
constexpr int kSegments = 24;
constexpr float kSpacing = 10.0f;
constexpr float kGap = 40.0f;
constexpr float kTop = 300.0f;
constexpr float kGravityPerFrame = 0.9492f;
constexpr float kStepFrames = 0.5f;
constexpr int kIterations = 5;
constexpr int kWarmUpSteps = 60;
constexpr float kSwingSine = 0.5f;  // 30 degrees
constexpr float kSwingCosine = 0.8660254f;

zyn::Vector3 V(float x, float y, float z) { return zyn::Vector3{x, y, z, 0.0f}; }

zyn::Vector3 Top(int r) {
  return V(static_cast<float>(r % 10) * kGap, static_cast<float>(r / 10) * kGap, kTop);
}

/// Point i of rope r along its swung start (0 is the top).
zyn::Vector3 Along(int r, int i) {
  const zyn::Vector3 top = Top(r);
  const float d = kSpacing * static_cast<float>(i);
  return V(top.x + d * kSwingSine, top.y, top.z - d * kSwingCosine);
}

zyn::RopeSimSettings Settings() {
  zyn::RopeSimSettings s{};
  s.massPerLength = 0.1f;
  s.damping = 0.01f;
  s.errorReduction = 0.2f;
  s.friction = 0.5f;
  s.gravity = kGravityPerFrame;
  s.segmentRatio = 1.0f;
  s.segmentLength = kSpacing;
  s.iterations = kIterations;
  s.massFalloff = 1.0f;
  return s;
}

void BM_RopeSim(benchmark::State& state) {
  std::vector<std::unique_ptr<zyn::RopeSim>> ropes;
  for (int r = 0; r < kRopes; ++r) {
    ropes.push_back(std::make_unique<zyn::RopeSim>());
    ropes.back()->Register();
    ropes.back()->Setup(Settings(), Along(r, 0), V(0, 0, 0), 1, Along(r, kSegments), V(0, 0, 0), 0);
  }
  const auto frame = [&ropes] {
    for (auto& rope : ropes) {
      rope->Step(kStepFrames);
      rope->ProjectLengths();
    }
  };
  for (int i = 0; i < kWarmUpSteps; ++i) frame();
  for (auto _ : state) frame();
  state.counters["particles"] = static_cast<double>(ropes.front()->ParticleCount());
  for (auto& rope : ropes) rope->Unlink();
}

void BM_RigidChainWorld(benchmark::State& state) {
  unsetenv("VALLORN_JOB_WORKERS");
  zyn::InitJobSystemWithCounts(true, 1, 1, 1);
  {
    zyn::PhysicsWorld world;
    world.Init(zyn::PhysicsWorldSettings{kRopes * (kSegments + 1), kRopes * (kSegments + 1), 0, kRopes * kSegments,
                                         16, 1});
    world.SetGravity(V(0, 0, -kGravityPerFrame));
    world.solverIterations = kIterations;
    zyn::MassProperties mass;
    mass.SetBox(1.0f, V(4, 4, 4));
    for (int r = 0; r < kRopes; ++r) {
      zyn::PhysicsBody* previous = world.AllocBody();
      previous->SetMassProperties(mass);
      previous->SetPosition(Along(r, 0));
      previous->flags |= zyn::PhysicsBody::kFixed;
      for (int i = 1; i <= kSegments; ++i) {
        zyn::PhysicsBody* link = world.AllocBody();
        link->SetMassProperties(mass);
        link->SetPosition(Along(r, i));
        link->canSleep = 0;
        world.AllocJoint()->SetAnchor(previous, link, previous->position);
        previous = link;
      }
    }
    for (int i = 0; i < kWarmUpSteps; ++i) world.Step(kStepFrames, false);
    for (auto _ : state) world.Step(kStepFrames, false);
  }
  zyn::ShutdownJobSystem();
}

}  // namespace

BENCHMARK(BM_RopeSim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RigidChainWorld)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
