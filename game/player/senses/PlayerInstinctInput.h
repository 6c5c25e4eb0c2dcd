#pragma once
// A player's survival-instinct input as the vision mode reads it each frame: her entry in the
// vision cue and level tables, whether her instinct control went down this frame and whether
// it is held, whether level logic blocks the mode for her, and her abilities (the instinct
// ability lets the press enter the mode).
//
//   player->instinct.Read(ReadControl(*instance, kControlInstinct).IsDown());   // her control step
//   if (player->instinct.pressed != 0 && player->instinct.InstinctAllowed()) ...

#include <cstdint>

namespace zyn {

struct PlayerInstinctInput {
  /// Bit of abilityFlags: the instinct input may enter the mode.
  static constexpr uint8_t kAbilityInstinct = 1u << 2;

  /// Takes the frame's state of her instinct control: held while it is down, pressed only on
  /// the frame it went down.
  void Read(bool down) {
    pressed = down && held == 0 ? 1 : 0;
    held = down ? 1 : 0;
  }
  bool InstinctAllowed() const { return (abilityFlags & kAbilityInstinct) != 0; }

  int32_t visionSlot = 0;   ///< word index of her entry (0 for the first player's)
  uint8_t pressed = 0;      ///< the control went down this frame
  uint8_t held = 0;         ///< the control is down
  uint8_t blocked = 0;      ///< level logic keeps her out of the mode (and in it)
  uint8_t abilityFlags = kAbilityInstinct;
};

}  // namespace zyn
