// The push-out of fast bodies in the pose integration, against a sweeper double that knows
// one wall.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/contacts/ContinuousPushOut.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeSweeper.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// A wall filling x > wallX, its distances measured along x, reporting `normal`; records the
/// shapes it swept. With `alwaysHit` every sweep answers a centre one unit behind the surface.
class WallSweeper final : public zyn::ShapeSweeper {
 public:
  explicit WallSweeper(float wallX, bool alwaysHit = false, const zyn::Vector3& normal = V(-1, 0, 0))
      : wallX_(wallX), alwaysHit_(alwaysHit), normal_(normal) {}
  bool SweepShape(zyn::PhysicsWorld&, zyn::ShapeSweepResult* result, zyn::PhysicsShape& shape,
                  const zyn::Vector3& position, const zyn::Quaternion& orientation, float radius,
                  bool alongVelocity) override {
    swept.push_back(&shape);
    lastAlongVelocity = alongVelocity;
    const zyn::Vector3 end = zyn::phys::Add(position, zyn::QuaternionRotate(orientation, shape.localPosition));
    result->normal = normal_;
    if (alwaysHit_) {
      result->distance = -1.0f;
      return true;
    }
    const zyn::Vector3 start = shape.collisionEntry->position;
    const float reach = end.x + (end.x > start.x ? radius : -radius);
    if (!(start.x <= wallX_ && reach > wallX_)) return false;
    result->distance = wallX_ - end.x;
    return true;
  }
  std::vector<zyn::PhysicsShape*> swept;
  bool lastAlongVelocity = false;

 private:
  float wallX_;
  bool alwaysHit_;
  zyn::Vector3 normal_;
};

/// A weightless world with one sphere of radius 1 at the origin moving along x.
struct FastSphere {
  explicit FastSphere(float speed) {
    f.world.SetGravity(V(0, 0, 0));
    body = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(0, 0, 0));
    body->shapes->SetSphere(1.0f, V(0, 0, 0));
    body->SetLinearVelocity(V(speed, 0, 0));
  }
  test::WorldFixture f;
  zyn::PhysicsBody* body;
};

TEST(ContinuousPushOutTest, AFastSphereEndsHalfItsRadiusInFrontOfTheWall) {
  WallSweeper wall(5.0f);
  zyn::ScopedService<zyn::ShapeSweeper> use(zyn::ShapeSweeperSlot(), wall);
  FastSphere s(8.0f);
  s.f.world.Step(1.0f, false);
  EXPECT_NEAR(s.body->position.x, 4.5f, 1e-5f);
  EXPECT_EQ(s.body->flags & zyn::PhysicsBody::kFastMoving, 0u);
  // The entry follows the pushed pose.
  EXPECT_NEAR(s.body->shapes->collisionEntry->position.x, 4.5f, 1e-5f);
  EXPECT_FALSE(wall.lastAlongVelocity);
}

TEST(ContinuousPushOutTest, ABodyInsideItsMarginIsNeverSwept) {
  WallSweeper wall(0.9f);
  zyn::ScopedService<zyn::ShapeSweeper> use(zyn::ShapeSweeperSlot(), wall);
  // 1.5 x 0.6 stays below the radius 1.
  FastSphere s(0.6f);
  s.f.world.Step(1.0f, false);
  EXPECT_TRUE(wall.swept.empty());
  EXPECT_NEAR(s.body->position.x, 0.6f, 1e-6f);
  // A flag set before the step sweeps anyway.
  s.body->flags |= zyn::PhysicsBody::kFastMoving;
  s.f.world.Step(1.0f, false);
  EXPECT_FALSE(wall.swept.empty());
  EXPECT_NEAR(s.body->position.x, 0.4f, 1e-5f);
}

