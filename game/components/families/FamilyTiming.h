#pragma once
// Timed steps of a family object: the fade of its effects component once the family state's
// countdown has run out, and the randomised next time of a character's record.
//
//   zyn::TickFadeIn(*crate);                                  // every frame of its process
//   zyn::RandomizeNextTime(*guard, record.flags, record.time);

#include <cstdint>

#include "engine/core/events/EventId.h"

namespace zyn {

class Instance;

/// Sent to an object whose fade reached its end.
inline constexpr EventId kEventObjectFadeover = MakeEventId("evObjectFadeover");
static_assert(kEventObjectFadeover == 0xE13D7A63u);

/// The fade's step per 30 Hz frame, in 4096ths of the whole fade (0 drawn, 1 faded out).
inline constexpr float kFadeStepPerFrame = 128.0f;
inline constexpr float kFadeWhole = 4096.0f;

/// Counts the family state's countdown down by the frame time; once it is at 0 or below the
/// effects component's fade value rises by frame time x 128 / 4096 a frame up to 1, and the
/// step that reaches 1 sends "evObjectFadeover" to the instance. Nothing without a family state
/// or an effects component.
void TickFadeIn(Instance& instance);

/// Record flags of a character (the only records whose next time is randomised).
inline constexpr uint32_t kRandomTimeCharacterFlags = 0x1 | 0x800;
/// For a record of a character (flags 0x1 or 0x800): when its time has reached the family
/// state's next time, that becomes time + 75 + (a 15-bit random value mod 50). Answers whether
/// it moved; false without a family state.
bool RandomizeNextTime(Instance& instance, uint32_t recordFlags, uint32_t recordTime);

}  // namespace zyn
