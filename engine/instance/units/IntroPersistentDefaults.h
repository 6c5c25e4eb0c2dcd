#pragma once
// The persistent defaults a placement record carries: per-instance persistent variables start
// from the entry of their name and kind here (else 0). The table sits inside the first 144
// bytes of the record, which inline intro records share, so every placement can carry one:
// +32 the entry count, +36 a pointer to the entries (12 bytes each). The table comes with the
// unit's file and is read only once it lies whole inside the unit's section.
//
//   uint32_t start = 0;
//   zyn::FindIntroPersistentDefault(*record, {unitBytes, unitSize}, name, kVariableInt, &start);

#include <cstddef>
#include <cstdint>

#include "engine/instance/units/SectionSpan.h"

namespace zyn {

struct IntroRecord;

/// One default of a placement's persistent variable.
struct IntroPersistentDefault {
  uint16_t name;      ///< +0 symbol id of the variable
  uint8_t reserved2[2];
  int32_t kind;       ///< +4 0 bool, 1 int, 2 float (the persistent tables' kinds)
  uint32_t value;     ///< +8 the starting value's word (a bool in its low byte)
};
static_assert(sizeof(IntroPersistentDefault) == 12);
static_assert(offsetof(IntroPersistentDefault, kind) == 4 && offsetof(IntroPersistentDefault, value) == 8);

/// The first entry of the record's table with the name and kind: its value in `value`, true.
/// False (value untouched) without a table, without such an entry, or when the table does not
/// lie whole inside `unit`.
bool FindIntroPersistentDefault(const IntroRecord& record, const SectionSpan& unit, uint16_t name, int32_t kind,
                                uint32_t* value);

}  // namespace zyn
