// A unit's AI block as the packer writes it (waypoint sets with point assignments, use records
// with spots, usable objects with their markups, approach and assignments, a squad marker and
// linked cover points), placed in a low block as the section loader leaves it and mutated by
// (offset, word) pairs, a word with the top bit set becoming an address inside it. The unit
// check must refuse what does not fit; an accepted block is filed in a loaded slot, registered,
// worked on (spots picked and armed, occupants cleaned, modes read, set points placed, frames
// and orientations taken, usable objects weighed as candidate spots and their markups looked
// up, spawn and cover points switched), shifted, reset and unregistered, and references made
// from the input's last bytes are resolved against it.

#include <cstdint>
#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "fuzz/MutatedUnit.h"
#include "fuzz/PlacedLayout.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/UnitNpcPoints.h"
#include "game/npc/markers/MarkerPlaces.h"
#include "game/npc/markers/PassagePoints.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/markers/UsableObjectApproach.h"
#include "game/npc/markers/UsableObjectChecks.h"
#include "game/npc/markers/WaypointServices.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace {

constexpr int32_t kUnitId = 12;
constexpr int kSlot = 2;
constexpr size_t kRefBytes = 16;  // the input's last bytes: four references

const packer::ByteLayout& BaseLayout() {
  static const packer::ByteLayout layout = packer::LayOutUnitData(test::AiUnitSource(
      kUnitId,
      "waypoints 0 0 0 0 100 0 0 200 0 0\nwaypoint-assign 1 wp 2 int 5\nwaypoint-instance 2 7\nwaypoints 2 5 5 0\n"
      "use-record 10 20 0 5 2\nspot 1 0 0\nspot 2 0 0\nspot 3 0 0\nuse-record 30 20 0 5 2 disabled\n"
      "usable 40 0 0 markup 3 group 2 category 1\nusable-assign gun 2 bool 1\n"
      "usable 50 0 0 disabled attached 7 1 2 unit-markup 0 approach 10 30 45 1 wide\nsquad-marker 60 0 0 150 4 3\n"
      "cover 70 0 0 2 1 2\ncover 80 0 0 12 0\ncover 90 0 0 1\npassage 95 0 0 2\n"));
  return layout;
}

void WorkOn(zyn::UnitAiData& ai) {
  for (zyn::UseRecord& record : ai.useRecords) {
    const int32_t spot = zyn::PickSpot(record);
    zyn::ArmUseRecord(record, spot >= 0 ? record.spots.Get() + spot : nullptr);
    zyn::UseRecordWorldPosition(&record);
  }
  for (zyn::CoverPoint& cover : ai.coverPoints) zyn::RemoveCoverOccupant(cover, nullptr);
  for (zyn::WaypointSet& set : ai.waypointSets)
    for (int32_t i = -1; i <= static_cast<int32_t>(set.pointCount); ++i) zyn::WaypointModeBelow2(&set, i);
  for (zyn::UsableObject& object : ai.usableObjects) {
    zyn::UsableObjectInstance(object);
    zyn::UsableObjectFrame(object);
    zyn::CandidateSpotDistance(object, {1, 2, 3, 0}, 2, nullptr, 1);
    zyn::FindMarkup(object, nullptr);
  }
  for (zyn::WaypointSet& set : ai.waypointSets) {
    for (int32_t i = -1; i <= static_cast<int32_t>(set.pointCount); ++i) zyn::WaypointSetPoint(set, i);
    zyn::NearestWaypointPoint({1, 2, 3, 0}, set, nullptr);
    zyn::FindWaypointSetReference(&set);
  }
  for (zyn::UseRecord& record : ai.useRecords)
    for (uint16_t s = 0; s < record.spotCount; ++s) zyn::UseSpotWorldOrientation(record.spots.Get() + s);
  for (const zyn::PassagePoint& passage : ai.passagePoints)
    IsPassageOnTheWay({0, 0, 0, 0}, {1000, 0, 0, 0}, passage);
}

/// The level logic's spawn and cover points over the slot's block.
void SwitchPoints(zyn::StreamUnit& slot) {
  zyn::UnitNpcPoints& points = zyn::GetUnitNpcPoints();
  for (uint32_t i = 0; i <= points.SpawnPointCount(slot); ++i) points.SetSpawnPointEnabled(slot, i, i % 2 == 0, true);
  for (uint32_t i = 0; i <= points.CoverCount(slot); ++i) {
    points.SetCoverMatrix(slot, i, points.CoverMatrix(slot, i));
    points.IsCoverAvailable(slot, i);
    points.CoverNpcOccupant(slot, i);
  }
}

void Resolve(const uint8_t* data, size_t size) {
  if (size < kRefBytes) return;
  for (size_t at = size - kRefBytes; at + sizeof(zyn::UnitMarkerRef) <= size; at += sizeof(zyn::UnitMarkerRef)) {
    zyn::UnitMarkerRef ref;
    std::memcpy(&ref, data + at, sizeof ref);
    if (zyn::UseRecord* record = zyn::ResolveUseRecord(ref)) zyn::PickSpot(*record);
    if (zyn::CoverPoint* cover = zyn::ResolveCoverPoint(ref)) {
      for (uint16_t l = 0; l < cover->linkCount; ++l) {
        const zyn::CoverLink& link = cover->links.Get()[l];
        zyn::GetUnitCoverPoint(link.index, link.unitId);
      }
    }
    zyn::WaypointModeBelow2(zyn::ResolveWaypointSet(ref), ref.index);
    zyn::ResolveUsableObject(ref);
    zyn::ResolveSquadMarker(ref);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MutatedUnit placed(BaseLayout(), data, size, kUnitId);
  if (!placed.Accepted()) return 0;
  zyn::UnitData* unit = placed.unit();
  zyn::StreamUnit& slot = placed.FileAsLoaded(kSlot);
  zyn::UnitAiData* ai = unit->contents != nullptr ? unit->contents->aiData.Get() : nullptr;
  zyn::RegisterUnitAiData({kUnitId, ai, &slot, unit->originOffset});
  if (ai != nullptr) WorkOn(*ai);
  SwitchPoints(slot);
  Resolve(data, size);
  zyn::ShiftUnitAiData(kUnitId, {-1, 2, 0, 0});
  zyn::ResetAiRuntimeState();
  Resolve(data, size);
  zyn::UnregisterUnitAiData(kUnitId);
  zyn::ClearLoadedAiData();
  slot = zyn::StreamUnit{};
  return 0;
}
