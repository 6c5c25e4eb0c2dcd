/*
 * Lays out an inventory block by appending the fixed-size record first and then filling its counts
 * and pointers as the lists behind it are appended. Positions are kept as offsets into the layout,
 * and nested records are reached by adding up their offsetof values.
 */
#include "tools/packer/objects/items/InventoryDataWriter.h"

#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

namespace {

using zyn::InventoryData;

// A {count, pointer} list at `at`.
template <typename List, typename T>
void PutCountedList(ByteLayout& out, uint32_t at, const std::vector<T>& values) {
  // Guards the "at + 4" below: with the count first and eight bytes in all, the pointer must be
  // the second word.
  static_assert(offsetof(List, count) == 0 && sizeof(List) == 8);
  PutCount(out, at, values.size());
  PutList(out, at + 4, values);
}

}  // namespace

uint32_t AppendInventoryData(ByteLayout& out, const InventoryDataContents& inventory) {
  const uint32_t at = out.Append(sizeof(InventoryData));
  PutCountedList<zyn::InventoryGrantList>(out, at + offsetof(InventoryData, capacityGrants), inventory.capacityGrants);
  PutCountedList<zyn::DefaultCountList>(out, at + offsetof(InventoryData, defaultCounts), inventory.defaultCounts);
  // StartingItems sits inside the record, so its lists are addressed from its own start.
  const uint32_t starting = at + offsetof(InventoryData, startingItems);
  PutCountedList<zyn::InventoryGrantList>(out, starting + offsetof(zyn::StartingItems, ammoGrants),
                                          inventory.ammoGrants);
  PutCountedList<zyn::ItemIdList>(out, starting + offsetof(zyn::StartingItems, firstItems), inventory.firstItems);
  PutCountedList<zyn::ItemIdList>(out, starting + offsetof(zyn::StartingItems, secondItems), inventory.secondItems);
  PutCount(out, at + offsetof(InventoryData, slotSetCount), inventory.slotSets.size());
  out.Put<int32_t>(at + offsetof(InventoryData, defaultSlotSet), inventory.defaultSlotSet);
  const uint32_t sets = AppendRows(out, at + offsetof(InventoryData, slotSets), inventory.slotSets.size(),
                                   sizeof(zyn::InventorySlotSet));
  // The contents hold vectors, which cannot be copied as a record, so each row is filled field by
  // field. Row i starts i row sizes after the first; with no slot sets the loop writes nothing.
  for (size_t i = 0; i < inventory.slotSets.size(); ++i) {
    const auto set = static_cast<uint32_t>(sets + i * sizeof(zyn::InventorySlotSet));
    out.Put<uint32_t>(set + offsetof(zyn::InventorySlotSet, key), inventory.slotSets[i].key);
    PutList(out, set + offsetof(zyn::InventorySlotSet, ammoKeys), inventory.slotSets[i].ammoKeys);
    PutCount(out, set + offsetof(zyn::InventorySlotSet, ammoKeyCount), inventory.slotSets[i].ammoKeys.size());
  }
  return at;
}

}  // namespace packer
