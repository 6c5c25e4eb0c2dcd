// A frame's instance work of the multibody client over the world's 600 awake bodies (the
// game world's body capacity), each instance with ten transform matrices that follow it:
//   SyncAllInstancesToBodies - the client: instance from body, change of pose, matrices moved
//   SyncReference            - the baseline: the same matrix work written as one plain loop
//   ApplyWind                - the client's wind on the 600 bodies (a sphere and a box each)
//   WindReference            - the baseline: the same forces added in one plain loop
// Bodies turn a little each iteration so the work is never skipped.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/VN9MultibodyClient.h"

namespace {

// The grid in Scene lays these out as 30 columns by 20 rows. The reference loops use the same
// count to index instances and bodies, which are filled in step.
constexpr int kBodies = 600;
constexpr int kMatricesPerInstance = 10;
constexpr float kSpacing = 10.0f;
constexpr float kWindFactor = 0.5f;
constexpr float kTurnPerIteration = 0.001f;

zyn::Vector3 V(float x, float y, float z) { return zyn::Vector3{x, y, z, 0.0f}; }

// Links that give each instance its ten matrices and a steady wind.
class BenchLinks final : public zyn::MultibodyInstanceLinks {
 public:
  // The null, false and zero answers below leave the matrices and the wind as the only real data
  // these links hand out.
  const zyn::CollisionSet* FindCollisionSet(zyn::Instance&, uint32_t) override { return nullptr; }
  bool GetGroupMasks(zyn::Instance&, uint32_t[3]) override { return false; }
  zyn::StaticShapeList** StaticShapesField(zyn::Instance&) override { return nullptr; }
  zyn::Vector3 BoneRestPosition(zyn::Instance&, uint32_t) override { return zyn::Vector3{}; }
  bool GetSegmentMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  bool GetPreviousSegmentMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  // Each slot owns ten consecutive matrices, so slot 3 gets entries 30 to 39. The pointer goes
  // straight into the vector, so the vector must not be resized while a caller holds it.
  zyn::Matrix* MatricesToMove(zyn::Instance& instance, uint32_t* count) override {
    *count = kMatricesPerInstance;
    return &matrices[instance.handle.slotIndex * kMatricesPerInstance];
  }
  bool GetUberSectionPosition(zyn::Instance&, zyn::Vector3*) override { return false; }
  // The count is zeroed along with the null return, so a caller that loops on it has a defined
  // value.
  const zyn::FamilyMarker* ModelMarkers(zyn::Instance&, uint32_t, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool ResolveMarkerMatrix(zyn::Instance&, uint32_t, zyn::Matrix*) override { return false; }
  bool GetPlayerAnchorMatrix(zyn::Instance&, zyn::Matrix*) override { return false; }
  bool InAlternateStance(zyn::Instance&) override { return false; }
  bool NpcStatePropertyHolds(zyn::Instance&) override { return false; }
  void RunNpcProxyHooks(zyn::Instance&) override {}
  bool SetSoundParameter(zyn::Instance&, uint32_t, float) override { return false; }
  // The same at every position. WindReference repeats these numbers in its own constant, and the
  // two must change together or the benchmarks stop comparing like with like.
  zyn::Vector3 WindAt(zyn::Instance&, const zyn::Vector3&) override { return V(0.3f, 0.1f, 0.0f); }

  std::vector<zyn::Matrix> matrices;
};

struct Scene {
  // The instance and component tables are set up before the first allocation, and the client is
  // initialised before its world is asked for bodies.
  Scene() {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::ConstructRigidbodyComponentArray();
    client.Initialise();
    // Sized for every instance slot rather than for kBodies, because lookups go by slotIndex,
    // which need not run from 0 to 599.
    links.matrices.resize(zyn::kInstanceSlotCount * kMatricesPerInstance);
    for (zyn::Matrix& m : links.matrices) m.SetIdentity();
    zyn::PhysicsWorld& world = *client.World();
    for (int i = 0; i < kBodies; ++i) {
      zyn::Instance* instance = zyn::AllocateInstance();
      // Set before InsertUniqueId, which receives nothing but the instance and so has to find the
      // id on it. The ids run from 5000 to 5599.
      instance->uniqueId = 5000 + static_cast<uint32_t>(i);
      zyn::InsertUniqueId(*instance);
      zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(*instance, nullptr);
      zyn::PhysicsBody* body = world.AllocBody();
      zyn::MassProperties mass;
      mass.SetSphere(1.0f, 1.0f);
      body->SetMassProperties(mass);
      // Body 31, for example, lands in column 1, row 1, at (10, 10, 0).
      body->SetPosition(V(static_cast<float>(i % 30) * kSpacing, static_cast<float>(i / 30) * kSpacing, 0.0f));
      body->canSleep = 0;
      body->windFactor = kWindFactor;
      // The link runs both ways: the body names its instance here, and the component is given the
      // body below.
      body->owner = instance;
      zyn::PhysicsShape* sphere = world.AllocShape();
      sphere->SetSphere(1.0f, V(0, 0, 0));
      body->AttachShape(sphere);
      zyn::PhysicsShape* box = world.AllocShape();
      // The box's centre is 2 above the body's origin. WindReference writes that offset out by
      // hand, so moving the box means changing it there too.
      box->SetBox(V(1, 1, 1), V(0, 0, 2), zyn::Quaternion{0, 0, 0, 1});
      body->AttachShape(box);
      rigid->body = body;
      // SyncReference hard-codes the negative of this offset to get from the body back to the
      // instance's origin.
      rigid->centreOfMass = V(0.0f, 0.0f, 0.5f);
      instances.push_back(instance);
      bodies.push_back(body);
    }
  }
  // This body runs before the members are destroyed, so the client still exists while the
  // instances are freed.
  ~Scene() {
    zyn::ConstructRigidbodyComponentArray();
    zyn::FreeAllInstances();
  }
  // Sets an absolute orientation about z, the same for every body, and leaves positions alone. The
  // callers accumulate the angle.
  void Turn(float angle) {
    const zyn::Quaternion q = zyn::Quaternion::FromAxisAngle(V(0, 0, 1), angle);
    for (zyn::PhysicsBody* body : bodies) body->orientation = q;
  }

