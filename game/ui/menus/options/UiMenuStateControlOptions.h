#pragma once
// The control options: one row per option, left and right changing the highlighted row's
// value. Only the difficulty (row 0) changes here; a network game hides it and skips its row.
// The shoulder inputs switch to the neighbouring option tabs (13 and the display options).
//
//   rows: 0 difficulty (0 easy, 1 normal, 2 hard); the panel's further rows are only shown

#include <cstdint>

#include "game/ui/menus/options/UiMenuStateOptionsParent.h"

namespace zyn {

class UiMenuStateControlOptions final : public UiMenuStateOptionsParent {
 public:
  using UiMenuStateOptionsParent::UiMenuStateOptionsParent;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void PlayMenuSound(int32_t kind) override;

 private:
  /// Moves past the hidden difficulty row, steps the difficulty on row 0, then stores and
  /// shows it.
  void HandleRow(int32_t code);
};

}  // namespace zyn
