/*
 * Finds a unit's markup records in its loaded data and checks that what they point to lies inside
 * that data. The list's own extent is checked first, then each record's points, extra data and
 * traversal data, stopping at the first misfit. The result points into the unit's data and owns
 * nothing.
 */
#include "engine/world/markup/UnitMarkups.h"

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/markup/MarkupTraversal.h"

namespace zyn {

namespace {

// A markup's traversal data lies in the unit's data, and so do the rules it counts.
bool TraversalDataFits(const SectionSpan& section, const TraversalData* data) {
  if (data == nullptr) return true;
  // The extent test comes first because ruleCount may be read only once the record is known to lie
  // inside. A negative count must go before the cast, which would turn -1 into 4294967295.
  if (!section.Holds(data, sizeof(TraversalData)) || data->ruleCount < 0) return false;
  const auto rules = static_cast<uint32_t>(data->ruleCount);
  return section.HoldsArray(data->rules.Get(), rules, sizeof(ClassificationRule)) &&
         (rules == 0 || data->rules.Get() != nullptr);
}

}  // namespace

UnitMarkupRecords GetUnitMarkupRecords(const StreamUnit& unit) {
  const UnitData* data = unit.unitData;
  const UnitSettings* settings = data != nullptr ? data->settings.Get() : nullptr;
  if (settings == nullptr || settings->markupRecordCount == 0) return {};
  const SectionSpan section{reinterpret_cast<const uint8_t*>(data), unit.unitDataSize};
  auto* records = reinterpret_cast<UnitMarkupRecord*>(settings->markupRecords.Get());
  const uint32_t count = settings->markupRecordCount;
  // No record is read unless the whole array fits, as a false result here also keeps the loop from
  // starting.
  bool fits = section.HoldsArray(records, count, sizeof(UnitMarkupRecord));
  for (uint32_t i = 0; fits && i < count; ++i) {
    const UnitMarkupRecord& record = records[i];
    fits = record.pointCount >= 0 &&
           section.HoldsArray(record.points.Get(), static_cast<uint32_t>(record.pointCount), sizeof(UnitMarkupPoint)) &&
           (record.pointCount == 0 || record.points.Get() != nullptr) &&
           (record.extra.Get() == nullptr || section.Holds(record.extra.Get(), 1)) &&
           TraversalDataFits(section, record.traversal.Get());
  }
  // One bad record drops the good ones too: if the second of three misfits, the caller gets none.
  if (!fits) {
    Log("[World] Unit %d: its %u markup records do not fit its data; none are made", unit.unitId, count);
    return {};
  }
  return {records, count};
}

}  // namespace zyn
