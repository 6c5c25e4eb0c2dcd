// 200 ragdoll-sized chains of 8 capsules on ball joints (their joined neighbours do not
// collide), lying along x in a staggered grid of layers, dropped on a ground box 20 units
// thick and left to tangle and settle; 1/60 s steps (half a 30 Hz frame), 5 solver iterations:
//   PhysicsRagdolls/workers - the engine's world with 0, 1, 2, 4 and N job workers
//   Bullet                  - Bullet 3's btDiscreteDynamicsWorld with the same capsules,
//                             masses, friction (1), restitution (0) and btPoint2PointConstraint
//                             joints, one thread
// Each run builds the scene (not timed) and times kSteps steps; the time is per run. Beside
// it, for both worlds, the fidelity figures of PhysicsFidelity.h (energy above the ground's
// top, in units of g x mass x the capsule length).

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/physics_fidelity/PhysicsBenchWorkers.h"
#include "bench/physics_fidelity/PhysicsFidelity.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr int kRagdolls = 200;
constexpr int kLinks = 8;
constexpr int kBodies = kRagdolls * kLinks;
constexpr int kRows = 10;      // ragdolls side by side along y in a layer
constexpr int kColumns = 5;    // along x
constexpr int kPerLayer = kRows * kColumns;
constexpr float kRadius = 6.0f;
constexpr float kLength = 20.0f;  // the capsule's segment, without its caps
constexpr float kLinkSpacing = kLength + 2.0f * kRadius;
constexpr float kColumnGap = kLinks * kLinkSpacing + 40.0f;
constexpr float kRowGap = 3.0f * kRadius;
constexpr float kLayerGap = 4.0f * kRadius;
constexpr float kFirstLayer = 20.0f;
constexpr float kGroundHalf = 1000.0f;
constexpr float kGroundThickness = 20.0f;
constexpr float kMass = 5.0f;
constexpr float kGravityPerFrame = 0.9492f;
constexpr float kFramesPerSecond = 30.0f;
constexpr float kStepFrames = 0.5f;
constexpr int kIterations = 5;
constexpr int kSteps = 360;
constexpr zyn::CollisionFilter kCollidesWithAll{0xffff, 0, 0xffff, 0};
/// Turns a capsule's axis (local z) onto x.
constexpr zyn::Quaternion kAlongX{0.0f, 0.70710677f, 0.0f, 0.70710677f};

zyn::Vector3 V(float x, float y, float z) { return zyn::Vector3{x, y, z, 0.0f}; }

/// Link i of ragdoll r: layers of kRows x kColumns, every other layer shifted half a row
/// across so the chains land on each other.
zyn::Vector3 LinkPosition(int r, int i) {
  const int layer = r / kPerLayer;
  const int row = r % kRows;
  const int column = (r / kRows) % kColumns;
  const float x = (static_cast<float>(column) - 0.5f * (kColumns - 1)) * kColumnGap + static_cast<float>(i) * kLinkSpacing;
  const float y = (static_cast<float>(row) - 0.5f * (kRows - 1) + 0.5f * static_cast<float>(layer % 2)) * kRowGap;
  return V(x, y, kFirstLayer + static_cast<float>(layer) * kLayerGap);
}

/// Where links i and i + 1 meet.
zyn::Vector3 Pivot(int r, int i) {
  const zyn::Vector3 a = LinkPosition(r, i);
  return V(a.x + 0.5f * kLinkSpacing, a.y, a.z);
}

void BuildWorld(zyn::PhysicsWorld& world) {
  world.Init(zyn::PhysicsWorldSettings{kBodies, kBodies + 1, 0, kBodies, 8 * kBodies, 4});
  world.SetGravity(V(0, 0, -kGravityPerFrame));
  world.solverIterations = kIterations;
  zyn::PhysicsShape* ground = world.AllocShape();
  ground->collisionEntry->filter = kCollidesWithAll;
  ground->SetBox(V(kGroundHalf, kGroundHalf, 0.5f * kGroundThickness), V(0, 0, -0.5f * kGroundThickness),
                 zyn::Quaternion{0, 0, 0, 1});
  zyn::MassProperties capsule;
  capsule.SetCapsule(kMass, kRadius, kLength);
  for (int r = 0; r < kRagdolls; ++r) {
    zyn::PhysicsBody* previous = nullptr;
    for (int i = 0; i < kLinks; ++i) {
      zyn::PhysicsBody* body = world.AllocBody();
      body->SetMassProperties(capsule);
      body->SetPosition(LinkPosition(r, i));
      body->SetOrientation(kAlongX);
      zyn::PhysicsShape* shape = world.AllocShape();
      shape->collisionEntry->filter = kCollidesWithAll;
      shape->SetCapsule(kRadius, kLength, V(0, 0, 0), zyn::Quaternion{0, 0, 0, 1});
      body->AttachShape(shape);
      if (previous != nullptr) world.AllocJoint()->SetAnchor(previous, body, Pivot(r, i - 1));
      previous = body;
    }
  }
}

void BM_PhysicsRagdolls(benchmark::State& state) {
  const bench::ScopedWorkers workers(state.range(0));
  bench::RunEngineScene(state, &BuildWorld, kSteps, kStepFrames, kLength);
}

/// Bullet's world on the same scene, in seconds (gravity per frame squared times 900).
struct BulletScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btCapsuleShapeX capsule{kRadius, kLength};
  btBoxShape ground{btVector3(kGroundHalf, kGroundHalf, 0.5f * kGroundThickness)};
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btPoint2PointConstraint>> joints;

  btRigidBody* Add(btCollisionShape& shape, const zyn::Vector3& at, float mass) {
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
    return bodies.back().get();
  }

  BulletScene() {
    world.setGravity(btVector3(0, 0, -kGravityPerFrame * kFramesPerSecond * kFramesPerSecond));
    world.getSolverInfo().m_numIterations = kIterations;
    Add(ground, V(0, 0, -0.5f * kGroundThickness), 0.0f);
    for (int r = 0; r < kRagdolls; ++r) {
      btRigidBody* previous = nullptr;
      for (int i = 0; i < kLinks; ++i) {
        btRigidBody* link = Add(capsule, LinkPosition(r, i), kMass);
        if (previous != nullptr) {
          const zyn::Vector3 p = Pivot(r, i - 1);
          const btVector3 pivot(p.x, p.y, p.z);
          joints.push_back(std::make_unique<btPoint2PointConstraint>(
              *previous, *link, previous->getCenterOfMassTransform().inverse() * pivot,
              link->getCenterOfMassTransform().inverse() * pivot));
          world.addConstraint(joints.back().get(), true);
        }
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
  bench::RunBulletScene<BulletScene>(state, kSteps, kStepFrames / kFramesPerSecond, kLength);
}

void Settings(benchmark::internal::Benchmark* b) {
  bench::WorkerArgs(b);
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_PhysicsRagdolls)->Apply(Settings);
BENCHMARK(BM_Bullet)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
