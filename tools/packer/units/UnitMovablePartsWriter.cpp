/*
 * Lays out a unit's movable sub-parts as one contiguous array of fixed-size records and appends
 * each record's index lists behind that array, so the records can be stepped through by size while
 * the lists vary in length.
 */
#include "tools/packer/units/UnitMovablePartsWriter.h"

#include <cstddef>

#include "engine/instance/units/UnitData.h"

namespace packer {

namespace {

void PutVector(ByteLayout& out, uint32_t at, const float (&v)[3]) {
  for (uint32_t axis = 0; axis < 3; ++axis) out.Put<float>(at + axis * sizeof(float), v[axis]);
}

}  // namespace

void LayOutMovableParts(ByteLayout& out, uint32_t contents, const std::vector<MovablePartSource>& parts) {
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, movablePartCount), static_cast<uint32_t>(parts.size()));
  // With no sub-parts the count of 0 is written and the pointer is left alone, so a reader has to
  // go by the count.
  if (parts.empty()) return;
  const uint32_t records = out.Append(parts.size() * sizeof(zyn::UnitMovablePart));
  out.Point(contents + offsetof(zyn::UnitContents, movableParts), records);
  for (size_t i = 0; i < parts.size(); ++i) {
    const MovablePartSource& source = parts[i];
    // Records are addressed by offset, not by pointer, because the list appends below enlarge the
    // layout while the records are still being filled.
    const auto part = static_cast<uint32_t>(records + i * sizeof(zyn::UnitMovablePart));
    out.Put<uint32_t>(part + offsetof(zyn::UnitMovablePart, carrierIntroId), source.carrierIntroId);
    out.Put<uint32_t>(part + offsetof(zyn::UnitMovablePart, cellCount), static_cast<uint32_t>(source.cells.size()));
    if (!source.cells.empty()) out.Point(part + offsetof(zyn::UnitMovablePart, cells), out.AppendArray(source.cells));
    out.Put<uint32_t>(part + offsetof(zyn::UnitMovablePart, imfCount), static_cast<uint32_t>(source.imfs.size()));
    if (!source.imfs.empty()) out.Point(part + offsetof(zyn::UnitMovablePart, imfs), out.AppendArray(source.imfs));
    PutVector(out, part + offsetof(zyn::UnitMovablePart, boundsMin), source.boundsMin);
    PutVector(out, part + offsetof(zyn::UnitMovablePart, boundsMax), source.boundsMax);
  }
}

}  // namespace packer
