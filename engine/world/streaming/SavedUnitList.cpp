/*
 * Turns the raw bytes of a saved unit list into a SavedUnitList and unloads the units that such a
 * list does not name as loaded. ReadSavedUnitList checks size and count before it touches an
 * entry, so UnloadStreamUnitsNotListed can walk `count` entries without checks of its own.
 * LevelLoadServicesSlot gives access to the source of saved lists, and its fallback has none.
 */
#include "engine/world/streaming/SavedUnitList.h"

#include <strings.h>

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/streaming/UnitUnload.h"

namespace zyn {

namespace {

constexpr uint32_t kCountOffset = 12;
constexpr uint32_t kLoadingOffset = 4;
constexpr uint32_t kNameOffset = 5;

class NoLevelLoadServices final : public LevelLoadServices {
 public:
  const uint8_t* FindSavedUnitList(int32_t, uint32_t& bytes) override {
    bytes = 0;
    return nullptr;
  }
  uint32_t GetPlayerHomeUnits(int32_t*, uint32_t) override { return 0; }
};

// The entry of the list naming the unit as loaded, or null.
const SavedUnitList::Entry* ListedAsLoaded(const SavedUnitList& list, const char* name) {
  for (uint32_t i = 0; i < list.count; ++i) {
    // Entries saved while loading are passed over, so a unit listed only that way counts as not
    // listed. Names match without regard to case.
    if (!list.units[i].loading && strcasecmp(list.units[i].name, name) == 0) return &list.units[i];
  }
  return nullptr;
}

}  // namespace

bool ReadSavedUnitList(const uint8_t* bytes, uint32_t size, SavedUnitList& out) {
  out = SavedUnitList{};
  if (bytes == nullptr || size < kStreamUnitListHeadSize) {
    Log("[World] Saved unit list refused: %u bytes", size);
    return false;
  }
  uint32_t count = 0;
  std::memcpy(&count, bytes + kCountOffset, sizeof count);
  // The product is taken in 64 bits so it cannot wrap, and the head check above keeps the
  // subtraction from going below zero. Three entries of 136 bytes need 408 after the 16-byte head,
  // so 424 in total.
  if (count > SavedUnitList::kMaxUnits ||
      count * uint64_t{kStreamUnitListEntrySize} > uint64_t{size} - kStreamUnitListHeadSize) {
    Log("[World] Saved unit list refused: %u units in %u bytes", count, size);
    return false;
  }
  out.count = count;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = bytes + kStreamUnitListHeadSize + i * kStreamUnitListEntrySize;
    SavedUnitList::Entry& unit = out.units[i];
    std::memcpy(&unit.unitId, entry, sizeof unit.unitId);
    unit.loading = entry[kLoadingOffset] != 0;
    const size_t room = kStreamUnitListEntrySize - kNameOffset;
    const size_t length = strnlen(reinterpret_cast<const char*>(entry + kNameOffset), room);
    // A name that fills all 131 bytes is cut to 130, so the last zero from the initialiser stays
    // as its terminator.
    std::memcpy(unit.name, entry + kNameOffset, length < sizeof unit.name ? length : sizeof unit.name - 1);
  }
  return true;
}

void UnloadStreamUnitsNotListed(const SavedUnitList& list) {
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    const uint8_t state = units[i].GetState();
    if (state != StreamUnit::kLoading && state != StreamUnit::kLoaded) continue;
    if (ListedAsLoaded(list, units[i].name) == nullptr) UnloadStreamUnit(units[i], false);
  }
}

ServiceSlot<LevelLoadServices>& LevelLoadServicesSlot() {
  static NoLevelLoadServices least;
  static ServiceSlot<LevelLoadServices> slot(least);
  return slot;
}

}  // namespace zyn
