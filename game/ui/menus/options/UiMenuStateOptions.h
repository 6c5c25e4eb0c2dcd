#pragma once
// The options hub: the front end's list of option screens, one tab of the top row beside the
// extras and multiplayer menus. Coming back it highlights the item that led away; leaving the
// options altogether asks for the profile to be saved, so changes are stored once.
//
//   items: 0 mouse and keyboard, 1 graphics, 2 matchmaking, 3 controls

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateOptions final : public UiMenuStateGeneric {
 public:
  enum Item : int32_t { kMouseKeyboard, kGraphics, kMatchmaking, kControls, kItemCount };

  using UiMenuStateGeneric::UiMenuStateGeneric;

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override;
  void PlayMenuSound(int32_t kind) override;

  /// The state the item leads to (-1 for no item).
  static int32_t ItemState(int32_t item);
  /// The item that leads back to the screen `from` (-1 when none does).
  static int32_t ReturnItem(int32_t from);
};

}  // namespace zyn
