/*
 * Keeps one slot, built on first call, that starts with the finds-nothing table.
 */
#include "engine/world/markup/MarkupOverrideRecords.h"

namespace zyn {

ServiceSlot<MarkupOverrideRecords>& MarkupOverrideRecordsSlot() {
  static LeastMarkupOverrideRecords least;
  static ServiceSlot<MarkupOverrideRecords> slot(least);
  return slot;
}

}  // namespace zyn
