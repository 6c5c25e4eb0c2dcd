#pragma once
// The figures that say a physics scene ran right, read the same way from the engine's world
// and from Bullet 3's, so a speed ratio is only ever quoted beside them:
//   below_ground    bodies whose centre ended under the ground's top (z = 0)
//   max_penetration the deepest contact point at the end (scene units)
//   energy_ratio    kinetic + potential energy at the end over that at the start, both
//                   measured above the scene's rest heights (1 = kept, above 1 = gained)
//   asleep          bodies asleep at the end
//   contacts        contact manifolds of the last step
//
//   bench::Fidelity f;  f.energyStart = bench::Energy(world, rest);  ...  f.Report(state);

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

struct Fidelity {
  uint32_t belowGround = 0;
  float maxPenetration = 0.0f;
  double energyStart = 0.0;
  double energyEnd = 0.0;
  uint32_t asleep = 0;
  uint32_t contacts = 0;

  void Report(benchmark::State& state) const {
    state.counters["below_ground"] = belowGround;
    state.counters["max_penetration"] = maxPenetration;
    state.counters["energy_ratio"] = energyStart > 0.0 ? energyEnd / energyStart : 0.0;
    state.counters["asleep"] = asleep;
    state.counters["contacts"] = contacts;
  }
};

/// Rotational kinetic energy from the body-frame inertia (the scenes' shapes are boxes,
/// spheres and capsules, whose inertia is diagonal in their own frame).
inline double RotationalEnergy(const zyn::PhysicsBody& body) {
  zyn::Quaternion back = body.orientation;
  back.x = -back.x;
  back.y = -back.y;
  back.z = -back.z;
  const zyn::Vector3 w = zyn::QuaternionRotate(back, body.angularVelocity);
  const float* lanes = &w.x;
  double energy = 0.0;
  for (int i = 0; i < 3; ++i) {
    const float inverse = body.inverseInertia.m[i][i];
    if (inverse > 0.0f) energy += 0.5 * lanes[i] * lanes[i] / inverse;
  }
  return energy;
}

/// Kinetic + potential energy of the world's movable bodies, in units of g x mass x
/// `unit` (so both worlds' figures compare); body i's height counts above rest[i] (or above
/// z = 0 when rest is empty), in active-list order.
inline double Energy(const zyn::PhysicsWorld& world, const std::vector<float>& rest, float unit) {
  const double g = world.gravity.Length();
  double energy = 0.0, scale = 0.0;
  uint32_t i = 0;
  for (const zyn::PhysicsBody* b = world.ActiveBodies(); b != nullptr; b = b->next) {
    if ((b->flags & zyn::PhysicsBody::kFixed) != 0) continue;
    const double floor = rest.empty() ? 0.0 : rest[i];
    ++i;
    energy += 0.5 * b->mass * b->linearVelocity.LengthSquared() + RotationalEnergy(*b) + b->mass * g * (b->position.z - floor);
    scale += b->mass * g * unit;
  }
  return scale > 0.0 ? energy / scale : 0.0;
}

/// Heights of the world's movable bodies now, in the order Energy reads them.
inline std::vector<float> Heights(const zyn::PhysicsWorld& world) {
  std::vector<float> heights;
  for (const zyn::PhysicsBody* b = world.ActiveBodies(); b != nullptr; b = b->next) {
    if ((b->flags & zyn::PhysicsBody::kFixed) == 0) heights.push_back(b->position.z);
  }
  return heights;
}

/// Bodies below the ground, asleep, contacts and the deepest contact point of the world.
inline void Count(const zyn::PhysicsWorld& world, Fidelity* f) {
  f->belowGround = f->asleep = 0;
  for (const zyn::PhysicsBody* b = world.ActiveBodies(); b != nullptr; b = b->next) {
    if ((b->flags & zyn::PhysicsBody::kFixed) != 0) continue;
    f->belowGround += b->position.z < 0.0f ? 1 : 0;
    f->asleep += b->IsAsleep() ? 1 : 0;
  }
  f->contacts = world.ContactCount();
  f->maxPenetration = 0.0f;
  for (uint32_t c = 0; c < world.ContactCount(); ++c) {
    const zyn::ContactManifold& m = *world.Contact(c);
    for (uint32_t k = 0; k < m.PointCount(); ++k) f->maxPenetration = std::max(f->maxPenetration, -m.points[k].w);
  }
}

