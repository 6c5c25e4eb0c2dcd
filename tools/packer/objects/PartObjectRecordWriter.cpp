/*
 * Lays a part object down from the top: the fixed-size definition first, then the row of pieces
 * with what each one owns, then the row of triggers with their actions. Each struct is first
 * copied in bulk from the contents, and the head, counts and pointer words are written over the
 * copy, so that order has to stay. Positions are offsets into the layout, and a word that refers
 * to another block is set through Point or the list helpers.
 */
#include "tools/packer/objects/PartObjectRecordWriter.h"

#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

namespace part_object_writer {

constexpr uint16_t kPartObjectFamilyId = 30;

}  // namespace part_object_writer

void AppendPieceDefinition(ByteLayout& out, uint32_t at, const PieceContents& piece) {
  PutFields(out, at, piece.fields);
  PutCount(out, at + offsetof(zyn::PieceDefinition, damageStateCount), piece.damageStates.size());
  PutList(out, at + offsetof(zyn::PieceDefinition, damageStates), piece.damageStates);
  const uint32_t filterWord = at + offsetof(zyn::PieceDefinition, damageFilter);
  // The flag alone decides whether a filter exists: with it set and no sources, the piece still
  // gets a filter block that counts 0 sources. Without it the word is zeroed explicitly, over
  // whatever the copied fields held.
  if (!piece.hasFilter) {
    out.Put<uint32_t>(filterWord, 0);
    return;
  }
  const uint32_t filter = out.Append(sizeof(zyn::PieceDamageFilter));
  out.Point(filterWord, filter);
  PutCount(out, filter + offsetof(zyn::PieceDamageFilter, sourceCount), piece.filterSources.size());
  PutList(out, filter + offsetof(zyn::PieceDamageFilter, sources), piece.filterSources);
  out.Put<uint32_t>(filter + offsetof(zyn::PieceDamageFilter, flags), piece.filterFlags);
}

uint32_t AppendPartObjectRecord(ByteLayout& out, const PartObjectContents& contents) {
  using zyn::PartObjectDefinition;
  const uint32_t record = out.Append(sizeof(PartObjectDefinition));
  PutFields(out, record, contents.fields);
  // The family head shares the first bytes of the record, so it goes in after the bulk copy, which
  // would otherwise overwrite it.
  const zyn::ObjectFamilyTag head = {0, part_object_writer::kPartObjectFamilyId, zyn::ObjectFamilyTag::kTag};
  out.Put<uint16_t>(record + offsetof(zyn::ObjectFamilyTag, leading), head.leading);
  out.Put<uint16_t>(record + offsetof(zyn::ObjectFamilyTag, familyId), head.familyId);
  out.Put<uint16_t>(record + offsetof(zyn::ObjectFamilyTag, tag), head.tag);
  out.Put<int32_t>(record + offsetof(PartObjectDefinition, partCount), static_cast<int32_t>(contents.parts.size()));
  PutCount(out, record + offsetof(PartObjectDefinition, triggerCount), contents.triggers.size());
  // Set to zero whatever the contents' fields carry here.
  out.Put<uint32_t>(record + offsetof(PartObjectDefinition, bodySettings), 0);

  // The whole row is reserved before any piece is filled, which keeps the pieces contiguous: piece
  // 2 starts at parts + 2 * 32 = parts + 64. Damage states and filters appended inside the loop
  // therefore land outside the row.
  const uint32_t parts = AppendRows(out, record + offsetof(PartObjectDefinition, parts), contents.parts.size(),
                                    sizeof(zyn::PieceDefinition));
  for (size_t i = 0; i < contents.parts.size(); ++i) {
    AppendPieceDefinition(out, parts + static_cast<uint32_t>(i * sizeof(zyn::PieceDefinition)), contents.parts[i]);
  }
  const uint32_t triggers = AppendRows(out, record + offsetof(PartObjectDefinition, triggers), contents.triggers.size(),
                                       sizeof(zyn::TriggerDefinition));
  for (size_t i = 0; i < contents.triggers.size(); ++i) {
    const TriggerContents& trigger = contents.triggers[i];
    const uint32_t at = triggers + static_cast<uint32_t>(i * sizeof(zyn::TriggerDefinition));
    PutFields(out, at, trigger.trigger);
    const uint32_t actionWord = at + offsetof(zyn::TriggerDefinition, action);
    // A trigger without an action keeps its place in the row and gets a zero word; only the action
    // block is left out.
    if (!trigger.hasAction) {
      out.Put<uint32_t>(actionWord, 0);
      continue;
    }
    const uint32_t action = out.Append(sizeof(zyn::PartTriggerAction));
    PutFields(out, action, trigger.action);
    out.Point(actionWord, action);
  }
  return record;
}

}  // namespace packer
