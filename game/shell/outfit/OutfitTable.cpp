/*
 * Reads the outfit table directly from the loaded record, with nothing copied out. The constructor
 * checks the entries and index lists against the record's span, and Find checks a variant list
 * only when it is asked for.
 */
#include "game/shell/outfit/OutfitTable.h"

#include <cstring>

#include "engine/core/Ptr32.h"

namespace zyn {
namespace {

// Copied bytewise, so the read does not depend on the address being aligned.
uint32_t Word(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

const uint8_t* Address(const uint8_t* at) { return Ptr32<const uint8_t>::FromWord(Word(at)).Get(); }

}  // namespace

OutfitTable::OutfitTable(const void* record, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  const SectionSpan span{bytes, size};
  if (!span.Holds(bytes, kHeaderSize)) return;
  const uint32_t count = Word(bytes + kCount);
  const uint8_t* entries = count != 0 ? Address(bytes + kEntries) : nullptr;
  if (!span.HoldsArray(entries, count, kEntrySize)) return;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = entries + size_t{i} * kEntrySize;
    const uint32_t indexes = Word(entry + kEntryIndexCount);
    if (indexes != 0 && !span.HoldsArray(Address(entry + kEntryLists), indexes, kIndexListSize)) return;
  }
  // Members are set only after every check has passed; a refused table keeps null entries, and
  // Find then returns null.
  span_ = span;
  count_ = count;
  entries_ = entries;
  valid_ = true;
}

const OutfitVariant* OutfitTable::Find(uint32_t objectId, int32_t index, int32_t variant) const {
  if (index < 0 || entries_ == nullptr) return nullptr;
  for (uint32_t i = 0; i < count_; ++i) {
    const uint8_t* entry = entries_ + size_t{i} * kEntrySize;
    if (Word(entry + kEntryObject) != objectId) continue;
    if (static_cast<uint32_t>(index) >= Word(entry + kEntryIndexCount)) return nullptr;
    const uint8_t* list = Address(entry + kEntryLists) + size_t(index) * kIndexListSize;
    const uint32_t variants = Word(list + kListCount);
    const uint8_t* first = variants != 0 ? Address(list + kListVariants) : nullptr;
    if (variants == 0 || !span_.HoldsArray(first, variants, sizeof(OutfitVariant))) return nullptr;
    // With 3 variants, 2 picks the last, while 3 or -1 picks variant 0.
    const bool listed = variant >= 0 && static_cast<uint32_t>(variant) < variants;
    const uint32_t chosen = listed ? static_cast<uint32_t>(variant) : 0;
    return reinterpret_cast<const OutfitVariant*>(first + size_t{chosen} * sizeof(OutfitVariant));
  }
  return nullptr;
}

}  // namespace zyn
