#pragma once
// The game values: one global table of numbered floats that the game shell, the player
// and the scripts share (play time, air meter, ...). Each value may have a change
// callback, told of a new value written with notification before the value is stored.
//
//   zyn::SetGameValue(zyn::kGameValuePlayTime, 125.0f, false);
//   float seconds = zyn::GetGameValue(zyn::kGameValuePlayTime);

#include <cstdint>

namespace zyn {

/// Values the table holds; ids from here on name none.
inline constexpr uint32_t kGameValueCount = 256;
/// The play time in whole seconds, kept by the save code.
inline constexpr uint32_t kGameValuePlayTime = 38;

/// Told of a value written with notification; the table still holds the old value.
using GameValueCallback = void (*)(float value);

/// The value of an id; 0 for an id the table does not hold.
float GetGameValue(uint32_t id);
/// Stores the value (with `notify`, after calling the id's callback); false, and nothing
/// changes, for an id the table does not hold.
bool SetGameValue(uint32_t id, float value, bool notify);
/// Sets the id's change callback (null: none); false for an id the table does not hold.
bool SetGameValueCallback(uint32_t id, GameValueCallback callback);

}  // namespace zyn
