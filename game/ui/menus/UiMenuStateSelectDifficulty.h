#pragma once
// The last screen before a new game: the player picks easy, normal or hard (list indices 0-2,
// panel rows 1-3); the choice goes into the profile, a new game is counted and flagged, and the
// screen gives its place on the stack to main to game. Its legend's back button ("ButtonGrid")
// goes back; the legend handlers are shared with the screens that have the same legend.

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateSelectDifficulty final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
};

/// The legend's press: back, and no legend button selected.
void PressLegend(UiMenuStateBase& screen, const char* target);
/// The pointer rolled over a legend button: it is selected.
void HighlightLegend(UiMenuStateBase& screen, int32_t index, const char* target);
/// The pointer left the legend: no legend button is selected.
void RollOutOfLegend(UiMenuStateBase& screen, const char* target);

}  // namespace zyn
