#pragma once
// Lays out a unit's lights as the world reads them: the placed light records of the
// contents (full light records, unregistered, their saved values the authored ones) and
// the light table of the settings (current values the authored ones).
//
//   unit.placedLights.push_back({.entryUnit = 10, .entryIndex = 0, .radius = 4.0f});
//   unit.unitLights.push_back({.on = 1, .intensity = 0.5f});

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct PlacedLightSource {
  uint16_t entryUnit = 0;   // the unit light reference: unit id (0: none) and index
  uint8_t entryIndex = 0;
  int32_t type = 0;
  float radius = 1.0f;
  float intensity = 1.0f;
  float rangeScale = 1.0f;
  uint8_t colour[3] = {255, 255, 255};
  uint8_t modeFlags = 0x5;  // lit in play, in the ordinary views (mask set 0)
  uint16_t group = 0;
  uint8_t distanceFade = 0;
  uint8_t distanceFadeReversed = 0;
  float fadeStart = 0.0f;
  float fadeRange = 0.0f;
  uint8_t disabled = 0;
  float position[3] = {};  // row 3 of its matrix
};

struct UnitLightEntrySource {
  uint8_t on = 1;
  uint8_t flags = 0;
  float intensity = 1.0f;
  float range = 1.0f;
  uint32_t switchMode = 2;  // always lit
  uint16_t controllerId = 0;
};

/// A placed light descriptor with its own light type data.
struct LightDescriptorSource {
  std::string name = "lamp";
  uint32_t type = 0;
  float typeRadius = 2.0f;
  float typeIntensity = 1.0f;
  uint8_t typeColour[3] = {255, 255, 255};
  bool hasIntensity = false;
  float intensity = 0.0f;
  bool hasRadius = false;
  float radius = 0.0f;
  uint8_t modeBits = 0x5;  // lit in play, in the ordinary views (mask set 0)
  int16_t word = 0;        // written through the descriptor's word pointer when non-zero
  float position[3] = {};
};

/// The contents' light list and records.
void LayOutPlacedLights(ByteLayout& out, uint32_t contents, const std::vector<PlacedLightSource>& lights);
/// The contents' light descriptors and their type data.
void LayOutLightDescriptors(ByteLayout& out, uint32_t contents, const std::vector<LightDescriptorSource>& descriptors);
/// The settings' light table.
void LayOutUnitLightTable(ByteLayout& out, uint32_t settings, const std::vector<UnitLightEntrySource>& entries);

}  // namespace packer
