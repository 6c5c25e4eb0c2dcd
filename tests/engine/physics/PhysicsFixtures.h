#pragma once
// Builders for the physics tests: a small world, bodies, shapes and joints, hand-built
// manifolds, and the scenes the tests step (a box stack on a fixed body, a chain of
// bodies on ball joints, a pendulum per joint kind).

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace test {

inline zyn::Vector3 V(float x, float y, float z) { return zyn::Vector3{x, y, z, 0.0f}; }

/// The game's gravity and a chain link spacing at the game's scale.
inline constexpr zyn::Vector3 kGameGravity{0.0f, 0.0f, -0.9492f, 0.0f};
inline constexpr float kLinkSpacing = 10.0f;

/// Capacities that keep the tests' worlds small.
inline constexpr zyn::PhysicsWorldSettings kSmallWorld{64, 128, 0, 64, 128, 4};

/// A world initialised with the given capacities.
struct WorldFixture {
  explicit WorldFixture(const zyn::PhysicsWorldSettings& settings = kSmallWorld) { world.Init(settings); }
  zyn::PhysicsWorld world;
};

/// A box body of the given mass and full sizes at a position, with one box shape.
inline zyn::PhysicsBody* MakeBox(zyn::PhysicsWorld& world, float mass, const zyn::Vector3& sizes,
                                 const zyn::Vector3& position) {
  zyn::PhysicsBody* body = world.AllocBody();
  zyn::MassProperties mp;
  mp.SetBox(mass, sizes);
  body->SetMassProperties(mp);
  body->SetPosition(position);
  if (zyn::PhysicsShape* shape = world.AllocShape()) {
    shape->SetBox(zyn::phys::Scale(sizes, 0.5f), V(0, 0, 0), zyn::phys::Identity());
    body->AttachShape(shape);
  }
  return body;
}

/// A fixed box body.
inline zyn::PhysicsBody* MakeFixed(zyn::PhysicsWorld& world, const zyn::Vector3& position) {
  zyn::PhysicsBody* body = MakeBox(world, 1.0f, V(1, 1, 1), position);
  body->flags |= zyn::PhysicsBody::kFixed;
  return body;
}

/// A contact point of a hand-built manifold.
inline zyn::ContactPoint Point(const zyn::Vector3& position, float separation, float frictionBound = 0.0f) {
  zyn::ContactPoint p;
  std::memset(&p, 0, sizeof(p));
  p.position = position;
  p.separation = separation;
  p.frictionBound = frictionBound;
  return p;
}

/// A chain of count unit boxes hanging from a fixed body on ball joints, along -z.
struct Chain {
  zyn::PhysicsBody* anchor;
  std::vector<zyn::PhysicsBody*> links;
};

inline Chain MakeChain(zyn::PhysicsWorld& world, uint32_t count, const zyn::Vector3& top, float spacing = 1.0f,
                       float swing = 0.3f) {
  Chain chain;
  chain.anchor = MakeFixed(world, top);
  zyn::PhysicsBody* previous = chain.anchor;
  for (uint32_t i = 0; i < count; ++i) {
    // Each link starts swung out a little to the side, so the chain moves.
    const zyn::Vector3 at = V(top.x + spacing * swing * static_cast<float>(i + 1), top.y,
                              top.z - spacing * static_cast<float>(i + 1));
    zyn::PhysicsBody* link = MakeBox(world, 1.0f, zyn::phys::Scale(V(0.4f, 0.4f, 0.4f), spacing), at);
    zyn::PhysicsJoint* joint = world.AllocJoint();
    const zyn::Vector3 pivot = zyn::phys::Scale(zyn::phys::Add(previous->position, link->position), 0.5f);
    joint->SetAnchor(previous, link, pivot);
    chain.links.push_back(link);
    previous = link;
  }
  return chain;
}

/// The largest distance between the two anchor points of any joint of the world.
inline float WorstJointGap(zyn::PhysicsWorld& world) {
  float worst = 0.0f;
  for (zyn::PhysicsJoint* joint = world.ActiveJoints(); joint != nullptr; joint = joint->next) {
    zyn::Vector3 a, b;
    joint->bodyA->LocalToWorldPoint(&a, joint->anchorA);
    joint->bodyB->LocalToWorldPoint(&b, joint->anchorB);
    const float gap = zyn::Distance(a, b);
    if (gap > worst) worst = gap;
  }
  return worst;
}

/// The step the stacks run at (the static-world friction cap divides by it).
inline constexpr float kStackStep = 1.0f;

/// Unit boxes stacked on the static world (the plane z = 0) or on a fixed body, with
/// hand-built contacts: every step each box's bottom face gets a four-point manifold
/// against the box (or ground) under it.
struct BoxStack {
  zyn::PhysicsBody* ground;  ///< null: the static world
  zyn::PhysicsShape* groundShape;
  std::vector<zyn::PhysicsBody*> boxes;
  float half = 0.5f;

  void AddContacts(zyn::PhysicsWorld& world) const {
    zyn::PhysicsBody* below = ground;
    float top = 0.0f;  // the top of the static world or of the fixed ground
    for (zyn::PhysicsBody* box : boxes) {
      if (below != nullptr) top = below->position.z + half;
      const float bottom = box->position.z - half;
      const float gap = bottom - top;
      if (gap < 0.2f) {
        zyn::ContactPoint points[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (uint32_t k = 0; k < 4; ++k) {
          const zyn::Vector3 p = V(box->position.x + corners[k][0] * half, box->position.y + corners[k][1] * half, bottom);
          points[k] = Point(p, gap, box->mass * world.gravityMagnitude * box->shapes->friction * 0.25f);
          zyn::Vector3 vb, va = V(0, 0, 0);
          box->GetPointVelocity(&vb, p);
          if (below != nullptr) below->GetPointVelocity(&va, p);
          points[k].relativeVelocity = zyn::phys::Sub(vb, va);
          points[k].shape1 = below != nullptr ? below->shapes : groundShape;
          points[k].shape2 = box->shapes;
        }
        world.FindCachedContacts(points, 4);
        zyn::ContactManifold* manifold = world.AllocContact();
        const float h = below == nullptr ? kStackStep : 0.0f;
        if (manifold != nullptr) manifold->Set(below, box, points, 4, V(0, 0, 1), box->shapes->friction, h);
      }
      below = box;
    }
  }
};

/// count unit boxes one on the other, the lowest resting at z = 0; on a fixed ground body
/// when onFixedBody is set, else on the static world.
inline BoxStack MakeStack(zyn::PhysicsWorld& world, uint32_t count, bool onFixedBody) {
  BoxStack stack;
  stack.ground = onFixedBody ? MakeFixed(world, V(0, 0, -0.5f)) : nullptr;
  stack.groundShape = onFixedBody ? stack.ground->shapes : world.AllocShape();
  for (uint32_t i = 0; i < count; ++i) {
    stack.boxes.push_back(MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0.5f + static_cast<float>(i))));
  }
  return stack;
}

/// One staged step with hand-built contacts added between the contact stages.
template <class Scene>
void StepWith(zyn::PhysicsWorld& world, const Scene& scene, float dt) {
  world.BeginStep(false);
  world.RefreshCollision();
  world.ContactStage1();
  world.ContactStage2();
  world.ContactStage3();
  scene.AddContacts(world);
  world.ContactStage4(dt);
  world.SolveStep(dt, false);
  world.EndStep();
}

}  // namespace test
