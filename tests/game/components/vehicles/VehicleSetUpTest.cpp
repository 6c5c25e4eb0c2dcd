// The set-up of vehicles: a wheel placed by its sphere (found by its group byte) and its
// marker, a missing one refused, a refused record making no vehicle, and the family's parts
// making their vehicles through the set-up once installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/MarkerRecord.h"
#include "game/components/vehicles/VehicleSetUp.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/families/vehicles/VehicleParts.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace vehicle_set_up_test {

// Static, so that the references' 32-bit words can name them.
uint8_t g_spheres[2][kSphereRecordSize];

void MakeSphere(uint8_t* record, uint8_t group, int16_t x, int16_t y, int16_t z, uint16_t radius) {
  std::memset(record, 0, kSphereRecordSize);
  record[3] = group;  // the group byte
  const int16_t centre[3] = {x, y, z};
  std::memcpy(record + sphere_record::kCentre, centre, sizeof centre);
  std::memcpy(record + sphere_record::kRadius, &radius, sizeof radius);
}

TEST(VehicleSetUpTest, AWheelSitsAtItsSphereWithItsMarkersHeight) {
  MakeSphere(g_spheres[0], 4, 0, -2, 1, 1);
  MakeSphere(g_spheres[1], 7, 0, 3, 1, 2);
  CollisionPrimRef primitives[2] = {{0, 0, kPrimSphere, 0, g_spheres[0]}, {0, 0, kPrimSphere, 0, g_spheres[1]}};
  MarkerRecord markers[2] = {{0, 10, 0, {0, -2, 1.5f}, {}}, {0, 11, 0, {0, 3, 2.5f}, {}}};
  CollisionSet set = {};
  set.entries = primitives;
  set.count = 2;
  set.markers = markers;
  set.markerCount = 2;
  const Vector3 centreOfMass = {0, 0.5f, 1, 0};
  WheelPlace place = {};
  ASSERT_TRUE(FindWheelPlace(set, {7, 0, 11, nullptr}, centreOfMass, &place));
  EXPECT_FLOAT_EQ(place.position.y, 2.5f) << "relative to the body's centre of mass";
  EXPECT_FLOAT_EQ(place.position.z, 0.0f);
  EXPECT_FLOAT_EQ(place.lengthA, 1.5f) << "the marker's height above the sphere";
  EXPECT_FLOAT_EQ(place.radius, 2.0f);
  EXPECT_FALSE(FindWheelPlace(set, {5, 0, 11, nullptr}, centreOfMass, &place)) << "no sphere of group 5";
  EXPECT_FALSE(FindWheelPlace(set, {4, 0, 12, nullptr}, centreOfMass, &place)) << "no marker 12";
  EXPECT_FALSE(FindWheelPlace(CollisionSet{}, {4, 0, 10, nullptr}, centreOfMass, &place));
}

TEST(VehicleSetUpTest, ARefusedRecordMakesNoVehicleAndTheInstalledPartsUseTheSetUp) {
  ::test::InstanceWorld world;
  Instance& bike = world.Add(600);
  const std::byte shortRecord[16] = {};
  EXPECT_EQ(SetUpVehicle(bike, shortRecord), nullptr);
  const VehicleParts& least = VehiclePartsSlot().Get();
  InstallGameVehicleParts();
  VehicleParts& parts = VehiclePartsSlot().Get();
  EXPECT_NE(&parts, &least);
  EXPECT_EQ(parts.CreateVehicle(bike), nullptr) << "an instance without a vehicle record gets none";
  parts.DestroyVehicle(nullptr);
  VehiclePartsSlot().Install(const_cast<VehicleParts&>(least));
}

}  // namespace vehicle_set_up_test
}  // namespace zyn
