/*
 * Builds probe definitions whose middle bytes are laid out differently per kind, and appends
 * finished definitions and reference groups to an object's layout. ProbeOf makes one definition
 * from source values; WriteProbeData then stores the arrays and links them from the object data
 * record, which must already exist in the layout.
 */
#include "tools/packer/units/ProbeDataWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/objects/ObjectSectionData.h"

namespace packer {
namespace {

// Writes by byte offset because the same bytes hold different fields for different kinds. Callers
// name T explicitly, which fixes the width written.
template <typename T>
void PutAt(zyn::ProbeDefinition& definition, uint32_t offset, T value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&definition) + offset, &value, sizeof(T));
}

// Where each kind keeps its end offset kind, end offset and extra value.
struct KindLayout {
  uint32_t endKind;
  uint32_t end;
  uint32_t value;  // 0: none
};

// The three places must not overlap the word at 8 or each other. For a navigation ray the word
// fills 8 to 11, the value 12 to 15, the end kind starts at 16 and the end offset fills 20 to 31.
KindLayout LayoutOf(int16_t kind) {
  switch (kind) {
    case zyn::ProbeDefinition::kInstanceCollisionRay: return {12, 16, 0};
    case zyn::ProbeDefinition::kNavigationRay: return {16, 20, 12};
    case zyn::ProbeDefinition::kSweptSphere: return {10, 12, 24};
    default: return {10, 12, 0};
  }
}

}  // namespace

zyn::ProbeDefinition ProbeOf(const ProbeSource& source) {
  zyn::ProbeDefinition definition;
  // Clears padding and every field not set below, so equal sources give equal bytes and the start
  // offset kind stays 0, none.
  std::memset(&definition, 0, sizeof definition);
  definition.enabled = 1;
  definition.kind = source.kind;
  definition.startBase = source.base;
  definition.refreshMode = source.mode;
  definition.boneOrSegment = source.boneOrSegment;
  definition.period = source.period;
  // These kinds use all four bytes at 8; the others use two, since their end kind already starts
  // at 10.
  const bool wideWord = source.kind == zyn::ProbeDefinition::kInstanceCollisionRay ||
                        source.kind == zyn::ProbeDefinition::kNavigationRay;
  if (wideWord) {
    PutAt<int32_t>(definition, 8, source.word);
  } else {
    PutAt<int16_t>(definition, 8, static_cast<int16_t>(source.word));
  }
  const KindLayout layout = LayoutOf(source.kind);
  PutAt<int16_t>(definition, layout.endKind, source.endKind);
  for (uint32_t axis = 0; axis < 3; ++axis) PutAt<float>(definition, layout.end + 4 * axis, source.end[axis]);
  if (layout.value != 0) PutAt<float>(definition, layout.value, source.value);
  return definition;
}

void WriteProbeData(ByteLayout& out, uint32_t data, const std::vector<zyn::ProbeDefinition>& probes,
                    const std::vector<std::vector<zyn::ProbeReference>>& groups) {
  using zyn::ObjectSectionData;
  // Without probes the count and pointer in the object data are left untouched.
  if (!probes.empty()) {
    out.Put<uint32_t>(data + offsetof(ObjectSectionData, probeCount), static_cast<uint32_t>(probes.size()));
    out.Point(data + offsetof(ObjectSectionData, probeDefinitions), out.AppendArray(probes));
  }
  if (groups.empty()) return;
  std::vector<uint32_t> lists;
  // Each list is appended before the records, so the records stay one contiguous array. An empty
  // group still pushes a 0 to keep lists[g] in step with groups[g].
  for (const std::vector<zyn::ProbeReference>& group : groups) lists.push_back(group.empty() ? 0 : out.AppendArray(group));
  const uint32_t records = out.Append(sizeof(zyn::ProbeGroupRecord) * groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    const uint32_t record = records + static_cast<uint32_t>(g * sizeof(zyn::ProbeGroupRecord));
    out.Put<uint32_t>(record + offsetof(zyn::ProbeGroupRecord, referenceCount), static_cast<uint32_t>(groups[g].size()));
    // An empty group keeps its record, with count 0 and no pointer, so later groups keep their
    // indices.
    if (!groups[g].empty()) out.Point(record + offsetof(zyn::ProbeGroupRecord, references), lists[g]);
  }
  const uint32_t table = out.Append(sizeof(zyn::ProbeGroupTable));
  out.Put<uint32_t>(table + offsetof(zyn::ProbeGroupTable, groupCount), static_cast<uint32_t>(groups.size()));
  out.Point(table + offsetof(zyn::ProbeGroupTable, groups), records);
  out.Point(data + offsetof(ObjectSectionData, probeGroups), table);
}

}  // namespace packer
