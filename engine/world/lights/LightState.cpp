/*
 * Saves and restores what differs from the authored lighting of one unit, as a header with unit id
 * and entry count followed by fixed-size entries. CollectEntries gathers placed lights, then unit
 * light blends, then light groups; both the size query and the writer run it, so a size holds only
 * while no light changes in between. ReadLightState hands each entry to ApplyEntry, which writes
 * placed records directly and sets unit lights and groups with zero time, so they jump instead of
 * blending.
 */
#include "engine/world/lights/LightState.h"

#include <cstring>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

float OnAmount(bool on) { return on ? 1.0f : 0.0f; }

// Groups belong to the whole world, not to a unit, so they are saved and restored only with the
// unit that currently has the streaming focus.
bool IsCurrentUnit(int32_t unitId) { return GetStreamingFocusPoints().currentUnitId == unitId; }

bool IsRegistered(const LightRecord& record) {
  // The slot number alone proves nothing; the manager must hold this very record in that slot.
  const WorldLightManager* manager = GetWorldLightManager();
  return manager != nullptr && manager->GetLight(record.slot) == &record;
}

/// The entries of the unit's state, in record order.
std::vector<LightStateEntry> CollectEntries(int32_t unitId) {
  std::vector<LightStateEntry> entries;
  StreamUnit* unit = FindStreamUnit(unitId);
  if (unit != nullptr) {
    const UnitContents* contents = unit->unitData != nullptr ? unit->unitData->contents.Get() : nullptr;
    const uint32_t count = contents != nullptr ? contents->lightCount : 0;
    for (uint32_t j = 0; j < count; ++j) {
      const LightRecord* light = FindPlacedLight(*unit, j);
      if (!IsRegistered(*light)) continue;
      // An enabled light that still has its built intensity and range scale needs no entry. A
      // disabled one is written even when both values match.
      if (light->disabled == 0 && light->intensity == light->savedIntensity &&
          light->rangeScale == light->savedRangeScale) {
        continue;
      }
      entries.push_back({LightStateEntry::kPlacedLight, static_cast<uint16_t>(j), light->disabled == 0 ? uint8_t{1} : uint8_t{0},
                         0, light->intensity, light->rangeScale});
    }
  }
  if (const WorldLightManager* manager = GetWorldLightManager()) {
    // The manager's list mixes the blends of all units, hence the filter by unit id.
    for (const UnitLightBlend* blend = manager->blends; blend != nullptr; blend = blend->next) {
      if (blend->unitId != static_cast<uint32_t>(unitId)) continue;
      const UnitLightEntry* entry = FindUnitLightEntry(unit, {static_cast<uint16_t>(blend->unitId), blend->index});
      if (entry == nullptr) continue;
      // For a switch-driven light a different on state alone makes no entry, but if its range or
      // intensity differs, the on state is stored with them.
      const bool switchDriven = (entry->flags & UnitLightEntry::kSwitchDriven) != 0;
      const bool differs = blend->rangeBlend.Value() != entry->authoredRange ||
                           blend->intensityBlend.Value() != entry->authoredIntensity ||
                           (!switchDriven && blend->onBlend.target != OnAmount(entry->authoredOn != 0));
      if (!differs) continue;
      // Targets are stored, not present values: an intensity halfway from 1 to 0.5 stands at 0.75
      // but is saved as 0.5, so a restore lands on the end of the blend.
      entries.push_back({LightStateEntry::kUnitLight, blend->index, blend->onBlend.target > 0.0f ? uint8_t{1} : uint8_t{0}, 0,
                         blend->intensityBlend.target, blend->rangeBlend.target});
    }
    if (IsCurrentUnit(unitId)) {
      for (uint32_t g = 0; g < kLightGroupCount; ++g) {
        const LightGroup& group = manager->groups[g];
        if (group.rangeBlend.Value() == 1.0f && group.intensityBlend.Value() == 1.0f && group.onBlend.target == 1.0f) continue;
        entries.push_back({LightStateEntry::kGroup, static_cast<uint16_t>(g), group.onBlend.target > 0.0f ? uint8_t{1} : uint8_t{0},
                           0, group.intensityBlend.target, group.rangeBlend.target});
      }
    }
  }
  return entries;
}

