// The world's sweeps of fast shapes: thin static walls and other shapes stop them, and the
// crossing reaches the class handlers as one contact.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeSweeps.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/StaticItemFixture.h"

namespace {

using test::V;
using E = zyn::CollisionGeomEntry;

constexpr float kWallX = 5.0f;
constexpr float kWallHalf = 10.0f;
constexpr uint8_t kSphereClass = 2;

packer::StaticMeshSource ThinWall() {
  packer::StaticMeshSource mesh;
  test::AddWallFacingMinusX(&mesh, kWallX, kWallHalf);
  return mesh;
}

/// What the handlers saw; the handlers are plain functions, so they write here.
struct Reports {
  std::vector<zyn::ContactPoint> contacts;
  std::vector<bool> reportingFlag;
  bool answer = true;
};
Reports* gReports = nullptr;

bool Record(zyn::ContactPoint* contacts, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    gReports->contacts.push_back(contacts[i]);
    const zyn::PhysicsBody* body = contacts[i].bodyB;
    gReports->reportingFlag.push_back(body != nullptr && (body->flags & zyn::PhysicsBody::kSweepReporting) != 0);
  }
  return gReports->answer;
}

/// A weightless world with a thin wall at x = 5 and a sphere of radius 1 at the origin.
struct WallScene {
  explicit WallScene(float speed) : wall(ThinWall()) {
    gReports = &reports;
    f.world.SetGravity(V(0, 0, 0));
    EXPECT_TRUE(f.world.Collision().AddStaticItem(wall.item));
    f.world.Collision().GetBroadPhase().Update();
    sphere = MakeSphere(V(0, 0, 0));
    sphere->SetLinearVelocity(V(speed, 0, 0));
  }
  ~WallScene() { gReports = nullptr; }

  zyn::PhysicsBody* MakeSphere(const zyn::Vector3& at) {
    zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(2, 2, 2), at);
    body->shapes->SetSphere(1.0f, V(0, 0, 0));
    body->shapes->SetCollisionClass(kSphereClass);
    return body;
  }
  zyn::PhysicsShape& Shape() { return *sphere->shapes; }
  bool Sweep(const zyn::Vector3& to, zyn::ShapeSweepResult* result, bool alongVelocity = false) {
    return zyn::SweepShape(f.world, result, Shape(), to, zyn::phys::Identity(), 0.5f, alongVelocity);
  }

  Reports reports;
  test::StaticItemFixture wall;
  test::WorldFixture f;
  zyn::PhysicsBody* sphere = nullptr;
};

