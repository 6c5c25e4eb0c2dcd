/*
 * Lays out bark tables and vocal records as fixed-size records that point to arrays appended after
 * them. Both kinds share one routine for their bark entries, so an object's own barks have the
 * same layout as a table's. Every count is written even when zero, but a pointer is set only when
 * its array has elements. Writing goes through offsets, because the layout keeps growing while
 * earlier records are being filled in.
 */
#include "tools/packer/objects/BarkTableWriter.h"

#include <cstddef>

#include "game/sound/BarkData.h"

namespace packer {

namespace {

// Reserves the whole entry array before any name is appended. The names therefore land behind the
// array, and entry i stays at `entries + i * sizeof(zyn::BarkEntry)`.
uint32_t AppendBarkEntries(ByteLayout& out, const std::vector<BarkEntrySource>& barks) {
  const uint32_t entries = out.Append(barks.size() * sizeof(zyn::BarkEntry));
  for (size_t i = 0; i < barks.size(); ++i) {
    const BarkEntrySource& source = barks[i];
    const auto at = static_cast<uint32_t>(entries + i * sizeof(zyn::BarkEntry));
    out.Put<uint32_t>(at + offsetof(zyn::BarkEntry, soundId), source.soundId);
    out.Put<uint8_t>(at + offsetof(zyn::BarkEntry, enabled), source.enabled ? 1 : 0);
    out.Put<uint8_t>(at + offsetof(zyn::BarkEntry, measureWholeLine), source.measureWholeLine ? 1 : 0);
    // AppendText runs before Point, so the text already has its offset when the entry's name field
    // is set.
    out.Point(at + offsetof(zyn::BarkEntry, name), out.AppendText(source.name));
    out.Put<uint32_t>(at + offsetof(zyn::BarkEntry, priority), source.priority);
    out.Put<float>(at + offsetof(zyn::BarkEntry, speakerDelay), source.speakerDelay);
    out.Put<float>(at + offsetof(zyn::BarkEntry, globalDelay), source.globalDelay);
  }
  return entries;
}

}  // namespace

// The record is the first append to an empty layout, which puts it at offset 0. Entries and their
// names come next, then the group lists, then each list's indices.
ByteLayout WriteBarkTable(const BarkTableSource& table) {
  ByteLayout out;
  const uint32_t record = out.Append(sizeof(zyn::BarkTable));
  out.Put<uint32_t>(record + offsetof(zyn::BarkTable, barkCount), static_cast<uint32_t>(table.barks.size()));
  if (!table.barks.empty()) out.Point(record + offsetof(zyn::BarkTable, barks), AppendBarkEntries(out, table.barks));
  out.Put<uint32_t>(record + offsetof(zyn::BarkTable, groupListCount), static_cast<uint32_t>(table.groups.size()));
  // The zero list count is already written, so a table without groups is complete here.
  if (table.groups.empty()) return out;
  // All lists are reserved together before any indices are appended. Appending indices between
  // lists would break the fixed stride used for `at` below.
  const uint32_t lists = out.Append(table.groups.size() * sizeof(zyn::BarkGroupList));
  out.Point(record + offsetof(zyn::BarkTable, groups), lists);
  for (size_t g = 0; g < table.groups.size(); ++g) {
    const BarkGroupListSource& source = table.groups[g];
    const auto at = static_cast<uint32_t>(lists + g * sizeof(zyn::BarkGroupList));
    out.Put<uint8_t>(at + offsetof(zyn::BarkGroupList, group), source.group);
    out.Put<uint32_t>(at + offsetof(zyn::BarkGroupList, count), static_cast<uint32_t>(source.indices.size()));
    if (!source.indices.empty()) out.Point(at + offsetof(zyn::BarkGroupList, indices), out.AppendArray(source.indices));
  }
  return out;
}

// Unlike WriteBarkTable, this adds to a layout that may already hold other records, so callers
// must use the returned offset to point at the result.
uint32_t AppendVocalData(ByteLayout& out, const VocalDataSource& vocal) {
  const uint32_t at = out.Append(sizeof(zyn::VocalData));
  out.Put<uint32_t>(at + offsetof(zyn::VocalData, barkTableId), vocal.barkTableId);
  out.Put<int16_t>(at + offsetof(zyn::VocalData, attachment), vocal.attachment);
  out.Put<uint8_t>(at + offsetof(zyn::VocalData, measuringOn), vocal.measuringOn ? 1 : 0);
  out.Put<float>(at + offsetof(zyn::VocalData, holdTime), vocal.holdTime);
  out.Put<float>(at + offsetof(zyn::VocalData, levelScale), vocal.levelScale);
  out.Put<uint16_t>(at + offsetof(zyn::VocalData, talkingVariable), vocal.talkingVariable);
  out.Put<uint16_t>(at + offsetof(zyn::VocalData, levelVariable), vocal.levelVariable);
  out.Put<uint32_t>(at + offsetof(zyn::VocalData, startEvent), vocal.startEvent);
  out.Put<uint32_t>(at + offsetof(zyn::VocalData, stopEvent), vocal.stopEvent);
  out.Put<uint32_t>(at + offsetof(zyn::VocalData, ownBarkCount), static_cast<uint32_t>(vocal.ownBarks.size()));
  if (!vocal.ownBarks.empty()) out.Point(at + offsetof(zyn::VocalData, ownBarks), AppendBarkEntries(out, vocal.ownBarks));
  return at;
}

}  // namespace packer
