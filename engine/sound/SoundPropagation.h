#pragma once
// The registry of sound-propagation zones of the loaded units. Units register their zone data
// when they load and when the world origin shifts, and unregister it when they unload. Its
// propagation step stays switched off: the sound start-up disables it and every sound update
// disables it again before its Update, so Update and the nodes' source registration return
// at once and every positional sound takes the direct gain.
//
//   zyn::GetSoundPropagation().RegisterUnit(unit, zeroShift);   // the unit has loaded
//   zyn::GetSoundPropagation().UnregisterUnit(unit);            // it leaves
//   zyn::GetSoundPropagation().Disable();                       // start-up and every frame
//
// Main thread only.

#include <cstdint>
#include <map>
#include <unordered_map>

#include "engine/instance/units/UnitSoundPropagation.h"
#include "engine/sound/SoundParams.h"

namespace zyn {

struct StreamUnit;

/// A registered unit's record.
struct SoundPropagationUnit {
  uint16_t unitId = 0;
  StreamUnit* unit = nullptr;
  uint32_t zoneCount = 0;
  uint32_t linkPortalCount = 0;
  const SoundZone* zones = nullptr;
  const uint8_t* linkPortals = nullptr;
  const SoundPropagationBounds* bounds = nullptr;
  float offset[3] = {};  // minus the unit's origin, plus every shift since
};

/// A zone's kept parameters: its first five words, the first replaced by the zone key.
struct SoundZoneParameters {
  uint32_t words[kSoundZoneParameterWords];
};

/// The key of a zone: the unit id in the upper half, the zone id's low half below.
uint32_t SoundZoneKey(uint16_t unitId, int32_t zoneId);

class SoundPropagation {
 public:
  inline static constexpr uint32_t kNoZoneKey = 0xFFFFFFFFu;

  /// Frees the source list and clears the enabled flag.
  void Disable();
  bool IsEnabled() const { return enabled_; }
  /// The per-frame step; nothing while disabled.
  void Update(const float listenerPosition[4]);
  /// A node's property block joins with the listener it is heard by, or leaves; nothing
  /// while disabled.
  void AddSource(const SoundProperties* props, const void* listener);
  void RemoveSource(const SoundProperties* props);
  /// Sources registered since the registry was last disabled.
  uint32_t SourceCount() const { return static_cast<uint32_t>(sources_.size()); }

  /// A unit with zone data enters (or, already in, moves by `shift`).
  void RegisterUnit(StreamUnit& unit, const float shift[3]);
  /// A unit leaves with its zones, portals and the listener zone when it lay there.
  void UnregisterUnit(const StreamUnit& unit);

  /// The record of a registered unit, or null.
  const SoundPropagationUnit* FindUnit(int32_t unitId) const;
  /// Zones over every registered unit.
  uint32_t TotalZoneCount() const { return totalZoneCount_; }
  /// The unit id owning a zone or link-portal record; -1 when none.
  int32_t OwnerOf(const void* record) const;
  /// The parameters kept for a zone key, or null.
  const SoundZoneParameters* ZoneParameters(uint32_t key) const;
  /// The zone the listener stands in (the propagation step's; null and kNoZoneKey: none).
  void SetListenerZone(uint32_t key, const SoundZone* zone);
  uint32_t ListenerZoneKey() const { return listenerZoneKey_; }
  const SoundZone* ListenerZone() const { return listenerZone_; }
  /// Forgets every unit (the registry's start).
  void Clear();

 private:
  void SumZones();

  uint32_t listenerZoneKey_ = kNoZoneKey;
  const SoundZone* listenerZone_ = nullptr;
  std::map<uint16_t, SoundPropagationUnit> units_;
  std::unordered_map<const void*, uint16_t> owners_;
  std::unordered_map<uint32_t, SoundZoneParameters> zoneParameters_;
  std::unordered_map<const SoundProperties*, const void*> sources_;  // block -> its listener
  uint32_t totalZoneCount_ = 0;
  bool enabled_ = true;  // set by construction
};

SoundPropagation& GetSoundPropagation();

}  // namespace zyn