void ApplyEntry(StreamUnit& unit, const LightStateEntry& entry, bool currentUnit) {
  switch (entry.kind) {
    case LightStateEntry::kPlacedLight: {
      LightRecord* light = FindPlacedLight(unit, entry.index);
      if (light == nullptr) return;
      // The entry stores on, the record stores disabled, so the value is inverted. The saved
      // copies stay untouched, and a later save still compares with the built light.
      light->disabled = entry.on != 0 ? 0 : 1;
      light->intensity = entry.first;
      light->rangeScale = entry.second;
      return;
    }
    case LightStateEntry::kUnitLight: {
      const UnitLightReference reference = {static_cast<uint16_t>(unit.unitId), static_cast<uint8_t>(entry.index)};
      // The entry's index has 16 bits but the reference only 8; without the range test, 256 would
      // wrap to light 0.
      if (entry.index > UINT8_MAX || FindUnitLightEntry(&unit, reference) == nullptr) return;
      SetUnitLightOn(reference, entry.on != 0, 0.0f);
      SetUnitLightIntensity(reference, entry.first, 0.0f);
      SetUnitLightRange(reference, entry.second, 0.0f);
      return;
    }
    case LightStateEntry::kGroup:
      if (!currentUnit || entry.index >= kLightGroupCount) return;
      SetGroupOn(entry.index, entry.on != 0, 0.0f);
      SetGroupIntensity(entry.index, entry.first, 0.0f);
      SetGroupRange(entry.index, entry.second, 0.0f);
      return;
    default:
      return;
  }
}

}  // namespace

uint32_t GetLightStateSize(int32_t unitId) {
  return static_cast<uint32_t>(kLightStateHeaderSize + CollectEntries(unitId).size() * sizeof(LightStateEntry));
}

uint32_t WriteLightState(uint8_t* record, size_t capacity, int32_t unitId) {
  const std::vector<LightStateEntry> entries = CollectEntries(unitId);
  const size_t size = kLightStateHeaderSize + entries.size() * sizeof(LightStateEntry);
  // Returns 0 with nothing written when the entries don't fit; a written state is at least the
  // header's size.
  if (size > capacity) return 0;
  const auto unitWord = static_cast<uint32_t>(unitId);
  const auto count = static_cast<uint32_t>(entries.size());
  std::memcpy(record + kLightStateUnitOffset, &unitWord, sizeof unitWord);
  std::memcpy(record + kLightStateCountOffset, &count, sizeof count);
  if (!entries.empty()) std::memcpy(record + kLightStateHeaderSize, entries.data(), entries.size() * sizeof(LightStateEntry));
  return static_cast<uint32_t>(size);
}

void ReadLightState(const uint8_t* record, size_t size) {
  if (record == nullptr || size < kLightStateHeaderSize) return;
  int32_t unitId = 0;
  uint32_t count = 0;
  std::memcpy(&unitId, record + kLightStateUnitOffset, sizeof unitId);
  std::memcpy(&count, record + kLightStateCountOffset, sizeof count);
  StreamUnit* unit = FindStreamUnit(unitId);
  // Without the unit nothing is applied, not even group entries.
  if (unit == nullptr) return;
  // The stored count is capped by the bytes present: with room for two and a half entries and a
  // count of 10, two are read.
  const size_t held = (size - kLightStateHeaderSize) / sizeof(LightStateEntry);
  if (count > held) count = static_cast<uint32_t>(held);
  const bool currentUnit = IsCurrentUnit(unitId);
  for (uint32_t i = 0; i < count; ++i) {
    LightStateEntry entry;
    // Copied out because the byte buffer promises no alignment for an entry.
    std::memcpy(&entry, record + kLightStateHeaderSize + i * sizeof(LightStateEntry), sizeof entry);
    ApplyEntry(*unit, entry, currentUnit);
  }
}

}  // namespace zyn
