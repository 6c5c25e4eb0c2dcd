/*
 * Keeps a discovery row for each map of the table and answers which image to show and where a
 * position lies on a map. rows_[i] and table_.records[i] are paired by index. SetMapTable sets
 * only the table and the count, so ResetDiscovery or LoadDiscovery must follow to give the rows
 * their map ids. OnUnit then marks maps as units are entered, and the save methods carry the rows
 * to and from a block.
 */
#include "game/ui/map/WorldMap.h"

#include <cmath>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/ui/map/WorldMapSaveBlock.h"

namespace zyn {

namespace {

constexpr const char* kNoImageName = "null";

// A record can say it has no image in three ways: a null name, an empty one or the word "null".
bool HasImage(const WorldMapRecord& record) {
  const char* name = record.imageName.Get();
  return name != nullptr && name[0] != '\0' && std::strcmp(name, kNoImageName) != 0;
}

}  // namespace

MapRatio MapRatioBetween(const Vector3& a, const Vector3& b, const Vector3& position) {
  const float spanX = std::fabs(b.x - a.x);
  const float spanY = std::fabs(b.y - a.y);
  if (spanX == 0.0f || spanY == 0.0f) return {};
  // The absolute value lets the corners come in either order: from 300 to 100, position 250 gives
  // 0.25. Nothing is clamped, so a point beyond the corners can exceed 1.
  return {std::fabs((position.x - a.x) / spanX), std::fabs((position.y - a.y) / spanY)};
}

void WorldMap::SetMapTable(WorldMapTable table) {
  if (table.records == nullptr) table.count = 0;
  if (table.count > kMaxMaps) {
    Log("World map: %u maps listed, the %u past %u are ignored", table.count, table.count - kMaxMaps, kMaxMaps);
    table.count = kMaxMaps;
  }
  table_ = table;
  mapCount_ = table.count;
}

void WorldMap::OnUnit(int32_t unitId) {
  lastUnit = unitId;
  ++unitsHeard;
  // A negative id means no unit; the cast would turn it into a huge map id.
  if (unitId >= 0) MarkMapDiscovered(static_cast<uint32_t>(unitId));
}

void WorldMap::MarkMapDiscovered(uint32_t unitId) {
  for (uint32_t i = 0; i < mapCount_; ++i) {
    DiscoveryRow& row = rows_[i];
    if (row.mapId != unitId) continue;
    // A map already discovered keeps its order, so entering it again does not make it the newest.
    if (!row.discovered) {
      row.discovered = true;
      // Counted after the flag is set, so the row includes itself. With two maps discovered
      // already, this one gets 3.
      row.order = DiscoveredCount();
    }
    return;
  }
}

void WorldMap::ResetDiscovery() {
  for (uint32_t i = 0; i < mapCount_; ++i) {
    rows_[i].mapId = table_.records[i].mapId;
    rows_[i].discovered = table_.records[i].initiallyDiscovered != 0;
  }
}

uint32_t WorldMap::DiscoveredCount() const {
  uint32_t discovered = 0;
  for (uint32_t i = 0; i < mapCount_; ++i) discovered += rows_[i].discovered ? 1 : 0;
  return discovered;
}

uint32_t WorldMap::GetSaveSize() const {
  return static_cast<uint32_t>(sizeof(WorldMapSaveHead) + sizeof(WorldMapSaveRow) * mapCount_);
}

void WorldMap::SaveDiscovery(uint8_t* block, uint32_t bytes) const {
  if (block == nullptr || bytes < sizeof(WorldMapSaveHead)) return;
  // A 40-byte block has room for (40 - 12) / 12 = 2 rows.
  const uint32_t room = static_cast<uint32_t>((bytes - sizeof(WorldMapSaveHead)) / sizeof(WorldMapSaveRow));
  WorldMapSaveHead head;
  // Read back first, because the whole head is written over the block at the end.
  std::memcpy(&head.entryHead, block, sizeof(head.entryHead));  // the save code's word stays
  head.reserved = 0;
  head.count = mapCount_ < room ? mapCount_ : room;
  for (uint32_t i = 0; i < head.count; ++i) {
    const WorldMapSaveRow row = {rows_[i].mapId, rows_[i].discovered ? 1u : 0u, rows_[i].order};
    std::memcpy(block + sizeof(head) + sizeof(row) * i, &row, sizeof(row));
  }
  std::memcpy(block, &head, sizeof(head));
}

bool WorldMap::LoadDiscovery(const uint8_t* block, uint32_t bytes) {
  WorldMapSaveHead head;
  if (block == nullptr || bytes < sizeof(head)) return false;
  std::memcpy(&head, block, sizeof(head));
  // Dividing the bytes, not multiplying the count, keeps a huge count from overflowing past the
  // test. It comes before the rows are touched, so a refusal changes nothing.
  if (head.count > (bytes - sizeof(head)) / sizeof(WorldMapSaveRow)) {
    Log("World map save block refused: %u rows in %u bytes", head.count, bytes);
    return false;
  }
  if (head.count > kMaxMaps) {
    Log("World map save block: %u rows, the %u past %u are ignored", head.count, head.count - kMaxMaps, kMaxMaps);
  }
  const uint32_t kept = head.count < kMaxMaps ? head.count : kMaxMaps;
  // Runs over the full array, so rows the block does not cover are cleared, not left from the
  // previous game.
  for (uint32_t i = 0; i < kMaxMaps; ++i) {
    WorldMapSaveRow row = {};
    if (i < kept) std::memcpy(&row, block + sizeof(head) + sizeof(row) * i, sizeof(row));
    rows_[i] = {row.mapId, row.discovered != 0, row.order};
  }
  return true;
}

const char* WorldMap::GetCurrentMapImage() const {
  const char* image = defaultImage_;
  uint32_t newest = 0;
  bool found = false;
  for (uint32_t i = 0; i < mapCount_; ++i) {
    const DiscoveryRow& row = rows_[i];
    if (!row.discovered || !HasImage(table_.records[i])) continue;
    // found is needed because an initially discovered map can have order 0, which is not above the
    // starting newest.
    if (!found || row.order > newest) {
      found = true;
      newest = row.order;
      image = table_.records[i].imageName.Get();
    }
  }
  return image;
}

const WorldMapRecord* WorldMap::FindMapRecord(uint32_t mapId) const {
  for (uint32_t i = 0; i < mapCount_; ++i) {
    if (table_.records[i].mapId == mapId) return &table_.records[i];
  }
  return nullptr;
}

bool WorldMap::IsRegionInMap(uint32_t regionKey, uint32_t mapId) const {
  const WorldMapRecord* record = FindMapRecord(mapId);
  return record != nullptr && WordListHolds(record->visibleRegions, regionKey);
}

MapRatio WorldMap::GetMapRatio(const Vector3& position, uint32_t mapId) const {
  const WorldMapRecord* record = FindMapRecord(mapId);
  if (record == nullptr) return {};
  const Instance* a = FindInstanceByIntroID(record->cornerA);
  const Instance* b = FindInstanceByIntroID(record->cornerB);
  // Both corner objects must be live now, so the same map can give a ratio at one time and (0, 0)
  // at another.
  if (a == nullptr || b == nullptr) return {};
  return MapRatioBetween(a->position, b->position, position);
}

WorldMap& GetWorldMap() {
  static WorldMap map;
  return map;
}

void CreateWorldMap() {
  // The scroll sound's handle takes a proxy of the engine's weak-reference table.
  if (!WeakRefTable::Exists()) WeakRefTable::Create(WeakRefTable::kDefaultCount);
  // Called only to construct the static map, once the table exists.
  GetWorldMap();
}

}  // namespace zyn
