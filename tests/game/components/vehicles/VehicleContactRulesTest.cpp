// Vehicle contact rules: vehicle shapes over the vehicle surface make no contacts, other
// pairs do; a fixed body meets no vehicle surface.

#include "game/components/vehicles/VehicleContactRules.h"

#include <gtest/gtest.h>

#include "engine/physics/shapes/ShapeUserRecord.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/RayWorld.h"

namespace zyn {
namespace vehicle_contact_rules_test {

using ::test::V;

class VehicleContactRulesTest : public testing::Test {
 protected:
  PhysicsShape* Shape(PhysicsBody* body, uint8_t category, uint8_t surface, ShapeUserRecord& record) {
    PhysicsShape* shape = physics_.world.AllocShape();
    shape->SetBox(V(1, 1, 1), V(0, 0, 0), {0, 0, 0, 1});
    body->AttachShape(shape);
    shape->SetCollisionClass(category);
    record = {nullptr, rays_.Primitive(kPrimBox, {.surface = surface}), nullptr, nullptr};
    shape->user = &record;
    return shape;
  }

  ::test::WorldFixture physics_;
  ::test::RayWorld rays_;
  PhysicsBody* car_ = ::test::MakeBox(physics_.world, 10.0f, V(2, 1, 1), V(0, 0, 5));
  PhysicsBody* wall_ = ::test::MakeFixed(physics_.world, V(5, 0, 0));
  ShapeUserRecord records_[4] = {};
};

TEST_F(VehicleContactRulesTest, VehicleShapesOverTheVehicleSurfaceMakeNoContacts) {
  PhysicsShape* wheelGap = Shape(car_, kVehicleShapeCategory, kVehicleSurfaceType, records_[0]);
  PhysicsShape* chassis = Shape(car_, kVehicleShapeCategory, 3, records_[1]);
  PhysicsShape* crate = Shape(wall_, 1, kVehicleSurfaceType, records_[2]);
  PhysicsShape* plain = Shape(wall_, 1, 2, records_[3]);
  EXPECT_FALSE(VehicleContactAllowed(0, wheelGap, plain));
  EXPECT_FALSE(VehicleContactAllowed(0, plain, wheelGap));
  EXPECT_TRUE(VehicleContactAllowed(0, chassis, plain));
  EXPECT_TRUE(VehicleContactAllowed(0, crate, plain));  // neither is a vehicle's
  EXPECT_FALSE(ContactAllowedUnlessSurface9(0, chassis, crate));
  EXPECT_TRUE(ContactAllowedUnlessSurface9(0, chassis, plain));
  EXPECT_FALSE(ContactAllowedUnlessSurface9(0, plain, chassis));  // a fixed body's shape
}

}  // namespace vehicle_contact_rules_test
}  // namespace zyn
