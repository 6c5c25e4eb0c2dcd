#pragma once
// A light definition of an effect set's light array (loaded data, 656 bytes): how a light
// effect lights its instance (a standalone light at a marker, a ray from one marker or a ray
// between two), its colours and radii at the ray's two ends and the parameter block of the
// dynamic light it makes. The set carries no count for the array; an entry is used only when
// it lies inside the set's resource.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/world/emitters/EffectSetRecord.h"

namespace zyn {

struct LightDefinition {
  /// flags: may be spawned by restricted references.
  static constexpr uint8_t kRestrictedAllowed = 0x1;
  /// Modes: a ray of `range` from marker A along its -z, or a ray from marker A to marker B.
  static constexpr uint8_t kRayFromMarker = 0;
  static constexpr uint8_t kRayBetweenMarkers = 1;
  /// Bytes of the dynamic light's parameter block.
  static constexpr uint32_t kParameterBytes = 632;

  uint8_t mode = 0;              // +0
  uint8_t unread1 = 0;
  int16_t range = 0;             // +2; 0 with a mode other than 1 makes a standalone light
  int8_t lightValueA = 0;        // +4, the light's priority
  uint8_t unread5 = 0;
  int16_t defaultMarkerA = 0;    // +6
  uint16_t markerB = 0;          // +8
  uint8_t endColour[3] = {};     // +10
  uint8_t flags = 0;             // +13
  uint16_t endRadius = 0;        // +14
  int16_t lightValueB = 0;       // +16, the light's lifetime
  int16_t firstSetting = 0;      // +18, the fade-in; positive starts the light dark
  int16_t secondSetting = 0;     // +20, the fade-out
  int8_t lightId = 0;            // +22, the effect id and the light's id
  uint8_t unread23 = 0;
  uint8_t parameters[kParameterBytes] = {};  // +24; its float at +64 is the start radius

  /// The start radius: the parameter block's float at record offset 64.
  float StartRadius() const;
  /// The start colour: the parameter block's bytes at record offsets 140..142.
  const uint8_t* StartColour() const { return parameters + (kStartColourOffset - kParametersOffset); }

  static constexpr uint32_t kParametersOffset = 24;
  static constexpr uint32_t kStartRadiusOffset = 64;
  static constexpr uint32_t kStartColourOffset = 140;
};
static_assert(sizeof(LightDefinition) == EffectSetRecord::kLightDefinitionBytes);
static_assert(offsetof(LightDefinition, range) == 2 && offsetof(LightDefinition, lightValueA) == 4);
static_assert(offsetof(LightDefinition, defaultMarkerA) == 6 && offsetof(LightDefinition, markerB) == 8);
static_assert(offsetof(LightDefinition, endColour) == 10 && offsetof(LightDefinition, flags) == 13);
static_assert(offsetof(LightDefinition, endRadius) == 14 && offsetof(LightDefinition, lightValueB) == 16);
static_assert(offsetof(LightDefinition, firstSetting) == 18 && offsetof(LightDefinition, secondSetting) == 20);
static_assert(offsetof(LightDefinition, lightId) == 22);
static_assert(offsetof(LightDefinition, parameters) == LightDefinition::kParametersOffset);

inline float LightDefinition::StartRadius() const {
  float radius = 0.0f;
  const uint8_t* at = parameters + (kStartRadiusOffset - kParametersOffset);
  std::memcpy(&radius, at, sizeof radius);
  return radius;
}

}  // namespace zyn
