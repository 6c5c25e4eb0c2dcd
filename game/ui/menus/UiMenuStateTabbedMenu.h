#pragma once
// A screen with a row of tabs across the top, content rows in the middle and legend buttons
// along the bottom. The focus runs over all three as one sequence of positions: the tabs
// first, then the rows, then the legends. Left and right step tabs and legends (skipping
// disabled legends, wrapping at the ends), 298 and 299 step tabs from anywhere, the mouse
// picks tabs and legends; the rows are the derived screen's.
//
//   class UiMenuStateGraphics : public UiMenuStateTabbedMenu { ... };
//   legendCaptions = {"Menu_Default", "Menu_CloseLabel"};   // in the constructor
//   OnEnter: ... SetupTabLayout(0);
//   OnButtonDown(code): if (HandleTabButtons(code)) return;  ... the rows ...

#include <cstdint>
#include <vector>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class Player;

class UiMenuStateTabbedMenu : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;

  /// The generic enter; then the focus is on the first tab and the legends get their captions.
  bool OnEnter(int32_t from, int32_t to) override;
  /// "Tab" selects the tab pressed (and no legend).
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  /// "Tab" highlights the tab under the pointer; "ButtonGrid" focuses an enabled legend.
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  /// The pointer leaving the highlighted tab clears the highlight.
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  /// A move plays the option sound; the other kinds as every screen.
  void PlayMenuSound(int32_t kind) override;

  /// The pointer is over a tab (-1: none): "SetHighlightedTab"(tab).
  virtual void SetHighlightedTab(int32_t tab);
  virtual int32_t GetTabCount() { return 0; }
  virtual int32_t GetRowCount() { return 0; }
  virtual int32_t GetLegendCount() { return 0; }
  /// The tab shown changed: the screen fills it.
  virtual void OnTabChanged(int32_t tab) = 0;
  virtual void FocusFirstEnabledRow() = 0;
  virtual void FocusLastEnabledRow() = 0;
  virtual void ClearRowFocus() = 0;
  virtual bool IsLegendEnabled(int32_t legend) = 0;

  /// Lays the positions out from the counts, the focus on `position`.
  void SetupTabLayout(int32_t position);
  /// Selects the tab, wrapping below the first to the last and past the last to the first;
  /// a change tells the panel, plays the move sound and OnTabChanged.
  void SelectTab(int32_t tab);
  /// Focuses the legend (wrapped into the legends) instead of a row.
  void SelectLegend(int32_t legend);
  void ClearLegendSelection();
  /// Left, right, 298 and 299 on the tabs and legends; true when the code was taken.
  bool HandleTabButtons(int32_t code);
  /// True for a held left or right while the focus is on a tab or a legend.
  bool AllowsSideRepeat(int32_t code) const;
  /// Hides (or shows again) the player's HUD elements a tabbed screen covers; nothing without
  /// a player.
  void SetMenuHudHidden(const Player* player, bool hidden);

  bool FocusOnTab() const { return focusPosition >= 0 && focusPosition <= lastTabPosition; }
  bool FocusOnLegend() const { return focusPosition >= firstLegendPosition; }

  int32_t focusPosition = 0;
  int32_t currentTab = 0;
  int32_t highlightedTab = -1;
  int32_t lastTabPosition = -1;
  int32_t firstLegendPosition = 0;
  int32_t lastLegendPosition = -1;
  /// The caption keys of the legend buttons, in order.
  std::vector<const char*> legendCaptions;

 private:
  /// The next enabled legend from the focused one, `step` at a time; -1 for none.
  int32_t FindEnabledLegend(int32_t step);
};

}  // namespace zyn