  // Declaration order matters: the service is built from links and precedes the client, and
  // destruction runs in reverse, client first.
  BenchLinks links;
  zyn::ScopedService<zyn::MultibodyInstanceLinks> use{zyn::MultibodyInstanceLinksSlot(), links};
  zyn::VN9MultibodyClient client;
  std::vector<zyn::Instance*> instances;
  std::vector<zyn::PhysicsBody*> bodies;
};

// Built on the first call and shared by all four benchmarks, so setup is paid once. Poses and
// matrices carry over from one run to the next, while each sync run starts its angle again from
// zero.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void SyncAllInstancesToBodies(benchmark::State& state) {
  Scene& scene = TheScene();
  float angle = 0.0f;
  for (auto _ : state) {
    scene.Turn(angle += kTurnPerIteration);
    scene.client.SyncAllInstancesToBodies();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(SyncAllInstancesToBodies);

// The same work written out: body pose to instance, change of pose, matrices moved.
void SyncReference(benchmark::State& state) {
  Scene& scene = TheScene();
  float angle = 0.0f;
  for (auto _ : state) {
    scene.Turn(angle += kTurnPerIteration);
    for (int i = 0; i < kBodies; ++i) {
      zyn::Instance& instance = *scene.instances[i];
      const zyn::PhysicsBody& body = *scene.bodies[i];
      zyn::Matrix before;
      zyn::MatrixFromEulerZYX(&before, instance.rotation);
      before.SetTranslation(instance.position);
      zyn::Matrix pose;
      pose.FromQuaternionTranslation(body.orientation, body.position);
      // The instance's origin in body space. A body at (10, 10, 0) turned about z puts its
      // instance at (10, 10, -0.5).
      const zyn::Vector3 c = V(0.0f, 0.0f, -0.5f);
      instance.position = zyn::TransformPoint(c, pose);
      float x, y, z;
      pose.ToEulerXYZr(&x, &y, &z);
      instance.rotation = zyn::Euler{x, y, z, 0};
      // Rebuilt from the stored angles, not copied from pose, so that both ends of the change are
      // made the same way.
      zyn::Matrix after;
      zyn::MatrixFromEulerZYX(&after, instance.rotation);
      after.SetTranslation(instance.position);
      zyn::Matrix inverse;
      // A transpose inverts the rotation only, which holds because the matrix has no scale. It
      // also moves the old translation into the last column, so that is cleared, and the true
      // inverse translation is worked out below. With no rotation, (10, 10, -0.5) gives (-10, -10,
      // 0.5).
      zyn::MatrixTranspose(&inverse, before);
      inverse.m[0][3] = inverse.m[1][3] = inverse.m[2][3] = 0.0f;
      inverse.m[3][0] = inverse.m[3][1] = inverse.m[3][2] = 0.0f;
      inverse.m[3][3] = 1.0f;
      const zyn::Vector3 back = zyn::TransformVector(V(before.m[3][0], before.m[3][1], before.m[3][2]), inverse);
      inverse.m[3][0] = -back.x;
      inverse.m[3][1] = -back.y;
      inverse.m[3][2] = -back.z;
      zyn::Matrix change;
      // The new pose combined with the inverse of the old. If the pose did not change this is the
      // identity, and the matrices stay where they are.
      zyn::MatrixMultiply(&change, after, inverse);
      zyn::Matrix* matrices = &scene.links.matrices[instance.handle.slotIndex * kMatricesPerInstance];
      // Output and second operand are the same matrix, so this relies on MatrixMultiply allowing
      // that.
      for (int m = 0; m < kMatricesPerInstance; ++m) zyn::MatrixMultiply(&matrices[m], change, matrices[m]);
      // The instance's final pose is read back from its first matrix, replacing the one set above,
      // and becomes the next iteration's starting pose.
      instance.position = V(matrices[0].m[3][0], matrices[0].m[3][1], matrices[0].m[3][2]);
      matrices[0].ToEulerXYZr(&x, &y, &z);
      instance.rotation = zyn::Euler{x, y, z, 0};
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(SyncReference);

void ApplyWind(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.client.ApplyWind();
    // Cleared each time so that the summed force does not grow with the iteration count.
    // WindReference does the same inside its timed loop.
    for (zyn::PhysicsBody* body : scene.bodies) body->forceSum = zyn::Vector3{};
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(ApplyWind);

// The same forces: the sphere's whole push and the box's windward face, added directly.
void WindReference(benchmark::State& state) {
  Scene& scene = TheScene();
  const zyn::Vector3 wind = V(0.3f, 0.1f, 0.0f);
  for (auto _ : state) {
    for (zyn::PhysicsBody* body : scene.bodies) {
      zyn::Vector3 force = wind;
      force.MulAssign(body->windFactor);
      body->AddForce(force);
      const float axes[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
      for (const auto& axis : axes) {
        for (float side : {1.0f, -1.0f}) {
          const zyn::Vector3 normal = zyn::QuaternionRotate(body->orientation, V(axis[0] * side, axis[1] * side, axis[2] * side));
          // Of two opposite faces, the one whose normal points against the wind is dropped. Faces
          // square to it, such as top and bottom, pass but get no push, since c is 0.
          if (zyn::Dot3(wind, normal) < 0.0f) continue;
          const zyn::Vector3 rel = V(wind.x - body->linearVelocity.x, wind.y - body->linearVelocity.y, wind.z);
          const float c = zyn::Dot3(wind, normal) / wind.Length();
          zyn::Vector3 push = normal;
          // For an unturned body at rest, the squared wind speed is 0.1 and the +x face has c * c
          // = 0.9, giving a push of 0.003. The +y face, with 0.1, gets about 0.00033.
          push.MulAssign(0.1f * rel.LengthSquared() * (1.0f / 3.0f) * c * c);
          // The point is the face's centre: one unit along the normal from the box's centre.
          body->AddForceAtPoint(push, V(body->position.x + normal.x, body->position.y + normal.y, body->position.z + 2.0f + normal.z));
        }
      }
      body->forceSum = zyn::Vector3{};
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(WindReference);

}  // namespace

BENCHMARK_MAIN();
