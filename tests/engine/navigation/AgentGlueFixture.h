#pragma once
// A middleware with the planner and the navigator over a 2,000 x 2,000 ground, an instance
// world, a small physics world and a game clock the glues read; objects with a box body or
// with none, and the obstacles the planner holds.
//
//   zyn::Instance& crate = Crate({1000, 1000, 50, 0});
//   glue.SetupObstacle(crate, 0, nullptr, 0xFFFF);
//   Advance(16);                      // ticks of 1/30 s

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

class AgentGlueFixture : public PlannerMeshFixture {
 protected:
  static constexpr const char* kGround = "tile layer 0 unit 200 clearance 40\ngrid 0 0 0 4 4 500\n";
  /// The crate body's full sizes.
  static constexpr float kLength = 100.0f, kWidth = 60.0f, kHeight = 40.0f;

  void SetUp() override {
    bfx::SystemParams params;
    params.worldScale = kUnitLength;
    Create(params);
    bfx::RegisterPlanner();
    bfx::RegisterNavigator();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    Add(packer::WriteNavMeshImage(Source(kGround), packer::WordOrder::kLittle));
    g_now = 0;
    zyn::SetNavGlueClock(&Now);
    zyn::ConstructRigidbodyComponentArray();
  }
  void TearDown() override {
    for (zyn::Instance* instance : withBodies_) zyn::FindRigidbodyComponent(instance)->body = nullptr;
    zyn::ConstructRigidbodyComponentArray();
    zyn::SetNavGlueClock(nullptr);
    PlannerMeshFixture::TearDown();
  }

  /// An object with a resting box body (asleep) of the full sizes at the position.
  zyn::Instance& Crate(const zyn::Vector3& at, const zyn::Vector3& sizes = V(kLength, kWidth, kHeight)) {
    zyn::Instance& instance = instances_.Add(700 + static_cast<uint32_t>(withBodies_.size()));
    instance.position = instance.previousPosition = at;
    zyn::PhysicsBody* body = MakeBox(physics_.world, 1.0f, sizes, at);
    body->flags |= zyn::PhysicsBody::kAsleep;
    zyn::CreateRigidbodyComponent(instance, nullptr)->body = body;
    withBodies_.push_back(&instance);
    return instance;
  }
  /// An object without any collision.
  zyn::Instance& Bare(const zyn::Vector3& at) {
    zyn::Instance& instance = instances_.Add(900);
    instance.position = instance.previousPosition = at;
    return instance;
  }
  static zyn::PhysicsBody& Body(zyn::Instance& instance) { return *zyn::FindRigidbodyComponent(&instance)->body; }
  /// Moves the body at the velocity (awake), or stops it (still awake) with a zero one.
  static void Move(zyn::Instance& instance, const zyn::Vector3& velocity) {
    zyn::PhysicsBody& body = Body(instance);
    body.flags &= ~zyn::PhysicsBody::kAsleep;
    body.linearVelocity = velocity;
  }

  /// Game time goes on by whole ticks of 1/30 s.
  static void Advance(double ticks) { g_now += static_cast<uint64_t>(std::ceil(ticks / 3.0e-5)); }
  static uint64_t Now() { return g_now; }

  static int32_t Obstacles() { return DefaultPlanner().GetLiveObstacleCount(); }
  /// The planner's bounds of the glue's obstacle.
  static bfx::Box Bounds(const zyn::NavAgentGlue& glue) {
    bfx::Box box = bfx::kEmptyBox;
    if (auto* obstacle = static_cast<bfx::ObstacleImpl*>(glue.obstacle.Resolve())) obstacle->GetBounds(&box);
    return box;
  }
  static float LengthX(const bfx::Box& box) { return box.max.x - box.min.x; }

  static inline uint64_t g_now = 0;

 private:
  InstanceWorld instances_;
  WorldFixture physics_;
  std::vector<zyn::Instance*> withBodies_;
};

}  // namespace test
