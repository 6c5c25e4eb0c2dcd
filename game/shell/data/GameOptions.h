#pragma once
// The game options: 53 values, each with the function that applies it to the settings it
// stands for (sound volumes, brightness and contrast, vibration, control scheme, text
// language, look factor, axis inversion), and a second table of 16-bit words that callers
// store without applying. Indexes come from menus and saved data, so each is checked.
//
//   zyn::SetGameOption(zyn::kOptionVibration, 1.0f, true);   // applied and kept
//   zyn::SetGameOption(zyn::kOptionVibration, 0.0f, false);  // kept only
//   float volume = zyn::GetGameOption(zyn::kOptionSoundVolume1);

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kGameOptionCount = 53;

/// The options that apply to something; every other index is only kept.
enum GameOptionIndex : uint32_t {
  kOptionSoundVolume1 = 1,
  kOptionSoundVolume2 = 2,
  kOptionSoundVolume3 = 3,
  kOptionBrightness = 4,
  kOptionContrast = 5,
  kOptionVibration = 15,
  kOptionControlScheme = 18,
  kOptionTextLanguage = 44,
  kOptionLookFactor = 45,
  kOptionInvertAxis2 = 46,
  kOptionInvertAxis3 = 47,
};

/// Puts every option back to its default (not applied).
void ResetGameOptions();
/// Stores `value`; with `apply`, first applies it. The apply function's result, 0 when not
/// applied or the index is outside the table.
int SetGameOption(uint32_t index, float value, bool apply);
/// The stored value; 0 for an index outside the table.
float GetGameOption(uint32_t index);
/// Stores a word of the second table (nothing outside the table).
void SetGameOptionWord(uint32_t index, uint16_t value);
/// A word of the second table; 0 outside it.
uint16_t GetGameOptionWord(uint32_t index);
/// The global factor option 45 sets: value x 1.6 + 1.
float GetGameOptionLookFactor();

}  // namespace zyn
