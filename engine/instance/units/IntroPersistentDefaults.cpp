/*
 * Looks up a default by linear scan, after checking the record's whole table against the unit's
 * section, so no entry is read before that check.
 */
#include "engine/instance/units/IntroPersistentDefaults.h"

#include "engine/instance/units/IntroRecord.h"

namespace zyn {

bool FindIntroPersistentDefault(const IntroRecord& record, const SectionSpan& unit, uint16_t name, int32_t kind,
                                uint32_t* value) {
  const IntroPersistentDefault* entries = record.persistentDefaults.Get();
  const uint32_t count = record.persistentDefaultCount;
  // HoldsArray multiplies in 64 bits, so a huge count times 12 cannot wrap to a small size.
  if (entries == nullptr || count == 0 || !unit.HoldsArray(entries, count, sizeof(IntroPersistentDefault))) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i].name != name || entries[i].kind != kind) continue;
    *value = entries[i].value;
    return true;
  }
  return false;
}

}  // namespace zyn
