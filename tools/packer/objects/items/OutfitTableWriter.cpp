/*
 * Parses outfit lines into a per-object list of outfit indexes, each with its variants, and writes
 * that as a three-level table. The levels are object entries, index lists and variant arrays,
 * linked by a count and a pointer at each step. Reading enforces the order the table relies on: an
 * object's lines stand together and its indexes run up from 0, so an index is simply a position.
 */
#include "tools/packer/objects/items/OutfitTableWriter.h"

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

constexpr uint32_t kObjectIdMax = 0xFFFF;  // a variant keeps its object ids in 16 bits

// OUTFIT or OUTFIT/ALTERNATE.
bool ReadVariant(const std::string& token, zyn::OutfitVariant* variant) {
  // "12/34" gives outfit 12 and alternate 34. For plain "12" there is no slash, the first substr
  // takes the whole token, and the alternate keeps its default. "12/" fails, as an empty alternate
  // is no number.
  const size_t slash = token.find('/');
  std::istringstream outfit(token.substr(0, slash));
  if (!Read(outfit, &variant->outfitObject, 1, kObjectIdMax) || !AtEnd(outfit)) return false;
  if (slash == std::string::npos) return true;
  std::istringstream alternate(token.substr(slash + 1));
  return Read(alternate, &variant->alternateObject, 1, kObjectIdMax) && AtEnd(alternate);
}

bool OutfitLine(std::istringstream& in, OutfitTableSource* source, std::string* problem) {
  constexpr const char* kExpected = "expected outfit OBJECT INDEX OUTFIT[/ALTERNATE]...";
  uint32_t objectId = 0;
  uint32_t index = 0;
  if (!Read(in, &objectId, 1, kObjectIdMax) || !Read(in, &index, 0, kObjectIdMax)) return Fail(problem, kExpected);
  std::vector<zyn::OutfitVariant> variants;
  std::string token;
  while (in >> token) {
    zyn::OutfitVariant variant;
    if (!ReadVariant(token, &variant)) return Fail(problem, kExpected);
    variants.push_back(variant);
  }
  // An index has at least one variant, so a line that stops after INDEX is malformed.
  if (variants.empty()) return Fail(problem, kExpected);
  // A line either continues the object of the last entry or starts a new one. An object seen
  // earlier but not last is refused: 7, 7, 9 is accepted, a further 7 is not. This keeps one entry
  // per object.
  const bool continues = !source->entries.empty() && source->entries.back().objectId == objectId;
  if (!continues) {
    for (const OutfitEntrySource& entry : source->entries)
      if (entry.objectId == objectId) return Fail(problem, "an object's outfit lines apart from each other");
    source->entries.push_back({objectId, {}});
  }
  OutfitEntrySource& entry = source->entries.back();
  // With indexes 0 and 1 stored, the next line of the object must carry 2; a gap or a repeat
  // fails.
  if (index != entry.indexes.size()) return Fail(problem, "outfit indexes of an object out of order");
  entry.indexes.push_back(std::move(variants));
  return true;
}

}  // namespace

bool ReadOutfitTableLine(const std::string& keyword, std::istringstream& in, OutfitTableSource* source,
                         std::string* problem) {
  if (keyword == "outfit") return OutfitLine(in, source, problem);
  return Fail(problem, "unknown outfit statement " + keyword);
}

void WriteOutfitTableRecord(const OutfitTableSource& source, ObjectContents* object) {
  using zyn::OutfitTable;
  ByteLayout out;
  const uint32_t table = out.Append(OutfitTable::kHeaderSize);
  out.Put<uint32_t>(table + OutfitTable::kCount, static_cast<uint32_t>(source.entries.size()));
  // An empty source still gives a valid header with count 0, and no entries pointer is set.
  if (!source.entries.empty()) {
    const uint32_t entries = out.Append(source.entries.size() * OutfitTable::kEntrySize);
    out.Point(table + OutfitTable::kEntries, entries);
    for (size_t e = 0; e < source.entries.size(); ++e) {
      const OutfitEntrySource& entry = source.entries[e];
      const uint32_t at = entries + static_cast<uint32_t>(e * OutfitTable::kEntrySize);
      out.Put<uint32_t>(at + OutfitTable::kEntryObject, entry.objectId);
      out.Put<uint32_t>(at + OutfitTable::kEntryIndexCount, static_cast<uint32_t>(entry.indexes.size()));
      // One list row per index, reserved as a block before the variant arrays go in behind it, so
      // that list i can be found by its position.
      const uint32_t lists = out.Append(entry.indexes.size() * OutfitTable::kIndexListSize);
      out.Point(at + OutfitTable::kEntryLists, lists);
      for (size_t i = 0; i < entry.indexes.size(); ++i) {
        const uint32_t list = lists + static_cast<uint32_t>(i * OutfitTable::kIndexListSize);
        out.Put<uint32_t>(list + OutfitTable::kListCount, static_cast<uint32_t>(entry.indexes[i].size()));
        out.Point(list + OutfitTable::kListVariants, out.AppendArray(entry.indexes[i]));
      }
    }
  }
  object->record = std::move(out.bytes);
  object->recordPointers = std::move(out.pointers);
}

}  // namespace packer
