#pragma once
// The base of the option screens whose rows each hold one value changed with left and right:
// the selected row shows its value ("UpdateOption"), the language row walks the languages
// whose voice is installed, and leaving the options for anything but another option screen
// asks for the profile to be saved.
//
//   OnButtonDown(281 / 285) on the language row: CycleLanguage(-1 / +1);
//   OnExit(from, to): return OptionsExit(from, to);

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

/// True for the option screens between which the options stay open (no profile save).
bool IsOptionScreen(int32_t id);

class UiMenuStateOptionsParent : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;

  /// The selected row shows the value ("UpdateOption"(selectedIndex, value)).
  void UpdateOption(int32_t value);
  /// A row shows the value ("UpdateOption"(row, value)).
  void UpdateOptionRow(int32_t row, int32_t value);
  /// The display options' rows from the profile: 0 the brightness and 1 the safe-frame size,
  /// each clamped into its range (a clamped value is stored back) and shown as a whole
  /// percentage of the range, and 3 the display switch.
  void ShowDisplayOptionRows();
  /// Steps the profile's language by `step` (+1 or -1) to the next one with its voice archive
  /// (never 8 or 12), wrapping over 0-15; stays when no other has one. Shows the result.
  void CycleLanguage(int32_t step);
  /// The exit of the option screens: the profile is saved unless another option screen
  /// follows; the movie goes at once when the pause screen follows. Then the generic exit.
  bool OptionsExit(int32_t from, int32_t to);
  /// The option lists' sounds: a move plays entry 3 of the menu-sound table, select entry 2
  /// and back entry 4; the other kinds are the base's.
  void PlayOptionListSound(int32_t kind);
  /// Back to the screen below, after 0.5 s when the pause menu is on the stack (its own
  /// animation), else at once.
  void OptionsBack();
  /// The option lists' mouse: a press on a "MenuLabel" selects and highlights its row with the
  /// move sound, and kind 7773 acts as back (OnButtonDown(83)); other targets go to the generic
  /// handling.
  void OptionListMouseEvent(int32_t kind, int32_t index, const char* target);
};

}  // namespace zyn
