#pragma once
// The front end's save-slot list: to continue a saved game (the last campsite save on row 1
// when there is one) or to start a new game in a chosen slot, overwriting a save only after the
// player confirms; saves can be deleted from it. Slot s is shown on row s + campsiteRow (rows
// count from 1, list indices from 0); missing slots below the highest save are empty rows.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateSelectSaveSlot final : public UiMenuStateGeneric {
 public:
  UiMenuStateSelectSaveSlot(int32_t id, int32_t movieNumber, const char* panelClip);

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override;
  /// Builds the rows from the save headers; continuing with no save at all goes back.
  void OnSaveOperationDone() override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;

  /// The slot of a list index (0: the campsite row).
  int32_t SlotOfIndex(int32_t index) const { return index + 1 - campsiteRow; }

  bool promptOpen = false;
  int32_t campsiteRow = 0;
  int32_t slotAtEntry = 1;

 private:
  void OnOverwriteAnswer(int answer, int user);
  void OnDeleteAnswer(int answer, int user);
  void OnCampsiteAnswer(int answer, int user);
  /// True when the slot holds a save (slot 0, the profile, while the profile exists).
  bool HoldsSave(int32_t slot) const;
  /// Asks to delete the selected row's save.
  void AskDelete();
  /// In continue mode a move that lands on an empty row goes on the same way to a save.
  void SkipEmptyRows(int32_t direction);
  /// False when no prompt could be shown.
  bool Prompt(const char* text, Callback2P<UiMenuStateSelectSaveSlot, void, int, int>& answer);

  Callback2P<UiMenuStateSelectSaveSlot, void, int, int> overwriteCallback_;
  Callback2P<UiMenuStateSelectSaveSlot, void, int, int> deleteCallback_;
  Callback2P<UiMenuStateSelectSaveSlot, void, int, int> campsiteCallback_;
};

}  // namespace zyn
