/*
 * Vets loaded bark data before its pointers are followed. FindBarkTable hands out a table only
 * once BarkTableFits has accepted its records, names and index arrays, and BarkAt then needs no
 * more than a comparison with the count. VocalDataFits applies the same entry checks to a
 * speaker's own barks, measured against the section that holds them.
 */
#include "game/sound/BarkData.h"

#include <cstring>

#include "engine/instance/objects/LoadedSpan.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

namespace {

// A name may be null. Otherwise its terminator must also come before the section's end, so reading
// the name as a C string stays inside.
bool TextInside(const char* text, const void* section, uint32_t size) {
  if (text == nullptr) return true;
  const auto* begin = static_cast<const char*>(section);
  if (text < begin || text >= begin + size) return false;
  return std::memchr(text, '\0', static_cast<size_t>(begin + size - text)) != nullptr;
}

bool EntriesFit(const BarkEntry* entries, uint32_t count, const void* section, uint32_t size) {
  if (count != 0 && !ElementsInsideSection(entries, count, section, size)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!TextInside(entries[i].name.Get(), section, size)) return false;
  }
  return true;
}

}  // namespace

bool BarkTableFits(const BarkTable* table, uint32_t size) {
  // The record is checked first because the counts and pointers read below are part of it. The
  // table serves as its own section start, so `size` counts from its address.
  if (table == nullptr || !ElementsInsideSection(table, 1, table, size)) return false;
  if (!EntriesFit(table->barks.Get(), table->barkCount, table, size)) return false;
  const BarkGroupList* lists = table->groups.Get();
  if (table->groupListCount != 0 && !ElementsInsideSection(lists, table->groupListCount, table, size)) return false;
  for (uint32_t i = 0; i < table->groupListCount; ++i) {
    // Only the array's position is checked here. The index values are left to BarkAt, which
    // answers null past barkCount.
    if (lists[i].count != 0 && !ElementsInsideSection(lists[i].indices.Get(), lists[i].count, table, size)) return false;
  }
  return true;
}

const BarkTable* FindBarkTable(uint32_t id) {
  uint32_t size = 0;
  const auto* table = static_cast<const BarkTable*>(FindDTPData(id, &size));
  return table != nullptr && BarkTableFits(table, size) ? table : nullptr;
}

const BarkEntry* BarkAt(const BarkTable& table, uint32_t index) {
  return index < table.barkCount ? &table.barks.Get()[index] : nullptr;
}

bool VocalDataFits(const VocalData* data, const void* section, uint32_t size, const char** why) {
  if (data == nullptr || !ElementsInsideSection(data, 1, section, size)) {
    *why = "vocal data: the record lies outside the section";
    return false;
  }
  if (!EntriesFit(data->ownBarks.Get(), data->ownBarkCount, section, size)) {
    *why = "vocal data: its own barks lie outside the section";
    return false;
  }
  return true;
}

}  // namespace zyn