TEST(ContinuousPushOutTest, PushingAlongTheVelocityGoesBackTheWayItCame) {
  // The wall reports a normal across the motion: only the velocity's way leads back out.
  WallSweeper wall(5.0f, false, V(0, 0, 1));
  zyn::ScopedService<zyn::ShapeSweeper> use(zyn::ShapeSweeperSlot(), wall);
  FastSphere s(8.0f);
  s.body->flags |= zyn::PhysicsBody::kPushAlongVelocity;
  s.f.world.Step(1.0f, false);
  EXPECT_TRUE(wall.lastAlongVelocity);
  EXPECT_NEAR(s.body->position.x, 4.5f, 1e-2f);
  EXPECT_NEAR(s.body->position.z, 0.0f, 1e-6f);
  // Without the bit the push follows the reported normal; as that never leads out of this
  // wall, the shape takes its four pushes of 0.5 - 0.3.
  WallSweeper across(12.8f, false, V(0, 0, 1));
  zyn::ScopedService<zyn::ShapeSweeper> useAcross(zyn::ShapeSweeperSlot(), across);
  s.body->flags &= ~zyn::PhysicsBody::kPushAlongVelocity;
  s.f.world.Step(1.0f, false);
  EXPECT_NEAR(s.body->position.x, 12.5f, 1e-2f);
  EXPECT_NEAR(s.body->position.z, 4 * 0.2f, 1e-4f);
}

TEST(ContinuousPushOutTest, AFourthPushEndsTheSweepsOfTheOtherShapes) {
  WallSweeper wall(0.0f, true);
  zyn::ScopedService<zyn::ShapeSweeper> use(zyn::ShapeSweeperSlot(), wall);
  FastSphere s(8.0f);
  zyn::PhysicsShape* second = s.f.world.AllocShape();
  second->SetSphere(1.0f, V(0, 0, 3));
  s.body->AttachShape(second);
  s.f.world.Step(1.0f, false);
  ASSERT_EQ(wall.swept.size(), static_cast<size_t>(zyn::kMaxPushesPerShape));
  for (zyn::PhysicsShape* shape : wall.swept) EXPECT_EQ(shape, second) << "the head of the body's list only";
}

TEST(ContinuousPushOutTest, MarginRulesFollowTheEntryFlags) {
  test::WorldFixture f;
  zyn::PhysicsBody* body = test::MakeBox(f.world, 1.0f, V(2, 2, 2), V(0, 0, 0));
  zyn::PhysicsShape& shape = *body->shapes;
  shape.SetSphere(1.0f, V(0, 0, 0));
  zyn::CollisionGeomEntry& entry = *shape.collisionEntry;
  using E = zyn::CollisionGeomEntry;
  struct Row {
    uint8_t flags;
    float move;
    bool beyond;
  };
  const Row rows[] = {
      {E::kTestsStatic | E::kSweptStatic, 0.7f, true},       // 1.05 > 1
      {E::kTestsStatic | E::kSweptStatic, 0.6f, false},      // 0.9 < 1
      {E::kDynamicPairs | E::kSweptDynamic, 0.7f, true},
      {E::kSweptStatic, 5.0f, false},                         // meets nothing
      {E::kTestsStatic, 5.0f, false},                         // sweeps nothing
      {E::kTestsStatic | E::kSweptStaticToo, 0.0f, true},    // always swept
  };
  for (const Row& row : rows) {
    entry.flags = row.flags;
    EXPECT_EQ(shape.MovedBeyondMargin(V(row.move, 0, 0), zyn::phys::Identity()), row.beyond)
        << "flags " << int(row.flags) << " move " << row.move;
  }
  // The shape's local offset turns with the new orientation.
  entry.flags = E::kTestsStatic | E::kSweptStatic;
  shape.SetLocalPosition(V(0, 0, 1));
  const zyn::Quaternion halfTurn = zyn::Quaternion::FromAxisAngle(V(1, 0, 0), 3.14159265f);
  EXPECT_TRUE(shape.MovedBeyondMargin(V(0, 0, 0), halfTurn));
}

}  // namespace
