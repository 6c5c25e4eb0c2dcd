#pragma once
// Event ids that several object families send or answer.

#include <cstdint>

#include "engine/core/events/EventId.h"

namespace zyn {

/// A message's argument word when it carries a value rather than a record: senders (the
/// scripts among them) pass the value itself as the message data.
inline uint32_t MessageWord(const void* data) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
}
inline const void* AsMessageData(uint32_t word) { return reinterpret_cast<const void*>(uintptr_t{word}); }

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
