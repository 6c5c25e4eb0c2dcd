#pragma once
// A surface probe of an emitter data record (loaded data, 36 bytes): the ray cast down from a
// bone of the emitter's owner and the surface entries that pick what its hit starts. Pointer
// words are relocated at load and checked to lie in the effect set that holds them.
//
//   const zyn::ProbeDescriptor& p = record.probes.Get()[i];
//   if ((p.flagsA & zyn::ProbeDescriptor::kEnabled) != 0) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

struct ProbeDescriptor {
  /// flagsA.
  static constexpr uint8_t kEnabled = 0x01;
  static constexpr uint8_t kBoneSpace = 0x02;      ///< the probe vector turns with the bone
  static constexpr uint8_t kCopiedFlag = 0x04;     ///< copied into the hit record
  static constexpr uint8_t kEndsEmitter = 0x08;    ///< a hit ends the emitter's owner effect
  static constexpr uint8_t kCallsEventHook = 0x10; ///< a hit is handed to the particle-hit hook
  static constexpr uint8_t kRayOptionA = 0x20;
  static constexpr uint8_t kRayOptionB = 0x40;
  static constexpr uint8_t kRayOptionC = 0x80;
  /// flagsB.
  static constexpr uint8_t kRayOptionD = 0x01;
  static constexpr uint8_t kRayOptionE = 0x02;
  static constexpr uint8_t kFromInstanceItself = 0x04;  ///< ignore nothing rather than the parent
  static constexpr uint8_t kTwoPasses = 0x08;
  static constexpr uint8_t kHookVelocityFromRay = 0x10;

  int32_t bone = 0;   // +0, a bone or (negative) a collision marker of the owner
  float length = 0;   // +4
  /// How far the hit point must move before the probe's hit counts again (0: every hit).
  float reprobeDistance = 0;  // +8
  uint8_t flagsA = 0;         // +12
  uint8_t flagsB = 0;         // +13
  uint8_t unread14[14] = {};
  uint16_t surfaceCount = 0;  // +28
  uint8_t unread30[2] = {};
  Ptr32<const SurfaceEntry> surfaces = nullptr;  // +32
};
static_assert(sizeof(ProbeDescriptor) == 36);
static_assert(offsetof(ProbeDescriptor, length) == 4 && offsetof(ProbeDescriptor, reprobeDistance) == 8);
static_assert(offsetof(ProbeDescriptor, flagsA) == 12 && offsetof(ProbeDescriptor, flagsB) == 13);
static_assert(offsetof(ProbeDescriptor, surfaceCount) == 28 && offsetof(ProbeDescriptor, surfaces) == 32);

}  // namespace zyn