/// Bullet's side of Energy: the same sum in its units (seconds), over its movable bodies.
inline double Energy(btDiscreteDynamicsWorld& world, const std::vector<float>& rest, float unit) {
  const double g = world.getGravity().length();
  double energy = 0.0, scale = 0.0;
  uint32_t i = 0;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int n = 0; n < objects.size(); ++n) {
    const btRigidBody* b = btRigidBody::upcast(objects[n]);
    if (b == nullptr || b->getInvMass() == 0.0f) continue;
    const double mass = 1.0 / b->getInvMass();
    const double floor = rest.empty() ? 0.0 : rest[i];
    ++i;
    const btVector3 w = b->getAngularVelocity();
    const btVector3 spin = b->getInvInertiaTensorWorld().inverse() * w;
    energy += 0.5 * mass * b->getLinearVelocity().length2() + 0.5 * w.dot(spin) +
              mass * g * (b->getCenterOfMassPosition().z() - floor);
    scale += mass * g * unit;
  }
  return scale > 0.0 ? energy / scale : 0.0;
}

inline std::vector<float> Heights(btDiscreteDynamicsWorld& world) {
  std::vector<float> heights;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int n = 0; n < objects.size(); ++n) {
    const btRigidBody* b = btRigidBody::upcast(objects[n]);
    if (b != nullptr && b->getInvMass() != 0.0f) heights.push_back(b->getCenterOfMassPosition().z());
  }
  return heights;
}

inline void Count(btDiscreteDynamicsWorld& world, Fidelity* f) {
  f->belowGround = f->asleep = 0;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int n = 0; n < objects.size(); ++n) {
    const btRigidBody* b = btRigidBody::upcast(objects[n]);
    if (b == nullptr || b->getInvMass() == 0.0f) continue;
    f->belowGround += b->getCenterOfMassPosition().z() < 0.0f ? 1 : 0;
    f->asleep += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
  }
  btDispatcher& dispatcher = *world.getDispatcher();
  f->contacts = static_cast<uint32_t>(dispatcher.getNumManifolds());
  f->maxPenetration = 0.0f;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    for (int k = 0; k < manifold.getNumContacts(); ++k) {
      f->maxPenetration = std::max(f->maxPenetration, -manifold.getContactPoint(k).getDistance());
    }
  }
}

/// Times `steps` fixed steps of a fresh engine world per iteration (built by `build` and
/// measured untimed) and reports its figures; `unit` is the length Energy measures heights in.
inline void RunEngineScene(benchmark::State& state, void (*build)(zyn::PhysicsWorld&), int steps, float stepFrames,
                           float unit) {
  Fidelity fidelity;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<zyn::PhysicsWorld>();
    build(*world);
    fidelity.energyStart = Energy(*world, {}, unit);
    state.ResumeTiming();
    for (int step = 0; step < steps; ++step) world->Step(stepFrames, false);
    state.PauseTiming();
    fidelity.energyEnd = Energy(*world, {}, unit);
    Count(*world, &fidelity);
    world.reset();
    state.ResumeTiming();
  }
  fidelity.Report(state);
  state.SetItemsProcessed(state.iterations() * steps);
}

/// Times `steps` fixed steps of a fresh Bullet scene per iteration (building and measuring it
/// untimed) and reports its figures; `Scene` holds its world in `world`, and `unit` is the
/// length Energy measures heights in.
template <typename Scene>
void RunBulletScene(benchmark::State& state, int steps, btScalar step, float unit) {
  Fidelity fidelity;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    fidelity.energyStart = Energy(scene->world, {}, unit);
    state.ResumeTiming();
    for (int i = 0; i < steps; ++i) scene->world.stepSimulation(step, 0, step);
    state.PauseTiming();
    fidelity.energyEnd = Energy(scene->world, {}, unit);
    Count(scene->world, &fidelity);
    scene.reset();
    state.ResumeTiming();
  }
  fidelity.Report(state);
  state.SetItemsProcessed(state.iterations() * steps);
}

}  // namespace bench
