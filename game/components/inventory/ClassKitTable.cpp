/*
 * Checks a loaded class kit table before use and finds one class's kit in it. The check works from
 * the outside in: the table record, its count, the entry array, then the lists of each entry, so
 * nothing is read before its own bounds have passed. FindClassKit repeats none of this and relies
 * on a table that was accepted.
 */
#include "game/components/inventory/ClassKitTable.h"

#include <initializer_list>

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

bool ClassKitTableFits(const ClassKitTable* table, const void* section, size_t size, const char** why) {
  if (table == nullptr || !ElementsInsideSection(table, 1, section, size))
    return RefuseLoaded(why, "class kit table: the table lies outside the section");
  if (table->count > kMaxClassKitEntries) return RefuseLoaded(why, "class kit table: too many entries");
  if (!LoadedListFits(table->entries.Get(), table->count, section, size))
    return RefuseLoaded(why, "class kit table: the entries lie outside the section");
  // Entries can be read here because the whole array was just found to lie inside the section.
  for (uint32_t i = 0; i < table->count; ++i) {
    const ClassKitEntry& entry = table->entries[i];
    if (!LoadedListFits(entry.ammoGrants.entries.Get(), entry.ammoGrants.count, section, size))
      return RefuseLoaded(why, "class kit table: an ammunition grant list lies outside the section");
    for (const ClassKitItemList* list : {&entry.items1, &entry.items2, &entry.items3}) {
      if (!LoadedListFits(list->ids.Get(), list->count, section, size))
        return RefuseLoaded(why, "class kit table: an item list lies outside the section");
    }
  }
  return true;
}

// Scans in table order, so with duplicate class ids the first entry wins.
const ClassKitEntry* FindClassKit(const ClassKitTable& table, int32_t classId) {
  for (uint32_t i = 0; i < table.count; ++i) {
    if (table.entries[i].classId == classId) return &table.entries[i];
  }
  return nullptr;
}

}  // namespace zyn
