/*
 * Checks a loaded data record before other code follows its pointers. One bounds object holds the
 * record's address range, and every table, nested record and string is tested against it. Each
 * table's span is tested before its entries are read, so the checks themselves stay inside the
 * record. The first problem found is returned as a fixed text and ends the walk; null means that
 * all checks passed.
 */
#include "game/shell/data/GameFlowData.h"

#include <cstring>
#include <type_traits>

#include "game/ui/map/ObjectiveData.h"

namespace zyn {
namespace {

// Records of untyped tables are read byte by byte.
template <typename T>
constexpr uintptr_t kAlignment = std::is_void_v<T> ? 1 : alignof(std::conditional_t<std::is_void_v<T>, char, T>);

// The span [at, at + count * each) lies inside the record, aligned for its records (null with
// count 0 is fine): a table word of the data may point anywhere.
class RecordBounds {
 public:
  RecordBounds(const void* record, uint32_t size)
      : begin_(reinterpret_cast<uintptr_t>(record)), end_(begin_ + size) {}

  template <typename T>
  bool Holds(const T* at, uint64_t count, uint64_t each) const {
    // An empty table passes whatever its pointer holds, so readers must go by the count and not by
    // the pointer.
    if (count == 0) return true;
    const uintptr_t start = reinterpret_cast<uintptr_t>(at);
    // The start is compared with the end before the subtraction, which therefore cannot wrap. In a
    // 100-byte record, a table at offset 96 may hold one 4-byte entry (4 <= 4) but not two (8 >
    // 4). A null pointer with a count above 0 fails because it lies below the record.
    return start % kAlignment<T> == 0 && start >= begin_ && start <= end_ && count * each <= end_ - start;
  }
  template <typename T>
  bool Holds(const Ptr32<T>& at, uint64_t count, uint64_t each) const {
    return Holds(at.Get(), count, each);
  }
  bool HoldsText(const char* text) const {
    // Null counts as an absent string and passes, so users of these names still have to test for
    // it.
    if (text == nullptr) return true;
    const uintptr_t start = reinterpret_cast<uintptr_t>(text);
    // The terminator must lie inside the record as well. The search stops at the record's end:
    // text at offset 98 of 100 passes only if byte 98 or 99 is zero.
    return start >= begin_ && start < end_ && memchr(text, 0, end_ - start) != nullptr;
  }

 private:
  uintptr_t begin_;
  uintptr_t end_;
};

const char* ValidateEntry(const GameModeEntry& entry, const RecordBounds& bounds) {
  // Must come before the loop, which reads the map pointers out of this very list.
  if (!bounds.Holds(entry.maps, entry.mapCount, sizeof(Ptr32<MapRecord>))) return "a map list lies outside the data";
  for (uint32_t i = 0; i < entry.mapCount; ++i) {
    const MapRecord* map = entry.maps[i];
    // Empty slots are allowed in a map list, so code that indexes the list has to expect null.
    if (map == nullptr) continue;
    if (!bounds.Holds(map, 1, sizeof(MapRecord))) return "a map record lies outside the data";
    if (!bounds.HoldsText(map->contentName)) return "a map's content name lies outside the data";
  }
  // A mode may have no rules record; its maps and levels are checked all the same.
  if (const GameRulesRecord* rules = entry.rules) {
    if (!bounds.Holds(rules, 1, sizeof(GameRulesRecord))) return "a rules record lies outside the data";
    if (!bounds.Holds(rules->resourceIds, rules->resourceCount, sizeof(uint16_t)))
      return "a rules resource list lies outside the data";
    // The lists are untyped bytes, so alignment is not tested here and each list's record size
    // comes from ObjectiveData. A primary list of 2 records has to have 3088 bytes in the record.
    if (!bounds.Holds(rules->primaryObjectives.records, rules->primaryObjectives.count, ObjectiveData::kPrimaryBytes) ||
        !bounds.Holds(rules->challengeObjectives.records, rules->challengeObjectives.count,
                      ObjectiveData::kRecordBytes) ||
        !bounds.Holds(rules->secondPrimaryObjectives.records, rules->secondPrimaryObjectives.count,
                      ObjectiveData::kPrimaryBytes) ||
        !bounds.Holds(rules->tutorials.records, rules->tutorials.count, ObjectiveData::kTutorialBytes))
      return "an objective list lies outside the data";
  }
  if (!bounds.Holds(entry.levels.entries, entry.levels.count, sizeof(ProgressionLevelEntry)))
    return "a level table lies outside the data";
  return nullptr;
}

const char* ValidateWorldMaps(const GameFlowData& flow, const RecordBounds& bounds) {
  if (!bounds.Holds(flow.worldMaps, flow.worldMapCount, sizeof(WorldMapRecord)))
    return "the world map's table lies outside the data";
  for (uint32_t i = 0; i < flow.worldMapCount; ++i) {
    const WorldMapRecord& map = flow.worldMaps[i];
    if (!bounds.HoldsText(map.imageName)) return "a world map's image name lies outside the data";
    // The three lists share one layout, so one loop checks them all.
    for (const WorldMapWordList* list : {&map.camps, &map.visibleRegions, &map.semiVisibleRegions}) {
      if (!bounds.Holds(list->words, list->count, sizeof(uint32_t))) return "a world map's list lies outside the data";
    }
  }
  return nullptr;
}

}  // namespace

const char* ValidateGameModeTable(const GameModeTable* table, const void* record, uint32_t size) {
  const RecordBounds bounds(record, size);
  // Tests the table header itself before its count is read; a null table fails here because the
  // count asked for is 1.
  if (!bounds.Holds(table, 1, sizeof(GameModeTable))) return "the game-mode table lies outside the data";
  if (!bounds.Holds(table->entries, table->count, sizeof(GameModeEntry))) return "the game modes lie outside the data";
  for (uint32_t i = 0; i < table->count; ++i) {
    if (const char* problem = ValidateEntry(table->entries[i], bounds)) return problem;
  }
  return nullptr;
}

const char* ValidateGameFlowData(const void* record, uint32_t size) {
  // Every field read below belongs to this header, so a shorter record is turned away before the
  // first of them is touched.
  if (size < sizeof(GameFlowData)) return "the data is shorter than its tables";
  const auto* flow = static_cast<const GameFlowData*>(record);
  const RecordBounds bounds(record, size);
  // The entries' layout is not known here, so the check proves just 4 bytes for each: 10 entries
  // need 40 bytes, however large they really are.
  if (!bounds.Holds(flow->senseEntries, flow->senseCount, kGameFlowSenseEntryMinimumSize))
    return "the sense table lies outside the data";
  if (!bounds.Holds(flow->camps, flow->campCount, sizeof(CampRecord))) return "the camp table lies outside the data";
  for (uint32_t i = 0; i < flow->campCount; ++i) {
    const CampRecord& camp = flow->camps[i];
    for (const char* text : {camp.latitude.Get(), camp.longitude.Get(), camp.contentName.Get()}) {
      if (!bounds.HoldsText(text)) return "a camp's text lies outside the data";
    }
  }
  if (const char* problem = ValidateRegionTable(flow->regions.Get(), flow->regionCount, record, size)) return problem;
  if (const char* problem = ValidateWorldMaps(*flow, bounds)) return problem;
  if (!bounds.Holds(flow->keyValues, flow->keyValueCount, sizeof(GameFlowKeyValue)))
    return "the key-value table lies outside the data";
  // The mode table is embedded in the header, so its address lies in the record and the same
  // routine serves it and a separate table.
  return ValidateGameModeTable(&flow->modes, record, size);
}

}  // namespace zyn
