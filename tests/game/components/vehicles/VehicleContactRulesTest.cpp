// Vehicle contact rules: vehicle shapes over the vehicle surface make no contacts, other
// pairs do; a fixed body meets no vehicle surface. The wheels' filters: the ray stops at no
// shape of the vehicle's own, of categories 3, 6 and 7, nor at a switched-off primitive or a
// dead, cast-ignored or character instance; the swept wheel stops at no fixed or left-out body.

#include "game/components/vehicles/VehicleContactRules.h"

#include <gtest/gtest.h>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/RayWorld.h"

namespace zyn {
namespace vehicle_contact_rules_test {

using ::test::V;

// Builds shapes with a chosen category and surface on a movable car, a fixed wall or a loose
// crate, and asks the contact rules and wheel filters about them directly, without a simulation
// step. Each shape reaches its surface, its primitive and its owning instance through the user
// record hung on it. The first test covers pairs of shapes, the second the ray filter and then the
// swept wheel's body filter.
class VehicleContactRulesTest : public testing::Test {
 protected:
  // The shape keeps the address of the record, so the record must outlive it and must not be
  // shared: passing the same one again would change what the earlier shape reports.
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
  // The same pair swapped: the vehicle's shape may come on either side.
  EXPECT_FALSE(VehicleContactAllowed(0, plain, wheelGap));
  EXPECT_TRUE(VehicleContactAllowed(0, chassis, plain));
  EXPECT_TRUE(VehicleContactAllowed(0, crate, plain));  // neither is a vehicle's
  // Unlike the rule above, this one looks at the surface even when the shape over it is no
  // vehicle's; against the plain wall the same chassis is allowed.
  EXPECT_FALSE(ContactAllowedUnlessSurface9(0, chassis, crate));
  EXPECT_TRUE(ContactAllowedUnlessSurface9(0, chassis, plain));
  // The order matters here: these two shapes were allowed with the chassis first, and are refused
  // once the fixed wall's shape leads.
  EXPECT_FALSE(ContactAllowedUnlessSurface9(0, plain, chassis));  // a fixed body's shape
}

TEST_F(VehicleContactRulesTest, AWheelRayStopsOnlyWhereAWheelCanStand) {
  ::test::InstanceWorld instances;
  Instance& rider = instances.Add(31);
  PhysicsBody* crate = ::test::MakeBox(physics_.world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  // The filter takes the vehicle's body as a plain integer and compares shapes against it.
  const auto vehicle = reinterpret_cast<uintptr_t>(car_);
  // Category 2 is accepted on the crate in the first row below, so it is the body that refuses
  // this shape.
  EXPECT_FALSE(VehicleShapeFilter(Shape(car_, 2, 0, records_[0]), vehicle)) << "its own chassis";
  PhysicsShape* character = Shape(crate, 1, 0, records_[1]);
  struct Case {
    const char* what;
    uint8_t category;
    bool ownedByRider;
    bool switchedOff;
    uint32_t collideFlags;
    uint32_t objectFlags;
    bool stands;
  };
  // Neighbouring rows isolate a cause: the dead object differs from the live one only in its
  // collide flag, and the switched-off primitive from category 1 of no instance only in its
  // switch.
  const Case cases[] = {
      {"plain ground", 2, false, false, 0, 0, true},
      {"category 3", 3, false, false, 0, 0, false},
      {"category 6", 6, false, false, 0, 0, false},
      {"category 7", 7, false, false, 0, 0, false},
      {"category 1 of no instance", 1, false, false, 0, 0, true},
      {"switched-off primitive", 1, false, true, 0, 0, false},
      {"a live object", 5, true, false, 0, 0, true},
      {"a dead object", 5, true, false, CollideComponent::kCollisionOff, 0, false},
      {"ignored by casts", 1, true, false, CollideComponent::kIgnoredByCast, 0, false},
      {"a character", 1, true, false, 0, ObjectData::kPlayerObject, false},
  };
  ObjectData data;
  rider.objectData = &data;
  InitCollideComponentArray();
  CollideComponent* collide = CreateCollideComponent(rider.handle.slotIndex, rider.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  // All rows share one shape, primitive and component, so each row writes every setting, including
  // those it leaves off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    character->SetCollisionClass(c.category);
    records_[1].owner = c.ownedByRider ? &rider : nullptr;
    const_cast<CollisionPrimRef*>(records_[1].primitive)->SetEnabled(!c.switchedOff);
    collide->flags = c.collideFlags;
    data.flagWord = c.objectFlags;
    EXPECT_EQ(VehicleShapeFilter(character, vehicle), c.stands);
  }
  // A null shape does not exclude a hit.
  EXPECT_TRUE(VehicleShapeFilter(nullptr, vehicle));
  // The data is a local that goes before the instances do, so the rider must let go of it first.
  rider.objectData = nullptr;
  RemoveCollideComponent(rider.handle.slotIndex, rider.handle.uniqueId);

  EXPECT_TRUE(VehicleBodyFilter(character, 0));
  EXPECT_FALSE(VehicleBodyFilter(Shape(wall_, 2, 0, records_[2]), 0)) << "fixed";
  // Shape and body are the same as in the accepted call above; this flag alone turns the answer.
  crate->flags |= PhysicsBody::kExcluded;
  EXPECT_FALSE(VehicleBodyFilter(character, 0)) << "left out";
}

}  // namespace vehicle_contact_rules_test
}  // namespace zyn
