// Bike tuning records and wheel definitions over any bytes: a bike on a chassis body with the
// input's tuning and four wheels, a second tuning (its wheel replacements naming the input's
// second wheel set, as loaded data would) to blend to, then a run of operations: state-machine
// steps with the input's pedals and speeds, drive forces, blends and their updates, grips,
// impacts and the aerodynamic force. Nothing may be left in the world.
//
// Input: two 528-byte tuning records, eight 32-byte wheel definitions (four per record), then operations of
// 1 + 8 bytes (an operation byte and two float32 arguments).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/physics/PhysicsBody.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeTuning.h"

namespace {

constexpr size_t kTuning = sizeof(zyn::VehicleTuning);
constexpr size_t kWheels = 8 * sizeof(zyn::WheelDefinition);
constexpr size_t kHead = 2 * kTuning + kWheels;
constexpr size_t kOperation = 1 + 2 * sizeof(float);
constexpr uint32_t kMaxOperations = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  if (size < kHead) return 0;
  const fuzz::LowBlock tunings(data, 2 * kTuning);
  const fuzz::LowBlock wheelBlock(data + 2 * kTuning, kWheels);
  auto* tuning = reinterpret_cast<zyn::VehicleTuning*>(tunings.get());
  auto* wheels = reinterpret_cast<zyn::WheelDefinition*>(wheelBlock.get());
  // Each record's replacements name its own wheel set (the second four for the second
  // record), or nothing, as relocated data would.
  for (uint32_t record = 0; record < 2; ++record) {
    for (uint32_t i = 0; i < 4; ++i) {
      const uint32_t at = zyn::bike_tuning::kWheelReplacements + 4 * i;
      auto* bytes = reinterpret_cast<uint8_t*>(&tuning[record]) + at;
      uint32_t word = 0;
      std::memcpy(&word, bytes, sizeof word);
      word = word != 0 ? zyn::Ptr32<const zyn::WheelDefinition>(&wheels[4 * record + i]).Word() : 0;
      std::memcpy(bytes, &word, sizeof word);
    }
  }

  zyn::Instance* owner = world.NewInstance(3100, zyn::Vector3{0.0f, 0.0f, 5.0f, 0.0f}, true);
  zyn::PhysicsBody* chassis = zyn::FindRigidbodyComponent(owner)->body;
  {
    zyn::Bike bike(owner, world.client.World(), &tuning[0], chassis, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f});
    for (uint32_t i = 0; i < 4; ++i) {
      bike.AddWheel(&wheels[i], {0.0f, 0.5f * i, -0.5f, 0.0f}, fuzz::FloatAt(data, size, 4 * i), wheels[i].Value(i));
    }
    const uint8_t* op = data + kHead;
    for (uint32_t n = 0; n < kMaxOperations && op + kOperation <= data + size; ++n, op += kOperation) {
      float a = 0.0f;
      float b = 0.0f;
      std::memcpy(&a, op + 1, sizeof a);
      std::memcpy(&b, op + 5, sizeof b);
      switch (op[0] % 8) {
        case 0:
          if (std::isfinite(a) && std::isfinite(b)) chassis->SetLinearVelocity({a, b, 0.0f, 0.0f});
          break;
        case 1: bike.RunStateMachine(op[0] & 0x10, op[0] & 0x20, op[0] & 0x40, op[0] & 0x80, a); break;
        case 2:
          bike.state = static_cast<int32_t>(op[1] % 13);
          bike.flags ^= static_cast<uint32_t>(op[2]) << (op[3] % 25);
          bike.revTimer = b;
          break;
        case 3: (void)bike.ComputeDriveForce(op[0] & 0x10); break;
        case 4: bike.BlendToTuning(&tuning[(op[0] >> 3) & 1], a); break;
        case 5: bike.UpdateTuningBlend(a); break;
        case 6: {
          bike.frameTime = a;
          (void)bike.GetLongitudinalGrip(*bike.wheelDefinitions[op[1] % 4]);
          (void)bike.GetLateralGrip(*bike.wheelDefinitions[op[1] % 4]);
          break;
        }
        default: {
          bike.AccumulateImpact(a, b);
          zyn::Vector3 aero = {};
          bike.GetAeroForce(&aero);
          break;
        }
      }
      if (bike.impactFront > 1.0f || bike.impactBack > 1.0f || bike.gear < 0) __builtin_trap();
    }
  }
  world.Release(owner);
  world.Finish();
  return 0;
}
