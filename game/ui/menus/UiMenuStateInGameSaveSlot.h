#pragma once
// The pause menu's save list: saves the running game into a chosen slot, overwriting a save
// only after the player confirms; saves can be deleted from it. Slot s is row s (list index
// s - 1). While it shows, the local player's HUD is hidden and input action type 17 is held.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateInGameSaveSlot final : public UiMenuStateGeneric {
 public:
  UiMenuStateInGameSaveSlot(int32_t id, int32_t movieNumber, const char* panelClip);

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override;
  /// Builds the rows once any game save in progress has finished.
  void OnSaveOperationDone() override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;

  int32_t slotAtEntry = 1;
  int32_t savedActionState = 0;

 private:
  void OnOverwriteAnswer(int answer, int user);
  void OnDeleteAnswer(int answer, int user);
  /// Saves into the profile's current slot, tells the player and goes back.
  void SaveToSlot();
  /// Back to the pause menu; with nothing to go back to every menu closes.
  void GoBack();
  void AskDelete();

  Callback2P<UiMenuStateInGameSaveSlot, void, int, int> overwriteCallback_;
  Callback2P<UiMenuStateInGameSaveSlot, void, int, int> deleteCallback_;
};

}  // namespace zyn
