// 100 chains of 24 boxes hanging from fixed bodies on ball joints, each starting swung out
// to the side in a straight line, 1/60 s steps (half a 30 Hz frame), 5 solver iterations
// with warm starting:
//   PhysicsWorld/workers - the engine's world with 0, 1, 2, 4 and N job workers
//   Bullet               - Bullet 3's btDiscreteDynamicsWorld with btPoint2PointConstraint
//                          on the same scene, its collision filtered out, on one thread
// Each run builds the scene and times kSteps steps (the time is per step). Neither solver
// stops early, so every step sweeps every row 5 times whatever the chains do. Beside the
// time, for both: the fidelity figures of PhysicsFidelity.h (energy above the chains' straight
// hanging rest, in units of g x mass x link spacing; below_ground counts links that fell
// under z = 0, far below where the chains hang) and the widest joint gap at the end.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/physics_fidelity/PhysicsBenchWorkers.h"
#include "bench/physics_fidelity/PhysicsFidelity.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr int kChains = 100;
constexpr int kLinks = 24;
constexpr float kSpacing = 10.0f;
constexpr float kSwing = 0.3f;
constexpr float kBoxSize = 4.0f;
constexpr float kChainGap = 40.0f;
constexpr float kTop = 400.0f;
constexpr float kGravityPerFrame = 0.9492f;
constexpr float kFramesPerSecond = 30.0f;
constexpr float kStepFrames = 0.5f;
constexpr int kIterations = 5;
constexpr int kSteps = 600;

zyn::Vector3 V(float x, float y, float z) { return zyn::Vector3{x, y, z, 0.0f}; }

/// The position of link i of chain c (link -1 is the fixed top): a straight line swung out
/// to the side, the joints halfway between the links.
zyn::Vector3 LinkPosition(int c, int i) {
  const float x = static_cast<float>(c % 10) * kChainGap;
  const float y = static_cast<float>(c / 10) * kChainGap;
  const float along = static_cast<float>(i + 1);
  return V(x + kSpacing * kSwing * along, y, kTop - kSpacing * along);
}

/// Link heights when every chain hangs straight down at rest, in the worlds' body order.
std::vector<float> RestHeights() {
  const float link = kSpacing * std::sqrt(1.0f + kSwing * kSwing);
  std::vector<float> rest;
  for (int c = 0; c < kChains; ++c) {
    for (int i = 0; i < kLinks; ++i) rest.push_back(kTop - link * static_cast<float>(i + 1));
  }
  return rest;
}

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

float WidestJointGap(const zyn::PhysicsWorld& world) {
  float widest = 0.0f;
  for (const zyn::PhysicsJoint* joint = world.ActiveJoints(); joint != nullptr; joint = joint->next) {
    zyn::Vector3 a, b;
    joint->bodyA->LocalToWorldPoint(&a, joint->anchorA);
    joint->bodyB->LocalToWorldPoint(&b, joint->anchorB);
    widest = std::max(widest, zyn::Distance(a, b));
  }
  return widest;
}

void BM_PhysicsWorld(benchmark::State& state) {
  const bench::ScopedWorkers workers(state.range(0));
  const std::vector<float> rest = RestHeights();
  bench::Fidelity fidelity;
  float gap = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<zyn::PhysicsWorld>();
    BuildWorld(*world);
    fidelity.energyStart = bench::Energy(*world, rest, kSpacing);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->Step(kStepFrames, false);
    state.PauseTiming();
    fidelity.energyEnd = bench::Energy(*world, rest, kSpacing);
    bench::Count(*world, &fidelity);
    gap = WidestJointGap(*world);
    state.counters["islands"] = static_cast<double>(world->IslandCount());
    world.reset();
    state.ResumeTiming();
  }
  fidelity.Report(state);
  state.counters["max_joint_gap"] = gap;
  state.SetItemsProcessed(state.iterations() * kSteps);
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
        btRigidBody* link = Add(LinkPosition(c, i), 1.0f);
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

  float WidestJointGap() const {
    float widest = 0.0f;
    for (const auto& joint : joints) {
      const btVector3 a = joint->getRigidBodyA().getCenterOfMassTransform() * joint->getPivotInA();
      const btVector3 b = joint->getRigidBodyB().getCenterOfMassTransform() * joint->getPivotInB();
      widest = std::max(widest, static_cast<float>((a - b).length()));
    }
    return widest;
  }
};

void BM_Bullet(benchmark::State& state) {
  const btScalar step = kStepFrames / kFramesPerSecond;
  const std::vector<float> rest = RestHeights();
  bench::Fidelity fidelity;
  float gap = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BulletScene>();
    fidelity.energyStart = bench::Energy(scene->world, rest, kSpacing);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) scene->world.stepSimulation(step, 0, step);
    state.PauseTiming();
    fidelity.energyEnd = bench::Energy(scene->world, rest, kSpacing);
    bench::Count(scene->world, &fidelity);
    gap = scene->WidestJointGap();
    scene.reset();
    state.ResumeTiming();
  }
  fidelity.Report(state);
  state.counters["max_joint_gap"] = gap;
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void Settings(benchmark::internal::Benchmark* b) {
  bench::WorkerArgs(b);
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_PhysicsWorld)->Apply(Settings);
BENCHMARK(BM_Bullet)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
