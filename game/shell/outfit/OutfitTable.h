#pragma once
// The outfit table of the loaded outfit data, read in place and checked as untrusted: a count
// and the entries of the objects that have outfits, each with its outfit indexes, each index a
// list of variants naming the outfit object and its alternate.
//
//   const zyn::OutfitTable table(record, size);           // refused: IsValid() false
//   if (const zyn::OutfitVariant* variant = table.Find(objectId, index, variant)) ...
//
// Layout (32-bit words, addresses as the section loader fixed them up):
//   table    {count, entries}                                 8 bytes
//   entry    {object id, unused, index count, index lists}   16 bytes
//   index    {variant count, variants}                         8 bytes
//   variant  {outfit object u16, pad u16, unused, alternate u16, pad u16}  12 bytes

#include <cstdint>

#include "engine/instance/units/SectionSpan.h"

namespace zyn {

struct OutfitVariant {
  uint16_t outfitObject = 0;
  uint16_t pad0 = 0;
  uint32_t unused = 0;
  uint16_t alternateObject = 0;  ///< 0: none
  uint16_t pad1 = 0;
};
static_assert(sizeof(OutfitVariant) == 12);

class OutfitTable {
 public:
  static constexpr uint32_t kHeaderSize = 8;
  static constexpr uint32_t kCount = 0, kEntries = 4;
  static constexpr uint32_t kEntrySize = 16;
  static constexpr uint32_t kEntryObject = 0, kEntryIndexCount = 8, kEntryLists = 12;
  static constexpr uint32_t kIndexListSize = 8;
  static constexpr uint32_t kListCount = 0, kListVariants = 4;

  OutfitTable() = default;
  /// The table at the start of the record; refused when its entries or any index list lies
  /// outside the record.
  OutfitTable(const void* record, uint32_t size);
  bool IsValid() const { return valid_; }

  /// The variant of the object's outfit index: a negative variant, or one past the list, takes
  /// the first; null for a negative index, an unknown object, an index past the entry's, an
  /// empty list or a variant list outside the record.
  const OutfitVariant* Find(uint32_t objectId, int32_t index, int32_t variant) const;

 private:
  SectionSpan span_;
  const uint8_t* entries_ = nullptr;
  uint32_t count_ = 0;
  bool valid_ = false;
};

}  // namespace zyn
