/*
 * Reads collectible statements into sets sorted by kind and game table, then writes them as nested
 * tables: a count and pointer pair, an array of categories, and an array of collectibles for each
 * category. The reader appends an item to the newest set of its kind and table, so a set's line
 * must precede its items. The writer walks the same two indices, which is why the name arrays, the
 * source's array dimensions and the record's offsets must keep one order. All text checks happen
 * while reading; the writer takes the catalogue as it is.
 */
#include "tools/packer/objects/ui/UiCollectibleCatalogueWriter.h"

#include <cstddef>
#include <cstdlib>
#include <limits>

#include "tools/packer/objects/ui/UiLineReading.h"

namespace packer {

namespace {

using ui_lines::LineEnds;
using ui_lines::ReadWhole;
using ui_lines::Refuse;

using zyn::UiCategory;
using zyn::UiCollectible;

constexpr const char* kTableNames[kUiCollectibleTables] = {"single", "multi"};
// A word's position here is the kind number, which also picks the offset in kCategoryTables and is
// stored in each collectible, so both arrays must be reordered together.
constexpr const char* kKindNames[zyn::UiInfo::kKinds] = {"relic", "diary", "drelm"};
constexpr uint32_t kCategoryTables[zyn::UiInfo::kKinds] = {zyn::kUiInfoKind0, zyn::kUiInfoKind1, zyn::kUiInfoKind2};
constexpr uint32_t kCountWord = 4;  // after the address word of a table pair

// The array length is deduced, so the search follows the table when a name is added. The index is
// written only on a match, but the word is consumed either way.
template <size_t N>
bool ReadName(std::istream& in, const char* const (&names)[N], uint32_t* index) {
  std::string word;
  if (!(in >> word)) return false;
  for (uint32_t i = 0; i < N; ++i)
    if (word == names[i]) {
      *index = i;
      return true;
    }
  return false;
}

// The kind is passed in because the source item doesn't carry one; it follows from the list the
// item was filed under. The item's id goes into the field called name.
void PutCollectible(ByteLayout& out, uint32_t at, const UiCollectibleSource& item, uint32_t kind) {
  out.Put<uint16_t>(at + offsetof(UiCollectible, nameId), item.nameId);
  out.Put<uint16_t>(at + offsetof(UiCollectible, descriptionId), item.descriptionId);
  out.Put<uint16_t>(at + offsetof(UiCollectible, extraInfoId), item.extraInfoId);
  out.Put<int32_t>(at + offsetof(UiCollectible, kind), static_cast<int32_t>(kind));
  out.Put<uint32_t>(at + offsetof(UiCollectible, soundId), item.soundId);
  out.Put<uint32_t>(at + offsetof(UiCollectible, name), item.id);
  out.Put<uint32_t>(at + offsetof(UiCollectible, region), item.region);
}

}  // namespace

// The record at header must already be reserved, since the pairs are written in place and only the
// arrays are appended.
void WriteUiCollectibleCatalogue(ByteLayout& out, uint32_t header, const UiCollectibleCatalogueSource& catalogue) {
  for (uint32_t kind = 0; kind < zyn::UiInfo::kKinds; ++kind)
    for (uint32_t table = 0; table < kUiCollectibleTables; ++table) {
      const std::vector<UiCollectibleSetSource>& sets = catalogue.sets[kind][table];
      // Kind picks the base and table steps from it: the "multi" diaries have their pair at header
      // + kUiInfoKind1 + kUiInfoSetStride.
      const uint32_t pair = header + kCategoryTables[kind] + table * zyn::kUiInfoSetStride;
      // The count is written even when it is 0; the pointer word is then left alone.
      out.Put<uint32_t>(pair + kCountWord, static_cast<uint32_t>(sets.size()));
      if (sets.empty()) continue;
      // The categories are reserved as one block before any items, because entry s is found by
      // stride. Two sets of two and one items give two categories, then two collectibles, then
      // one.
      const uint32_t categories = out.Append(sets.size() * sizeof(UiCategory));
      out.Point(pair, categories);
      for (uint32_t s = 0; s < sets.size(); ++s) {
        const uint32_t category = categories + s * static_cast<uint32_t>(sizeof(UiCategory));
        out.Put<int32_t>(category + offsetof(UiCategory, nameId), sets[s].nameId);
        const auto count = static_cast<uint32_t>(sets[s].items.size());
        out.Put<uint32_t>(category + offsetof(UiCategory, itemCount), count);
        if (count == 0) continue;
        const uint32_t items = out.Append(count * sizeof(UiCollectible));
        out.Point(category + offsetof(UiCategory, items), items);
        for (uint32_t i = 0; i < count; ++i)
          PutCollectible(out, items + i * static_cast<uint32_t>(sizeof(UiCollectible)), sets[s].items[i], kind);
      }
    }
}

// A false result has two meanings, told apart by handled: true means a bad line with problem
// filled in, false means the keyword belongs elsewhere and problem is untouched.
bool ReadUiCollectibleCatalogueLine(const std::string& keyword, std::istream& in, UiCollectibleCatalogueSource* catalogue,
                                    bool* handled, std::string* problem) {
  *handled = true;
  uint32_t table = 0;
  uint32_t kind = 0;
  if (keyword == "collectible-set") {
    UiCollectibleSetSource set;
    if (!ReadName(in, kTableNames, &table) || !ReadName(in, kKindNames, &kind) || !ReadWhole(in, &set.nameId) ||
        !LineEnds(in))
      return Refuse(problem, "expected collectible-set single|multi relic|diary|drelm NAME-STRING-ID");
    catalogue->sets[kind][table].push_back(set);
    return true;
  }
  if (keyword == "collectible") {
    constexpr const char* kExpected =
        "expected collectible single|multi relic|diary|drelm ID NAME-STRING DESCRIPTION-STRING EXTRA-STRING SOUND REGION";
    UiCollectibleSource item;
    if (!ReadName(in, kTableNames, &table) || !ReadName(in, kKindNames, &kind) || !ReadWhole(in, &item.id) ||
        !ReadWhole(in, &item.nameId) || !ReadWhole(in, &item.descriptionId) || !ReadWhole(in, &item.extraInfoId) ||
        !ReadWhole(in, &item.soundId) || !ReadWhole(in, &item.region) || !LineEnds(in))
      return Refuse(problem, kExpected);
    // Id 0 names no collectible.
    if (item.id == 0) return Refuse(problem, "a collectible's id is not 0");
    // Sets of other kinds or tables may come in between, as only this list's last set matters. The
    // empty test must come first, since back() on an empty vector is undefined.
    std::vector<UiCollectibleSetSource>& sets = catalogue->sets[kind][table];
    if (sets.empty()) return Refuse(problem, std::string("collectible before a collectible-set ") + kTableNames[table] + " " + kKindNames[kind]);
    sets.back().items.push_back(item);
    return true;
  }
  *handled = false;
  return false;
}

}  // namespace packer
