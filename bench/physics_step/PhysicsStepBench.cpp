// 1000 bodies (500 boxes, 500 spheres) dropped in a 10 x 10 x 10 grid onto a ground box and
// left to settle, 1/60 s steps (half a 30 Hz frame), 5 solver iterations:
//   PhysicsStep/workers - the engine's world with 0, 1, 2, 4 and N job workers
//   Bullet              - Bullet 3's btDiscreteDynamicsWorld with the same shapes, masses,
//                         friction (1), restitution (0) and gravity (in seconds), one thread
// Each iteration builds the scene (not timed) and times the first kSteps steps, which take
// the bodies from falling through first contact to piling up; the time is per step. Beside
// it, for both worlds, the fidelity figures of PhysicsFidelity.h (energy above the ground's
// top, in units of g x mass x the box size).

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/physics_fidelity/PhysicsBenchWorkers.h"
#include "bench/physics_fidelity/PhysicsFidelity.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr int kGrid = 10;
constexpr int kBodies = kGrid * kGrid * kGrid;
constexpr float kBoxSize = 4.0f;
constexpr float kSphereRadius = 2.0f;
constexpr float kSpacing = 6.0f;
constexpr float kFirstLayer = 4.0f;
constexpr float kGroundHalf = 200.0f;
constexpr float kGroundThickness = 20.0f;
constexpr float kMass = 1.0f;
constexpr float kGravityPerFrame = 0.9492f;
constexpr float kFramesPerSecond = 30.0f;
constexpr float kStepFrames = 0.5f;
constexpr int kIterations = 5;
constexpr int kSteps = 240;
constexpr zyn::CollisionFilter kCollidesWithAll{0xffff, 0, 0xffff, 0};

zyn::Vector3 V(float x, float y, float z) { return zyn::Vector3{x, y, z, 0.0f}; }

/// Body i's start: a grid centred over the ground, boxes and spheres alternating.
zyn::Vector3 Start(int i) {
  const int x = i % kGrid, y = (i / kGrid) % kGrid, z = i / (kGrid * kGrid);
  const float half = 0.5f * kSpacing * (kGrid - 1);
  // Every other layer shifted, so the bodies land on each other's edges and tumble.
  const float shift = (z % 2) * 0.5f * kSpacing;
  return V(x * kSpacing - half + shift, y * kSpacing - half, kFirstLayer + z * kSpacing);
}
bool IsBox(int i) { return i % 2 == 0; }

void BuildWorld(zyn::PhysicsWorld& world) {
  world.Init(zyn::PhysicsWorldSettings{kBodies + 1, kBodies + 1, 0, 1, 8 * kBodies, 4});
  world.SetGravity(V(0, 0, -kGravityPerFrame));
  world.solverIterations = kIterations;
  zyn::PhysicsShape* ground = world.AllocShape();
  ground->collisionEntry->filter = kCollidesWithAll;
  ground->SetBox(V(kGroundHalf, kGroundHalf, 0.5f * kGroundThickness), V(0, 0, -0.5f * kGroundThickness),
                 zyn::Quaternion{0, 0, 0, 1});
  zyn::MassProperties box;
  box.SetBox(kMass, V(kBoxSize, kBoxSize, kBoxSize));
  zyn::MassProperties sphere;
  sphere.SetSphere(kMass, kSphereRadius);
  for (int i = 0; i < kBodies; ++i) {
    zyn::PhysicsBody* body = world.AllocBody();
    body->SetMassProperties(IsBox(i) ? box : sphere);
    body->SetPosition(Start(i));
    zyn::PhysicsShape* shape = world.AllocShape();
    shape->collisionEntry->filter = kCollidesWithAll;
    if (IsBox(i)) {
      shape->SetBox(V(0.5f * kBoxSize, 0.5f * kBoxSize, 0.5f * kBoxSize), V(0, 0, 0), zyn::Quaternion{0, 0, 0, 1});
    } else {
      shape->SetSphere(kSphereRadius, V(0, 0, 0));
    }
    body->AttachShape(shape);
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  const bench::ScopedWorkers workers(state.range(0));
  bench::RunEngineScene(state, &BuildWorld, kSteps, kStepFrames, kBoxSize);
}

/// Bullet's world on the same scene, in seconds (gravity per frame squared times 900).
struct BulletScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape box{btVector3(0.5f * kBoxSize, 0.5f * kBoxSize, 0.5f * kBoxSize)};
  btSphereShape sphere{kSphereRadius};
  btBoxShape ground{btVector3(kGroundHalf, kGroundHalf, 0.5f * kGroundThickness)};
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  void Add(btCollisionShape& shape, const zyn::Vector3& at, float mass) {
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(btVector3(at.x, at.y, at.z));
    motions.push_back(std::make_unique<btDefaultMotionState>(transform));
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), &shape, inertia);
    info.m_friction = 1.0f;
    info.m_restitution = 0.0f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }

  BulletScene() {
    world.setGravity(btVector3(0, 0, -kGravityPerFrame * kFramesPerSecond * kFramesPerSecond));
    world.getSolverInfo().m_numIterations = kIterations;
    Add(ground, V(0, 0, -0.5f * kGroundThickness), 0.0f);
    for (int i = 0; i < kBodies; ++i) Add(IsBox(i) ? static_cast<btCollisionShape&>(box) : sphere, Start(i), kMass);
  }
  ~BulletScene() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
};

void BM_Bullet(benchmark::State& state) {
  bench::RunBulletScene<BulletScene>(state, kSteps, kStepFrames / kFramesPerSecond, kBoxSize);
}

void Settings(benchmark::internal::Benchmark* b) {
  bench::WorkerArgs(b);
  b->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_PhysicsStep)->Apply(Settings);
BENCHMARK(BM_Bullet)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
