// Personal light family data: any bytes through the reader, then frames of the light's item
// routine and state switches picked by the input. The light state must be the one asked for
// and the charge must stay within 0 and 1.
//
// Input: 8 control bytes, then the family data's bytes.
#include <cstdint>
#include <span>

#include "engine/instance/componentcore/UserDataComponent.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/PersonalLight.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  constexpr size_t kControl = 8;
  if (size < kControl) return 0;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data) + kControl, size - kControl);
  zyn::PersonalLightFamilyData light;
  const char* why = nullptr;
  if (!zyn::ReadPersonalLightFamilyData(bytes, &light, &why)) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  zyn::Instance* lamp = world.NewInstance(990, zyn::Vector3{}, false);
  auto* family = new zyn::FamilyState;
  zyn::GetOrCreateUserDataComponent(*lamp).Push(family);
  family->charge = static_cast<float>(data[0]) / 255.0f;
  for (size_t i = 1; i < kControl; ++i) {
    family->stateFlags = (data[i] & 1) != 0 ? zyn::kLightSwitchedOn : 0;
    family->personalLight.boost = data[i] & 2;
    const float dt = static_cast<float>(data[i] >> 2);
    const int32_t state = zyn::UpdatePersonalLight(*lamp, light, dt);
    if (state != family->personalLight.lightState) __builtin_trap();
    if (!(family->charge >= 0.0f && family->charge <= 1.0f)) __builtin_trap();
    const int32_t next = static_cast<int8_t>(data[i]) / 16;
    if (zyn::SetPersonalLightState(*lamp, light, next) != next) __builtin_trap();
  }
  zyn::DestroyUserDataComponent(*lamp);
  world.Release(lamp);
  world.Finish();
  return 0;
}
