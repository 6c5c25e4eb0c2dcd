// One step of 100 chains of 24 boxes hanging from fixed bodies on ball joints, 1/60 s
// (half a 30 Hz frame), 5 solver iterations with warm starting:
//   PhysicsWorld/workers - the engine's world with 0, 1 and N job workers
//   Bullet               - Bullet 3's btDiscreteDynamicsWorld with btPoint2PointConstraint
//                          on the same scene, its collision filtered out (the engine's world
//                          has no collision pipeline yet), on one thread
// Both scenes hang straight and run 60 steps before timing; neither solver stops early,
// so every step sweeps every row 5 times whatever the chains do.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/jobs/JobSystem.h"
#include "engine/physics/MassProperties.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr int kChains = 100;
constexpr int kLinks = 24;
constexpr float kSpacing = 10.0f;
constexpr float kBoxSize = 4.0f;
constexpr float kChainGap = 40.0f;
constexpr float kTop = 300.0f;
constexpr float kGravityPerFrame = 0.9492f;
constexpr float kFramesPerSecond = 30.0f;
constexpr float kStepFrames = 0.5f;
constexpr int kIterations = 5;
constexpr int kWarmUpSteps = 60;

zyn::Vector3 V(float x, float y, float z) { return zyn::Vector3{x, y, z, 0.0f}; }

/// The position of link i of chain c (link -1 is the fixed top).
zyn::Vector3 LinkPosition(int c, int i) {
  const float x = static_cast<float>(c % 10) * kChainGap;
  const float y = static_cast<float>(c / 10) * kChainGap;
  return V(x, y, kTop - kSpacing * static_cast<float>(i + 1));
}

class ScopedWorkers {
 public:
  explicit ScopedWorkers(uint32_t workers) {
    unsetenv("VALLORN_JOB_WORKERS");
    zyn::InitJobSystemWithCounts(true, workers == 0 ? 1 : workers + 3, workers == 0 ? 1 : workers + 3, 1);
  }
  ~ScopedWorkers() { zyn::ShutdownJobSystem(); }
};

void BuildWorld(zyn::PhysicsWorld& world) {
  world.Init(zyn::PhysicsWorldSettings{kChains * (kLinks + 1), kChains * (kLinks + 1), 0, kChains * kLinks, 16, 1});
  world.SetGravity(V(0, 0, -kGravityPerFrame));
  world.solverIterations = kIterations;
  zyn::MassProperties mass;
  mass.SetBox(1.0f, V(kBoxSize, kBoxSize, kBoxSize));
  for (int c = 0; c < kChains; ++c) {
    zyn::PhysicsBody* previous = world.AllocBody();
    previous->SetMassProperties(mass);
    previous->SetPosition(LinkPosition(c, -1));
    previous->flags |= zyn::PhysicsBody::kFixed;
    for (int i = 0; i < kLinks; ++i) {
      zyn::PhysicsBody* link = world.AllocBody();
      link->SetMassProperties(mass);
      link->SetPosition(LinkPosition(c, i));
      link->canSleep = 0;
      const zyn::Vector3 a = previous->position;
      const zyn::Vector3 b = link->position;
      world.AllocJoint()->SetAnchor(previous, link, V((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f));
      previous = link;
    }
  }
}

void BM_PhysicsWorld(benchmark::State& state) {
  const ScopedWorkers workers(static_cast<uint32_t>(state.range(0)));
  zyn::PhysicsWorld world;
  BuildWorld(world);
  for (int i = 0; i < kWarmUpSteps; ++i) world.Step(kStepFrames, false);
  for (auto _ : state) world.Step(kStepFrames, false);
  state.counters["islands"] = static_cast<double>(world.IslandCount());
}

/// Bullet's world on the same scene, in seconds (gravity per frame squared times 900).
struct BulletScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape box{btVector3(kBoxSize * 0.5f, kBoxSize * 0.5f, kBoxSize * 0.5f)};
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btPoint2PointConstraint>> joints;

  btRigidBody* Add(const zyn::Vector3& at, float mass) {
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(btVector3(at.x, at.y, at.z));
    motions.push_back(std::make_unique<btDefaultMotionState>(transform));
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) box.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), &box, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(bodies.back().get(), 0, 0);  // collides with nothing
    return bodies.back().get();
  }

  BulletScene() {
    world.setGravity(btVector3(0, 0, -kGravityPerFrame * kFramesPerSecond * kFramesPerSecond));
    world.getSolverInfo().m_numIterations = kIterations;
    for (int c = 0; c < kChains; ++c) {
      btRigidBody* previous = Add(LinkPosition(c, -1), 0.0f);
      for (int i = 0; i < kLinks; ++i) {
        const zyn::Vector3 at = LinkPosition(c, i);
        btRigidBody* link = Add(at, 1.0f);
        const btVector3 pivot = (previous->getCenterOfMassPosition() + link->getCenterOfMassPosition()) * 0.5f;
        joints.push_back(std::make_unique<btPoint2PointConstraint>(
            *previous, *link, previous->getCenterOfMassTransform().inverse() * pivot,
            link->getCenterOfMassTransform().inverse() * pivot));
        world.addConstraint(joints.back().get(), true);
        previous = link;
      }
    }
  }
  ~BulletScene() {
    for (auto& joint : joints) world.removeConstraint(joint.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
};

void BM_Bullet(benchmark::State& state) {
  BulletScene scene;
  const btScalar step = kStepFrames / kFramesPerSecond;
  for (int i = 0; i < kWarmUpSteps; ++i) scene.world.stepSimulation(step, 0, step);
  for (auto _ : state) scene.world.stepSimulation(step, 0, step);
}

uint32_t MaxWorkers() {
  const uint32_t hardware = std::thread::hardware_concurrency();
  return hardware > 1 ? hardware - 1 : 1;
}

void WorkerArgs(benchmark::internal::Benchmark* bench) {
  bench->Arg(0)->Arg(1);
  if (MaxWorkers() > 1) bench->Arg(MaxWorkers());
  bench->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PhysicsWorld)->Apply(WorkerArgs);
BENCHMARK(BM_Bullet)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
