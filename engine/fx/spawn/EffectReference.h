#pragma once
// An effect reference as object and animation data carry it (loaded, little-endian): what
// `zyn::SpawnEffect` makes or does, and the values its kind reads.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zyn {

struct EffectReference {
  /// Reference kinds with an action; every other kind from 10 to 47 does nothing.
  static constexpr uint16_t kParticleEmitter = 10;
  static constexpr uint16_t kFlash = 11;
  static constexpr uint16_t kParticleEmitterAlso = 12;
  static constexpr uint16_t kRumble = 13;
  static constexpr uint16_t kLight = 15;
  static constexpr uint16_t kStop = 18;
  static constexpr uint16_t kMeshPartBit = 20;
  static constexpr uint16_t kKill = 21;
  static constexpr uint16_t kStopAlso = 23;
  static constexpr uint16_t kKillAlso = 24;
  static constexpr uint16_t kTimedWind = 35;
  static constexpr uint16_t kFXInstance = 47;

  uint16_t kind = 0;    // +0
  int16_t first = 0;    // +2
  int16_t second = 0;   // +4
  int16_t third = 0;    // +6
  uint8_t fourth[4] = {};  // +8: a 16-bit id, a 32-bit value or an f32 duration, by kind
  uint8_t fifth[4] = {};   // +12: rumble only
  uint8_t sixth[4] = {};   // +16: rumble only

  int16_t FourthId() const { return Read<int16_t>(fourth); }
  int32_t FourthValue() const { return Read<int32_t>(fourth); }
  float FourthFloat() const { return Read<float>(fourth); }
  /// Kind 47's 32-bit effect id over the second and third values.
  int32_t WideId() const {
    int32_t id = 0;
    std::memcpy(&id, &second, sizeof id);
    return id;
  }

  template <class T>
  static T Read(const uint8_t (&bytes)[4]) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
};
static_assert(sizeof(EffectReference) == 20);
static_assert(offsetof(EffectReference, first) == 2 && offsetof(EffectReference, second) == 4);
static_assert(offsetof(EffectReference, third) == 6 && offsetof(EffectReference, fourth) == 8);
static_assert(offsetof(EffectReference, fifth) == 12 && offsetof(EffectReference, sixth) == 16);

}  // namespace zyn
