#pragma once
// The stored forms of a rope's settings: the visual settings record of rope visuals and the
// rope description of rope objects, which carries the same thirteen words from its tenth.
//
//   zyn::RopeSimSettings settings;
//   if (zyn::ReadRopeDescription(bytes, size, &settings)) rope->Setup(settings, ...);

#include <cstddef>
#include <cstdint>

#include "engine/physics/RopeSim.h"

namespace zyn {

/// Thirteen little-endian words, in this order (stored layout).
struct RopeVisualSettings {
  float bendStiffness;
  float errorReduction;
  float damping;
  float gravity;
  int32_t iterations;
  float massPerLength;
  float segmentLength;
  float friction;
  int32_t restTime;  ///< whole frames
  float restSpeed;
  float constraintSoftness;
  float segmentRatio;
  float massFalloff;
};
static_assert(sizeof(RopeVisualSettings) == 52);
static_assert(offsetof(RopeVisualSettings, restTime) == 32 && offsetof(RopeVisualSettings, massFalloff) == 48);

/// Byte offset of the settings words inside a rope description.
inline constexpr uint32_t kRopeDescriptionSettingsOffset = 36;
/// Bytes a rope description needs to hold its settings.
inline constexpr uint32_t kRopeDescriptionSize = kRopeDescriptionSettingsOffset + sizeof(RopeVisualSettings);

/// The simulation settings of a visual record; canRest 0.
RopeSimSettings SettingsFromVisual(const RopeVisualSettings& record);

/// Reads the settings of a rope description of size bytes; false (out untouched) when the
/// bytes are too few. Whether the values are usable is Setup's check.
bool ReadRopeDescription(const uint8_t* description, uint32_t size, RopeSimSettings* out);

}  // namespace zyn
