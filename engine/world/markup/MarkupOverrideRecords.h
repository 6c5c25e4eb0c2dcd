#pragma once
// The override records a markup's data key may carry: per-markup values that replace the
// character's tuning on that markup (the first is the speed limit she keeps on it). No level
// data defines such records yet, so the least table finds none for any markup.
//
//   if (const float* record = zyn::GetMarkupOverrideRecords().FindOverrideRecord(markup)) limit = record[0];
//   zyn::ScopedService<zyn::MarkupOverrideRecords> use(zyn::MarkupOverrideRecordsSlot(), fake);

#include "engine/core/statics/Service.h"

namespace zyn {

struct Markup;

class MarkupOverrideRecords {
 public:
  virtual ~MarkupOverrideRecords() = default;
  /// The values of the override record of the markup's data key; null when it has none.
  virtual const float* FindOverrideRecord(const Markup& markup) = 0;
};

class LeastMarkupOverrideRecords final : public MarkupOverrideRecords {
 public:
  const float* FindOverrideRecord(const Markup&) override { return nullptr; }
};

ServiceSlot<MarkupOverrideRecords>& MarkupOverrideRecordsSlot();
/// The table in force; never null.
inline MarkupOverrideRecords& GetMarkupOverrideRecords() { return MarkupOverrideRecordsSlot().Get(); }

}  // namespace zyn
