/*
 * Registers a unit's winds with the wind system when the unit loads and takes them out when it
 * leaves. The wind system keeps pointers into the unit's contents, so the contents must stay in
 * place until the unload call has run. The unit's own and part winds are found again by unit id,
 * the volumes by the address of their wind data.
 */
#include "engine/fx/UnitWinds.h"

#include <cstdint>
#include <cstring>

#include "engine/fx/WindSystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

// The most part winds registered for one unit: no more can fit the table.
constexpr uint32_t kMostPartWinds = WindSystem::kSlotCount;

UnitContents* ContentsOf(const StreamUnit& unit) {
  return unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
}

WindKind KindOfShape(uint8_t shape) {
  switch (shape) {
    case UnitWindVolume::kSphere: return WindKind::kSphere;
    case UnitWindVolume::kPath: return WindKind::kPath;
    case UnitWindVolume::kRing: return WindKind::kRing;
    // AddObjectWind ignores this kind, so an unknown shape registers nothing.
    default: return WindKind::kNone;
  }
}

void AddWindVolume(UnitWindVolume& volume) {
  // One point is needed per node, and the node count must fit the local array.
  if (volume.dataType != UnitWindVolume::kWindData || volume.wind.nodeCount == 0 ||
      volume.wind.nodeCount > WindSourceData::kMostNodes || volume.pointCount < volume.wind.nodeCount)
    return;
  // The stored points are packed floats: copied into the wind's aligned vectors.
  Vector3 points[WindSourceData::kMostNodes] = {};
  // Three floats are copied per point; the fourth component stays 0.
  for (uint32_t i = 0; i < volume.wind.nodeCount; ++i)
    std::memcpy(&points[i], volume.points.Get() + i * UnitWindVolume::kPointFloats, 3 * sizeof(float));
  AddObjectWind(KindOfShape(volume.shape), &volume.wind, points);
}

}  // namespace

void EffectsOnUnitLoaded(StreamUnit& unit) {
  UnitContents* contents = ContentsOf(unit);
  // A negative id must stop here, since the cast would turn -1 into 65535.
  if (contents == nullptr || unit.unitId < 0) return;
  const auto unitId = static_cast<uint16_t>(unit.unitId);
  WindSourceData* partWinds[kMostPartWinds] = {};
  const void* parts[kMostPartWinds] = {};
  const uint32_t partCount = contents->windPartCount < kMostPartWinds ? contents->windPartCount : kMostPartWinds;
  for (uint32_t i = 0; i < partCount; ++i) {
    UnitPartWind& part = contents->windParts.Get()[i];
    partWinds[i] = &part.wind;
    // A null part makes AddUnitWind skip this wind.
    parts[i] = WindWorldSlot().Get().PartById(unitId, part.partId);
  }
  AddUnitWind(unitId, contents->wind.Get(), partWinds, parts, partCount);
  for (uint32_t i = 0; i < contents->windVolumeCount; ++i) AddWindVolume(contents->windVolumes.Get()[i]);
}

void EffectsOnUnitUnloaded(StreamUnit& unit) {
  const UnitContents* contents = ContentsOf(unit);
  if (contents == nullptr || unit.unitId < 0) return;
  RemoveUnitWind(static_cast<uint16_t>(unit.unitId));
  for (uint32_t i = 0; i < contents->windVolumeCount; ++i) RemoveObjectWind(&contents->windVolumes.Get()[i].wind);
}

}  // namespace zyn