TEST(ShapeSweepsTest, AFastSphereStopsHalfItsRadiusInFrontOfAThinWall) {
  WallScene s(8.0f);
  s.f.world.SetPairContactHandler(0, kSphereClass, &Record);
  s.f.world.Step(1.0f, false);
  EXPECT_NEAR(s.sphere->position.x, kWallX - 0.5f, 1e-4f);
  // The first push lands the sweep's far end on the surface, so a second sweep may graze it.
  ASSERT_GE(s.reports.contacts.size(), 1u);
  const zyn::ContactPoint& c = s.reports.contacts[0];
  EXPECT_EQ(c.staticItem, &s.wall.item);
  EXPECT_LT(c.feature, 2u) << "a triangle of the wall";
  EXPECT_EQ(c.shape1, nullptr);
  EXPECT_EQ(c.bodyA, nullptr);
  EXPECT_EQ(c.shape2, &s.Shape());
  EXPECT_EQ(c.bodyB, s.sphere);
  EXPECT_NEAR(c.position.x, kWallX, 1e-4f);
  EXPECT_NEAR(c.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(c.separation, -3.0f, 1e-3f) << "the new centre was 3 behind the surface";
  EXPECT_NEAR(c.relativeVelocity.x, 8.0f, 1e-4f);
  EXPECT_TRUE(s.reports.reportingFlag[0]);
  EXPECT_EQ(s.sphere->flags & zyn::PhysicsBody::kSweepReporting, 0u);
}

TEST(ShapeSweepsTest, AStaticHandlerThatRefusesLetsTheBodyThrough) {
  WallScene s(8.0f);
  s.reports.answer = false;
  s.f.world.SetPairContactHandler(0, kSphereClass, &Record);
  s.f.world.Step(1.0f, false);
  EXPECT_FALSE(s.reports.contacts.empty());
  EXPECT_NEAR(s.sphere->position.x, 8.0f, 1e-4f);
}

TEST(ShapeSweepsTest, DistancesAreMeasuredAlongTheNormalOrAgainstTheMotion) {
  WallScene s(0.0f);
  // Moving diagonally to (7, 2, 0): 2 behind the wall along its normal; along the motion, the
  // part of the path beyond the wall, 2 x |(7, 2)| / 7.
  zyn::ShapeSweepResult result;
  ASSERT_TRUE(s.Sweep(V(7, 2, 0), &result));
  EXPECT_NEAR(result.distance, -2.0f, 1e-3f);
  EXPECT_NEAR(result.normal.x, -1.0f, 1e-3f);
  zyn::ShapeSweepResult along;
  ASSERT_TRUE(s.Sweep(V(7, 2, 0), &along, true));
  EXPECT_NEAR(along.distance, -2.0f * std::sqrt(53.0f) / 7.0f, 1e-3f);
  // Short of the wall by more than the sweep radius: nothing; no movement at all: nothing.
  zyn::ShapeSweepResult none;
  EXPECT_FALSE(s.Sweep(V(4.4f, 0, 0), &none));
  EXPECT_FALSE(s.Sweep(V(0, 0, 0), &none));
  EXPECT_EQ(none.distance, zyn::kMaxFloat);
}

TEST(ShapeSweepsTest, StaticSweepsNeedTheEntryFlagsAndNoJointToTheWorld) {
  WallScene s(0.0f);
  zyn::ShapeSweepResult result;
  struct Row {
    uint8_t flags;
    bool hits;
  };
  const Row rows[] = {
      {E::kTestsStatic | E::kSweptStatic, true},
      {E::kTestsStatic | E::kSweptStaticToo, true},
      {E::kTestsStatic | E::kSweptDynamic, false},
      {E::kTestsStatic, false},
  };
  for (const Row& row : rows) {
    s.Shape().collisionEntry->flags = row.flags;
    EXPECT_EQ(s.Sweep(V(8, 0, 0), &result), row.hits) << int(row.flags);
  }
  s.Shape().collisionEntry->flags = E::kNewFlags;
  zyn::PhysicsJoint* joint = s.f.world.AllocJoint();
  joint->SetAnchor(nullptr, s.sphere, V(0, 0, 0));
  joint->flags &= ~zyn::PhysicsJoint::kKeepColliding;
  EXPECT_FALSE(s.Sweep(V(8, 0, 0), &result)) << "a body held by the world is not swept through statics";
}

TEST(ShapeSweepsTest, AnotherShapeInTheWayStopsTheSweepAndIsReported) {
  WallScene s(0.0f);
  s.Shape().collisionEntry->flags |= E::kSweptDynamic;
  // A fixed box of unit size centred at x = 3: its face at 2.5 stands before the wall.
  zyn::PhysicsBody* block = test::MakeFixed(s.f.world, V(3, 0, 0));
  constexpr uint8_t kBlockClass = 3;
  block->shapes->SetCollisionClass(kBlockClass);
  s.f.world.Collision().GetBroadPhase().Update();
  s.f.world.SetPairContactHandler(kBlockClass, kSphereClass, &Record);
  zyn::ShapeSweepResult result;
  ASSERT_TRUE(s.Sweep(V(8, 0, 0), &result));
  EXPECT_NEAR(result.distance, -5.5f, 1e-3f) << "the block's face, not the wall";
  ASSERT_EQ(s.reports.contacts.size(), 1u);
  const zyn::ContactPoint& c = s.reports.contacts[0];
  EXPECT_EQ(c.shape1, block->shapes);
  EXPECT_EQ(c.bodyA, block);
  EXPECT_EQ(c.shape2, &s.Shape());
  EXPECT_EQ(c.staticItem, nullptr);
  EXPECT_NEAR(c.separation, -5.5f, 1e-3f);
  EXPECT_TRUE(s.reports.reportingFlag[0]);
  // The sweep filter keeps jointed bodies apart: the wall stops it instead.
  zyn::PhysicsJoint* joint = s.f.world.AllocJoint();
  joint->SetAnchor(block, s.sphere, V(1, 0, 0));
  joint->flags &= ~zyn::PhysicsJoint::kKeepColliding;
  ASSERT_TRUE(s.Sweep(V(8, 0, 0), &result));
  EXPECT_NEAR(result.distance, -3.0f, 1e-3f);
}

}  // namespace
