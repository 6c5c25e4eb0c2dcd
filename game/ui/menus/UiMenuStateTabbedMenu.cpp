/*
 * Gives tabbed screens their shared navigation over a row of tabs, content rows and a button
 * legend. One number, focusPosition, covers all three in that order, and SetupTabLayout works out
 * the borders from the current counts. It has to run before tabs or legend buttons are selected,
 * and again when the number of rows changes. Mouse and button input both end in SelectTab or
 * SelectLegend, which wrap around, move the focus and update the panel. What a new tab shows is
 * left to OnTabChanged.
 */
#include "game/ui/menus/UiMenuStateTabbedMenu.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

constexpr int32_t kMenuCodePreviousTab = 298;
constexpr int32_t kMenuCodeNextTab = 299;
// The codes the tab buttons look at; the others answer not taken.
constexpr int32_t kFirstTabCode = kMenuCodeLeft;
// The range test in HandleTabButtons relies on the left, right and tab codes all lying between
// these two bounds.
constexpr int32_t kLastTabCode = kMenuCodeNextTab;
constexpr int32_t kNoLegend = -1;
constexpr const char* kTargetTab = "Tab";
constexpr const char* kTargetButtonGrid = "ButtonGrid";
// The HUD elements a tabbed screen covers.
constexpr int32_t kCoveredHudElements[] = {35, 36, 37, 38, 82, 90};

}  // namespace

bool UiMenuStateTabbedMenu::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  focusPosition = 0;
  currentTab = 0;
  for (size_t i = 0; i < legendCaptions.size(); ++i) {
    const char* caption = Manager() != nullptr ? Manager()->Host().LocalizeString(legendCaptions[i]) : legendCaptions[i];
    CallPanel("SetLegendButtonCaption", {PanelNumber(static_cast<int32_t>(i)), flashkit::Value(caption)});
  }
  return true;
}

void UiMenuStateTabbedMenu::OnMouseEvent(int32_t /*kind*/, int32_t index, const char* target) {
  if (!IsPanelTarget(target, kTargetTab)) return;
  SelectTab(index);
  // The pointer has moved the focus to a tab, so no legend button may stay marked.
  ClearLegendSelection();
}

void UiMenuStateTabbedMenu::OnListboxHighlight(int32_t /*kind*/, int32_t index, const char* target) {
  if (IsPanelTarget(target, kTargetTab)) {
    // SetHighlightedTab passes its value on unchecked, so an index outside the tabs is dropped
    // here.
    if (index >= 0 && index < GetTabCount()) SetHighlightedTab(index);
  } else if (IsPanelTarget(target, kTargetButtonGrid)) {
    if (IsLegendEnabled(index)) SelectLegend(index);
  }
}

void UiMenuStateTabbedMenu::OnMouseRollOut(int32_t /*kind*/, int32_t index, const char* target) {
  // Only the tab still highlighted is cleared. If the pointer's arrival on the next tab is
  // reported before it leaves the old one, the new highlight survives.
  if (IsPanelTarget(target, kTargetTab) && index == highlightedTab) SetHighlightedTab(-1);
}

void UiMenuStateTabbedMenu::PlayMenuSound(int32_t kind) {
  // Moves on these screens play the option sound instead; other kinds pass through unchanged.
  UiMenuStateGeneric::PlayMenuSound(kind == kMenuSoundMove ? kMenuSoundOption : kind);
}

void UiMenuStateTabbedMenu::SetHighlightedTab(int32_t tab) {
  highlightedTab = tab;
  CallPanel("SetHighlightedTab", {PanelNumber(tab)});
}

// Positions run from 0 through tabs, rows and legend. With 4 tabs, 10 rows and 2 legend buttons
// the tabs are 0 to 3, the rows 4 to 13 and the legend 14 to 15.
void UiMenuStateTabbedMenu::SetupTabLayout(int32_t position) {
  focusPosition = position;
  lastTabPosition = GetTabCount() - 1;
  firstLegendPosition = GetRowCount() + GetTabCount();
  lastLegendPosition = firstLegendPosition + GetLegendCount() - 1;
}

