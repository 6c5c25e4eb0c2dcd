#pragma once
// The Flash value as scripts hold it: the kit's value record, in place in the script's
// 24-byte value row (kind, object interface and data), undefined when the row is zero.
//
//   NtScaleformValue* value = zyn::ScaleformValueOfRow(row);   // row: the script value's bytes
//   value->SetNumber(3.0);

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

using NtScaleformValue = flashkit::Value;

/// The script type's value row, as the native type table registers it.
inline constexpr uint32_t kScaleformValueRowBytes = 24;
static_assert(sizeof(NtScaleformValue) == kScaleformValueRowBytes && alignof(NtScaleformValue) == 4,
              "a kit value fits the script's 4-byte aligned value row");

/// The value held in a script value row (a zero row reads as undefined).
inline NtScaleformValue* ScaleformValueOfRow(void* row) { return static_cast<NtScaleformValue*>(row); }
inline const NtScaleformValue* ScaleformValueOfRow(const void* row) { return static_cast<const NtScaleformValue*>(row); }

}  // namespace zyn
