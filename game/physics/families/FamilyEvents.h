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
/// Requests that let players target an object or not.
inline constexpr EventId kTargetingEnable = MakeEventId("evObjectTargetingEnable");
inline constexpr EventId kTargetingDisable = MakeEventId("evObjectTargetingDisable");
static_assert(kTargetingEnable == 0xC1EA03C0u && kTargetingDisable == 0x7B69B3ABu);
/// The object moved with its unit by a local offset.
inline constexpr EventId kRelocateLocal = MakeEventId("evControlRelocateLocal");

}  // namespace zyn
