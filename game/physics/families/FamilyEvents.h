#pragma once
// Event ids that several object families send or answer.

#include <cstdint>

#include "engine/core/events/EventId.h"

namespace zyn {

/// An instance's animation reached its end.
inline constexpr uint32_t kEventAnimationDone = 0x796FC3B0;
/// Requests that switch an object's processing on and off.
inline constexpr EventId kObjectEnable = MakeEventId("evObjectEnable");
inline constexpr EventId kObjectDisable = MakeEventId("evObjectDisable");
/// The object moved with its unit by a local offset.
inline constexpr EventId kRelocateLocal = MakeEventId("evControlRelocateLocal");

}  // namespace zyn
