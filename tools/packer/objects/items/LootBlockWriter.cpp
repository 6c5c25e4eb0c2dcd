/*
 * Builds one loot block at the end of a byte layout, from the outside in: the fixed block, then
 * its table rows, then each table's entry rows, with a trait condition behind them for an entry
 * that has one. Places are kept as offsets into the layout, so an earlier row can still be filled
 * after later appends have grown it. The offset handed back is that of the fixed block, not of the
 * last thing appended.
 */
#include "tools/packer/objects/items/LootBlockWriter.h"

#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

uint32_t AppendLootBlock(ByteLayout& out, const LootBlockContents& block) {
  using zyn::LootBlock;
  using zyn::LootTableEntry;
  const uint32_t at = out.Append(sizeof(LootBlock));
  PutCount(out, at + offsetof(LootBlock, tableCount), block.tables.size());
  const uint32_t tables = AppendRows(out, at + offsetof(LootBlock, tables), block.tables.size(), sizeof(zyn::LootTable));
  for (size_t t = 0; t < block.tables.size(); ++t) {
    const auto table = static_cast<uint32_t>(tables + t * sizeof(zyn::LootTable));
    const std::vector<LootEntryContents>& entries = block.tables[t];
    PutCount(out, table, entries.size());
    // A table row is a count followed, four bytes on, by the pointer to its entries. A table's
    // rows are reserved together before its conditions are appended, which keeps them contiguous:
    // with 28-byte entries, entry 3 starts at rows + 84.
    const uint32_t rows = AppendRows(out, table + 4, entries.size(), sizeof(LootTableEntry));
    for (size_t e = 0; e < entries.size(); ++e) {
      const auto row = static_cast<uint32_t>(rows + e * sizeof(LootTableEntry));
      const LootEntryContents& entry = entries[e];
      out.Put<int32_t>(row + offsetof(LootTableEntry, weight), entry.weight);
      out.Put<uint32_t>(row + offsetof(LootTableEntry, kind), entry.kind);
      out.Put<uint32_t>(row + offsetof(LootTableEntry, reference), entry.reference);
      out.Put<uint32_t>(row + offsetof(LootTableEntry, key), entry.key);
      out.Put<uint32_t>(row + offsetof(LootTableEntry, minimum), entry.minimum);
      out.Put<uint32_t>(row + offsetof(LootTableEntry, maximum), entry.maximum);
      // The condition goes behind the rows and its pointer word is filled in here; an entry
      // without a condition leaves that word untouched.
      if (entry.trait) {
        const uint32_t condition = out.Append(sizeof(zyn::LootTraitCondition));
        PutFields(out, condition, *entry.trait);
        out.Point(row + offsetof(LootTableEntry, trait), condition);
      }
    }
  }
  out.Put<uint8_t>(at + offsetof(LootBlock, needsRoom), block.needsRoom);
  out.Put<uint8_t>(at + offsetof(LootBlock, belowMax), block.belowMax);
  // The flag and the four fallback fields are written together or not at all, so a reader can go
  // by the flag.
  if (block.fallback) {
    out.Put<uint8_t>(at + offsetof(LootBlock, hasFallback), 1);
    out.Put<uint32_t>(at + offsetof(LootBlock, fallbackKind), block.fallback->kind);
    out.Put<uint32_t>(at + offsetof(LootBlock, fallbackReference), block.fallback->reference);
    out.Put<uint32_t>(at + offsetof(LootBlock, fallbackKey), block.fallback->key);
    out.Put<uint16_t>(at + offsetof(LootBlock, fallbackCount), block.fallback->count);
  }
  PutCount(out, at + offsetof(LootBlock, fullPartCount), block.fullParts.size());
  PutList(out, at + offsetof(LootBlock, fullParts), block.fullParts);
  PutCount(out, at + offsetof(LootBlock, emptyPartCount), block.emptyParts.size());
  PutList(out, at + offsetof(LootBlock, emptyParts), block.emptyParts);
  out.Put<uint8_t>(at + offsetof(LootBlock, instinctOffWhenEmpty), block.instinctOffWhenEmpty);
  out.Put<uint8_t>(at + offsetof(LootBlock, countsEmptied), block.countsEmptied);
  PutList(out, at + offsetof(LootBlock, multipliers), block.multipliers);
  PutCount(out, at + offsetof(LootBlock, multiplierCount), block.multipliers.size());
  return at;
}

}  // namespace packer
