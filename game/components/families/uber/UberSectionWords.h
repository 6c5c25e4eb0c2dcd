#pragma once
// The two words a game section saves after its base state: the index of its entry reference
// in the composite's 12-byte table and of its link reference in the 8-byte table, -1 for a
// null reference or one outside its table. Loading rebuilds each as table base + index x
// record size, and an index outside the table as null.
//
//   zyn::SaveSectionWords(writer, {section.interactionPoint, points}, {section.linkRef, links});
//   zyn::LoadSectionWords(reader, points, links, entry, link);     // false on a short stream

#include <cstdint>
#include <span>

#include "engine/instance/uber/UberFamilyRecord.h"

namespace zyn {

class StateReader;
class StateWriter;

/// The word saved for a missing reference.
inline constexpr uint32_t kNoRecordIndex = 0xFFFFFFFFu;

/// The record's index in the table, kNoRecordIndex for null or outside it.
template <class Record>
uint32_t RecordIndexIn(const Record* record, std::span<const Record> table) {
  if (record == nullptr || table.empty() || record < table.data() || record >= table.data() + table.size())
    return kNoRecordIndex;
  return static_cast<uint32_t>(record - table.data());
}

/// The record at the index, or null when the index is not below the table's count.
template <class Record>
const Record* RecordAtIndex(uint32_t index, std::span<const Record> table) {
  return index < table.size() ? &table[index] : nullptr;
}

/// Writes the two words (a sizing writer only counts 8 bytes); false when there is no room.
bool SaveSectionWords(StateWriter& writer, const UberInteractionPoint* entry, std::span<const UberInteractionPoint> entries,
                      const UberSectionLink* link, std::span<const UberSectionLink> links);
/// Reads the two words into the references; false when the stream ends before one, and the
/// reference whose word is missing becomes null.
bool LoadSectionWords(StateReader& reader, std::span<const UberInteractionPoint> entries,
                      std::span<const UberSectionLink> links, const UberInteractionPoint*& entry,
                      const UberSectionLink*& link);

}  // namespace zyn
