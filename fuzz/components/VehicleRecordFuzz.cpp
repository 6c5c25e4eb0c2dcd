// Vehicle records over any bytes: the family data and the drive data through their readers
// (words with the top bit set become addresses inside or just past the record, as relocated
// data), and an accepted record's vehicle built as its set-up builds it: a bike or a plain
// vehicle on a chassis with the record's tuning and a wheel per entry, then a step of its
// drive model. Nothing may be read outside the record nor left in the world.
#include <cstdint>
#include <span>

#include "engine/physics/PhysicsBody.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/VehicleDriveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  const fuzz::LowBlock block(data, size);
  block.RelocateMarkedWords(size);
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(block.get()), size);
  zyn::VehicleFamilyData family;
  zyn::VehicleDriveData drive;
  const char* why = nullptr;
  if (!zyn::ReadVehicleFamilyData(bytes, &family, &why) || !zyn::ReadVehicleDriveData(bytes, &drive, &why)) return 0;
  zyn::Instance* owner = world.NewInstance(3200, zyn::Vector3{0.0f, 0.0f, 5.0f, 0.0f}, true);
  zyn::PhysicsBody* chassis = zyn::FindRigidbodyComponent(owner)->body;
  const zyn::Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  const zyn::Vector3 forward = {0.0f, -1.0f, 0.0f, 0.0f};
  {
    zyn::Bike bike(owner, world.client.World(), drive.tuning.Get(), chassis, up, forward);
    float offset = -1.0f;
    for (const zyn::VehicleWheelEntry& entry : drive.Wheels()) {
      if (!bike.AddWheel(entry.definition.Get(), zyn::Vector3{0.0f, offset, -0.5f, 0.0f}, 0.5f, 0.3f)) __builtin_trap();
      offset += 0.7f;
    }
    if (bike.wheelCount != static_cast<int32_t>(drive.wheelCount)) __builtin_trap();
    bike.MountDriver(owner);
    bike.Update();
    zyn::Vector3 aero = {};
    bike.GetAeroForce(&aero);
  }
  world.Release(owner);
  world.Finish();
  return 0;
}
