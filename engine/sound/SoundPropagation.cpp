/*
 * Keeps track of which loaded unit owns which sound zones and link portals. RegisterUnit files a
 * record under the unit id, maps the address of each zone and portal to that id and stores zone
 * parameters by key; UnregisterUnit undoes all but the parameters. Records and owner keys point
 * into the unit's data, so a unit has to be unregistered before that data is freed. The source
 * list is separate and takes entries only while the registry is enabled.
 */
#include "engine/sound/SoundPropagation.h"

#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

const UnitSoundPropagation* PropagationDataOf(const StreamUnit& unit) {
  const UnitData* data = unit.unitData;
  const UnitContents* contents = data != nullptr ? data->contents.Get() : nullptr;
  return contents != nullptr ? contents->soundPropagation.Get() : nullptr;
}

}  // namespace

uint32_t SoundZoneKey(uint16_t unitId, int32_t zoneId) {
  // Unit 3 with zone 5 gives 0x00030005. The mask matters for negative zone ids: without it, the
  // sign bits of -2 would overwrite the unit half.
  return (static_cast<uint32_t>(unitId) << 16) | (static_cast<uint32_t>(zoneId) & 0xFFFFu);
}

void SoundPropagation::Disable() {
  // RemoveSource does nothing once the flag is off, so entries left here would outlive their
  // property blocks.
  sources_.clear();
  enabled_ = false;
}

// Nothing enables the registry once it is off, so its step is never needed.
void SoundPropagation::Update(const float*) {}

void SoundPropagation::AddSource(const SoundProperties* props, const void* listener) {
  if (enabled_ && props != nullptr) sources_[props] = listener;
}

void SoundPropagation::RemoveSource(const SoundProperties* props) {
  if (enabled_) sources_.erase(props);
}

void SoundPropagation::RegisterUnit(StreamUnit& unit, const float shift[3]) {
  const UnitSoundPropagation* data = PropagationDataOf(unit);
  if (data == nullptr) return;
  const auto unitId = static_cast<uint16_t>(unit.unitId);
  auto found = units_.find(unitId);
  // A second registration only means that the world origin moved. The zone tables are keyed by
  // address and id, so only the offset changes.
  if (found != units_.end()) {
    for (int axis = 0; axis < 3; ++axis) found->second.offset[axis] += shift[axis];
    return;
  }
  SoundPropagationUnit& record = units_[unitId];
  record.unitId = unitId;
  record.unit = &unit;
  record.zoneCount = data->zoneCount;
  record.linkPortalCount = data->linkPortalCount;
  record.zones = data->zones.Get();
  record.linkPortals = data->linkPortals.Get();
  record.bounds = data->bounds.Get();
  const StoredVector* origin = GetUnitOrigin(unit);
  const float originWords[3] = {origin != nullptr ? origin->x : 0.0f, origin != nullptr ? origin->y : 0.0f,
                                origin != nullptr ? origin->z : 0.0f};
  // With an origin x of 100 and no shift the offset is -100; a later shift of 25 makes it -75.
  for (int axis = 0; axis < 3; ++axis) record.offset[axis] = shift[axis] - originWords[axis];
  for (uint32_t z = 0; z < record.zoneCount; ++z) {
    const SoundZone& zone = record.zones[z];
    owners_[&zone] = unitId;
    // A zone with id -1 has an owner, entered above, but no parameters.
    if (zone.id == -1) continue;
    const uint32_t key = SoundZoneKey(unitId, zone.id);
    auto kept = zoneParameters_.find(key);
    // Parameters outlive their unit, so a unit that returns finds its old ones and keeps them
    // unless the zone is marked as replacing.
    if (kept != zoneParameters_.end() && zone.replaces == 0) continue;
    SoundZoneParameters parameters;
    std::memcpy(parameters.words, &zone, sizeof parameters.words);
    parameters.words[0] = key;
    zoneParameters_[key] = parameters;
  }
  // Link portals are raw bytes here, so record p starts p times the record size into the block.
  for (uint32_t p = 0; p < record.linkPortalCount; ++p) owners_[record.linkPortals + p * kSoundLinkPortalSize] = unitId;
  SumZones();
}

void SoundPropagation::UnregisterUnit(const StreamUnit& unit) {
  const auto unitId = static_cast<uint16_t>(unit.unitId);
  auto found = units_.find(unitId);
  if (found == units_.end()) return;
  // Has to come before the loop below, because OwnerOf finds the zone's unit through the entries
  // that the loop erases.
  if (listenerZone_ != nullptr && OwnerOf(listenerZone_) == unitId) SetListenerZone(kNoZoneKey, nullptr);
  for (auto owner = owners_.begin(); owner != owners_.end();) {
    owner = owner->second == unitId ? owners_.erase(owner) : std::next(owner);
  }
  units_.erase(found);
  SumZones();
}

const SoundPropagationUnit* SoundPropagation::FindUnit(int32_t unitId) const {
  // Checked before the cast, which would otherwise turn 0x10003 into 3 and return another unit's
  // record.
  if (unitId < 0 || unitId > 0xFFFF) return nullptr;
  auto found = units_.find(static_cast<uint16_t>(unitId));
  return found != units_.end() ? &found->second : nullptr;
}

int32_t SoundPropagation::OwnerOf(const void* record) const {
  auto found = owners_.find(record);
  return found != owners_.end() ? found->second : -1;
}

const SoundZoneParameters* SoundPropagation::ZoneParameters(uint32_t key) const {
  auto found = zoneParameters_.find(key);
  return found != zoneParameters_.end() ? &found->second : nullptr;
}

void SoundPropagation::SetListenerZone(uint32_t key, const SoundZone* zone) {
  listenerZoneKey_ = key;
  listenerZone_ = zone;
}

void SoundPropagation::Clear() {
  units_.clear();
  owners_.clear();
  zoneParameters_.clear();
  SetListenerZone(kNoZoneKey, nullptr);
  totalZoneCount_ = 0;
}

void SoundPropagation::SumZones() {
  totalZoneCount_ = 0;
  for (const auto& [id, record] : units_) totalZoneCount_ += record.zoneCount;
}

SoundPropagation& GetSoundPropagation() {
  static SoundPropagation propagation;
  return propagation;
}

}  // namespace zyn