// Wraps at both ends: with 4 tabs, -1 selects tab 3 and 4 selects tab 0.
void UiMenuStateTabbedMenu::SelectTab(int32_t tab) {
  const int32_t old = currentTab;
  if (tab < 0)
    currentTab = lastTabPosition;
  else if (tab > lastTabPosition)
    currentTab = 0;
  else
    currentTab = tab;
  focusPosition = currentTab;
  // Selecting the current tab again still brings the focus back to it, but there is no sound and
  // its content is not set up anew.
  if (tab == old) return;
  CallPanel("SetTabSelection", {PanelNumber(currentTab)});
  PlayMenuSound(kMenuSoundMove);
  OnTabChanged(currentTab);
}

// Wraps the index but does not ask whether the button is enabled; callers check that first.
void UiMenuStateTabbedMenu::SelectLegend(int32_t legend) {
  ClearRowFocus();
  const int32_t count = GetLegendCount();
  if (legend < 0)
    legend = count - 1;
  else if (legend >= count)
    legend = 0;
  focusPosition = firstLegendPosition + legend;
  PlayMenuSound(kMenuSoundMove);
  CallPanel("SetLegendSelection", {PanelNumber(legend)});
}

void UiMenuStateTabbedMenu::ClearLegendSelection() { CallPanel("SetLegendSelection", {PanelNumber(kNoLegend)}); }

// Steps from the focused button, so the focus must be on the legend. Adding count keeps the step
// to the left non-negative: from 0 of 3 it gives (0 - 1 + 3) % 3 = 2. The focused button is tried
// last, and kNoLegend means that none is enabled.
int32_t UiMenuStateTabbedMenu::FindEnabledLegend(int32_t step) {
  const int32_t count = GetLegendCount();
  int32_t legend = focusPosition - firstLegendPosition;
  for (int32_t tries = 0; tries < count; ++tries) {
    legend = (legend + step + count) % count;
    if (IsLegendEnabled(legend)) return legend;
  }
  return kNoLegend;
}

bool UiMenuStateTabbedMenu::HandleTabButtons(int32_t code) {
  if (code < kFirstTabCode || code > kLastTabCode) return false;
  switch (code) {
    case kMenuCodeLeft:
    case kMenuCodeRight: {
      const int32_t step = code == kMenuCodeLeft ? -1 : 1;
      if (FocusOnTab()) {
        SelectTab(currentTab + step);
        return true;
      }
      if (!FocusOnLegend()) return false;  // a content row: the screen changes its value
      if (const int32_t legend = FindEnabledLegend(step); legend != kNoLegend) SelectLegend(legend);
      // Counts as taken even when no legend button is enabled, so the screen does not treat the
      // press as a value change.
      return true;
    }
    case kMenuCodePreviousTab:
    case kMenuCodeNextTab:
      SelectTab(currentTab + (code == kMenuCodePreviousTab ? -1 : 1));
      // SelectTab leaves the focus on the tab itself, so moving it into the content has to come
      // afterwards.
      FocusFirstEnabledRow();
      return true;
    default:
      return false;
  }
}

// Holding left or right repeats on tabs and legend buttons only; on a content row a held button
// does not repeat through here.
bool UiMenuStateTabbedMenu::AllowsSideRepeat(int32_t code) const {
  if (code != kMenuCodeLeftRepeat && code != kMenuCodeRightRepeat) return false;
  return FocusOnTab() || FocusOnLegend();
}

// The elements are addressed through the player's instance id, so without a player, an instance or
// a manager nothing changes. Hiding has to be paired with a later call with false to show them
// again.
void UiMenuStateTabbedMenu::SetMenuHudHidden(const Player* player, bool hidden) {
  if (player == nullptr || player->instance == nullptr || Manager() == nullptr) return;
  for (const int32_t element : kCoveredHudElements)
    Manager()->Host().SetHudElementVisible(player->instance->uniqueId, element, !hidden);
}

}  // namespace zyn
