/*
 * Writes a unit's markup records as one contiguous table hung from the settings, with the
 * variable-sized parts of each record appended behind it. The table is reserved whole before any
 * record is filled, so records stay one record size apart while extras, traversal data, rules and
 * points are added after them. Optional parts that are absent leave their pointer unset.
 */
#include "tools/packer/units/UnitMarkupWriter.h"

#include <cstddef>

#include "engine/instance/units/UnitData.h"
#include "engine/world/markup/MarkupRecords.h"

namespace packer {

void LayOutUnitMarkups(ByteLayout& out, uint32_t settings, const std::vector<UnitMarkupSource>& markups) {
  using zyn::UnitMarkupPoint;
  using zyn::UnitMarkupRecord;
  out.Put<uint32_t>(settings + offsetof(zyn::UnitSettings, markupRecordCount), static_cast<uint32_t>(markups.size()));
  if (markups.empty()) return;
  const uint32_t table = out.Append(markups.size() * sizeof(UnitMarkupRecord));
  out.Point(settings + offsetof(zyn::UnitSettings, markupRecords), table);
  for (size_t i = 0; i < markups.size(); ++i) {
    const UnitMarkupSource& source = markups[i];
    const auto at = static_cast<uint32_t>(table + i * sizeof(UnitMarkupRecord));
    for (size_t w = 0; w < source.placement.size(); ++w) {
      out.Put<float>(static_cast<uint32_t>(at + offsetof(UnitMarkupRecord, placement) + w * sizeof(float)),
                     source.placement[w]);
    }
    out.Put<int16_t>(at + offsetof(UnitMarkupRecord, markupId), source.markupId);
    out.Put<int16_t>(at + offsetof(UnitMarkupRecord, introId), source.introId);
    out.Put<uint8_t>(at + offsetof(UnitMarkupRecord, kind), source.kind);
    out.Put<uint8_t>(at + offsetof(UnitMarkupRecord, type), source.type);
    out.Put<uint8_t>(at + offsetof(UnitMarkupRecord, frameBits), source.frameBits);
    out.Put<uint32_t>(at + offsetof(UnitMarkupRecord, key), source.key);
    // Written for every record, so one without points says zero.
    out.Put<int32_t>(at + offsetof(UnitMarkupRecord, pointCount), static_cast<int32_t>(source.points.size()));
    if (!source.extra.empty()) out.Point(at + offsetof(UnitMarkupRecord, extra), out.AppendArray(source.extra));
    if (source.hasTraversal) {
      // Works on a copy, because the source's `rules` would be an address in this process and mean
      // nothing in the file. It is cleared here and set through Point once the rules have an
      // offset. The count comes from the vector, whatever the source's own field holds.
      zyn::TraversalData data = source.traversal;
      data.rules = nullptr;
      data.ruleCount = static_cast<int32_t>(source.rules.size());
      const uint32_t traversal = out.AppendArray(std::vector<zyn::TraversalData>{data});
      out.Point(at + offsetof(UnitMarkupRecord, traversal), traversal);
      // The pointer field lies inside the traversal block just appended, so that block has to be
      // placed first.
      if (!source.rules.empty()) out.Point(traversal + offsetof(zyn::TraversalData, rules), out.AppendArray(source.rules));
    }
    // Skips the rest of this record only. Anything added below this line would not run for markups
    // without points.
    if (source.points.empty()) continue;
    const uint32_t points = out.Append(source.points.size() * sizeof(UnitMarkupPoint));
    out.Point(at + offsetof(UnitMarkupRecord, points), points);
    for (size_t p = 0; p < source.points.size(); ++p) {
      for (size_t c = 0; c < 3; ++c) {
        out.Put<float>(static_cast<uint32_t>(points + p * sizeof(UnitMarkupPoint) + c * sizeof(float)),
                       source.points[p][c]);
      }
    }
  }
}

}  // namespace packer
