#pragma once
// A loaded unit's markup records, checked against the unit's section before use: a list or
// a record whose points, extra data or traversal data (with its rules) reach outside is
// refused whole (logged).
//
//   zyn::UnitMarkupRecords records = zyn::GetUnitMarkupRecords(unit);
//   for (uint32_t i = 0; i < records.count; ++i) { zyn::UnitMarkupRecord& r = records.records[i]; ... }

#include <cstdint>

#include "engine/world/markup/MarkupRecords.h"

namespace zyn {

struct StreamUnit;

struct UnitMarkupRecords {
  UnitMarkupRecord* records = nullptr;
  uint32_t count = 0;
};

/// The unit's markup records; none without unit data or settings, or when they do not fit.
UnitMarkupRecords GetUnitMarkupRecords(const StreamUnit& unit);

}  // namespace zyn
