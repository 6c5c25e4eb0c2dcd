#pragma once
// Small helpers of the panel calls: a whole number as a Flash number, and the test of a mouse
// event's target name.

#include <cstdint>
#include <cstring>

#include "platform/flash/KitValue.h"

namespace zyn {

/// The kind of a press on a panel label that means back.
inline constexpr int32_t kBackLabelKind = 7773;

inline flashkit::Value PanelNumber(int32_t value) { return flashkit::Value(static_cast<double>(value)); }
/// A text as the panel takes it; "" for none.
inline flashkit::Value PanelText(const char* text) { return flashkit::Value(text != nullptr ? text : ""); }

/// True when the event's target (may be null) is `name`.
inline bool IsPanelTarget(const char* target, const char* name) {
  return target != nullptr && std::strcmp(target, name) == 0;
}

}  // namespace zyn
