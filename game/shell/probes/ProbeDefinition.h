#pragma once
// A probe definition as an object's data stores it (72 bytes, read in place): a designer
// query evaluated relative to an instance (a ray, a swept sphere, a navigation ray or a ray
// against the instance-collision world), where it starts and ends, and how often it runs.
// Bytes 8 to 31 mean different things by kind; the accessors below read them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/math/Vector.h"
#include "engine/instance/objects/ObjectProbeData.h"

namespace zyn {

struct ProbeDefinition {
  /// Kinds.
  static constexpr int16_t kRay = 0;
  static constexpr int16_t kSweptSphere = 1;
  static constexpr int16_t kNavigationRay = 6;
  static constexpr int16_t kInstanceCollisionRay = 7;
  /// Refresh modes.
  static constexpr int16_t kEveryRefresh = 0;
  static constexpr int16_t kPeriodic = 1;
  static constexpr int16_t kOnDemand = 2;

  uint8_t enabled;             // +0
  uint8_t reserved1;
  int16_t kind;                // +2
  int16_t startBase;           // +4
  int16_t refreshMode;         // +6
  uint8_t kindData[24];        // +8 by kind
  uint8_t fromPreviousHit;     // +32
  uint8_t offsetPreviousHit;   // +33
  int16_t startOffsetKind;     // +34
  float startOffset[3];        // +36
  int16_t boneOrSegment;       // +48
  uint8_t reserved50[2];
  int16_t period;              // +52
  uint8_t reserved54[2];
  uint8_t classifyWithDistance;  // +56
  uint8_t classifyOnly;          // +57
  uint8_t reserved58[14];

  /// The collision mask number (rays and swept spheres).
  int16_t MaskNumber() const { return Read<int16_t>(8); }
  /// The collision class word of an instance-collision ray, and the navigation layer.
  int32_t ClassOrLayer() const { return Read<int32_t>(8); }
  /// The swept sphere's diameter.
  float Diameter() const { return Read<float>(24); }
  /// The navigation ray's reach fraction.
  float ReachFraction() const { return Read<float>(12); }
  /// The end offset kind and the end offset, wherever the kind keeps them.
  int16_t EndOffsetKind() const { return Read<int16_t>(kind == kInstanceCollisionRay ? 12 : kind == kNavigationRay ? 16 : 10); }
  Vector3 EndOffset() const {
    const uint32_t at = kind == kInstanceCollisionRay ? 16 : kind == kNavigationRay ? 20 : 12;
    return {Read<float>(at), Read<float>(at + 4), Read<float>(at + 8), 0.0f};
  }

 private:
  template <typename T>
  T Read(uint32_t offset) const {
    T value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(this) + offset, sizeof(T));
    return value;
  }
};
static_assert(sizeof(ProbeDefinition) == 72 && sizeof(ProbeDefinition) == kProbeDefinitionBytes);
static_assert(offsetof(ProbeDefinition, kind) == 2 && offsetof(ProbeDefinition, refreshMode) == 6);
static_assert(offsetof(ProbeDefinition, fromPreviousHit) == 32 && offsetof(ProbeDefinition, startOffsetKind) == 34);
static_assert(offsetof(ProbeDefinition, startOffset) == 36 && offsetof(ProbeDefinition, boneOrSegment) == 48);
static_assert(offsetof(ProbeDefinition, period) == 52 && offsetof(ProbeDefinition, classifyWithDistance) == 56);

/// The collision mask of a mask number (0 to 24); 0 for any other number.
uint32_t ProbeCollisionMask(int32_t number);

}  // namespace zyn
