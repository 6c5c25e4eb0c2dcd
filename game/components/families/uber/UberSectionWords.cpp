/*
 * Saves and restores a section's two table references as plain indices, since a pointer would mean
 * nothing in a later session. Both functions handle the entry word first and the link word second,
 * and that order has to stay the same on both sides.
 */
#include "game/components/families/uber/UberSectionWords.h"

#include "engine/instance/streaming/StateStreams.h"

namespace zyn {

bool SaveSectionWords(StateWriter& writer, const UberInteractionPoint* entry, std::span<const UberInteractionPoint> entries,
                      const UberSectionLink* link, std::span<const UberSectionLink> links) {
  return writer.WriteU32(RecordIndexIn(entry, entries)) && writer.WriteU32(RecordIndexIn(link, links));
}

bool LoadSectionWords(StateReader& reader, std::span<const UberInteractionPoint> entries,
                      std::span<const UberSectionLink> links, const UberInteractionPoint*& entry,
                      const UberSectionLink*& link) {
  uint32_t entryIndex = kNoRecordIndex;
  uint32_t linkIndex = kNoRecordIndex;
  // A failed first read skips the second, which leaves linkIndex at kNoRecordIndex and so gives a
  // null link.
  const bool complete = reader.ReadU32(entryIndex) && reader.ReadU32(linkIndex);
  // An index from the stream is trusted only inside its table: anything else is null.
  entry = RecordAtIndex(entryIndex, entries);
  link = RecordAtIndex(linkIndex, links);
  return complete;
}

}  // namespace zyn
