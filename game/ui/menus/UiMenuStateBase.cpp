#include "game/ui/menus/UiMenuStateBase.h"

#include <algorithm>

#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// A held direction that reaches the end of a list or grid waits this long before it wraps.
constexpr float kEdgeHoldSeconds = 0.3f;

enum ListOrientation : int32_t { kListVertical = 0, kListHorizontal = 1 };

}  // namespace

UiMenuStateBase::UiMenuStateBase(int32_t id, int32_t movie, const char* clip)
    : movieNumber(movie), panelClip(clip), stateId_(id) {}

bool UiMenuStateBase::OnEnter(int32_t /*from*/, int32_t to) { return IsValidMenuStateId(to); }

bool UiMenuStateBase::OnExit(int32_t from, int32_t /*to*/) { return IsValidMenuStateId(from); }

void UiMenuStateBase::SetSelectedIndex(int32_t index) {
  if (index >= 0 && index <= navItemCount) selectedIndex = index;
}

void UiMenuStateBase::DropHandedOverMovie() {
  if (!hasExited) return;
  ReleasePanelValues();
  hasExited = false;
}

void UiMenuStateBase::SetNavItems(const MenuNavItem* items, int32_t count) {
  navItemCount = std::clamp(count, 0, kMaxNavItems);
  std::fill(std::begin(navItems_), std::end(navItems_), MenuNavItem{});
  std::copy(items, items + navItemCount, navItems_);
  MeasureNavGrid(navItems_, navItemCount, gridWidth, gridHeight);
  gridNavigation = navItemCount > 0;
}

bool UiMenuStateBase::Navigate(int32_t code, bool repeat) {
  if (navItemCount <= 0 || NavDirectionOfCode(code) == NavDirection::kNone) return false;
  return gridNavigation ? NavigateGrid(code, repeat) : NavigateList(code, repeat);
}

bool UiMenuStateBase::HoldAtEdge(bool repeat) {
  if (repeat && wrapHold != 1) {
    LockInput(kEdgeHoldSeconds);
    wrapHold = 1;
    return true;
  }
  wrapHold = 0;
  return false;
}

bool UiMenuStateBase::NavigateGrid(int32_t code, bool repeat) {
  const bool hasSelection = selectedIndex >= 0 && selectedIndex < navItemCount;
  const float x = hasSelection ? navItems_[selectedIndex].x : 0.0f;
  const float y = hasSelection ? navItems_[selectedIndex].y : 0.0f;
  int32_t found = FindNearestNavItem(navItems_, navItemCount, selectedIndex, code, x, y);
  if (found < 0 && navigationEnabled) {
    if (HoldAtEdge(repeat)) return false;
    // Searching again from beyond the far side of the grid finds the item that wraps round.
    float fromX = x, fromY = y;
    switch (NavDirectionOfCode(code)) {
      case NavDirection::kUp: fromY = y + gridHeight + 1.0f; break;
      case NavDirection::kDown: fromY = y - (gridHeight + 1.0f); break;
      case NavDirection::kLeft: fromX = x + gridWidth + 1.0f; break;
      case NavDirection::kRight: fromX = x - (gridWidth + 1.0f); break;
      case NavDirection::kNone: break;
    }
    found = FindNearestNavItem(navItems_, navItemCount, selectedIndex, code, fromX, fromY);
  }
  wrapHold = 0;
  if (found < 0) return false;
  SetSelectedIndex(found);
  return true;
}

bool UiMenuStateBase::NavigateList(int32_t code, bool repeat) {
  const NavDirection direction = NavDirectionOfCode(code);
  const bool vertical = listOrientation == kListVertical;
  const bool horizontal = listOrientation == kListHorizontal;
  const bool previous = (vertical && direction == NavDirection::kUp) || (horizontal && direction == NavDirection::kLeft);
  const bool next = (vertical && direction == NavDirection::kDown) || (horizontal && direction == NavDirection::kRight);
  if (!previous && !next) return false;
  const int32_t old = selectedIndex;
  const int32_t stepped = next ? selectedIndex + 1 : selectedIndex - 1;
  const bool wraps = stepped < 0 || stepped >= navItemCount;
  if (wraps) {
    if (HoldAtEdge(repeat)) return false;
    selectedIndex = next ? 0 : navItemCount - 1;
  } else {
    selectedIndex = stepped;
    wrapHold = 0;
  }
  if (!navigationEnabled) {
    selectedIndex = old;
    return false;
  }
  return selectedIndex != old;
}

void UiMenuStateBase::LockInput(float seconds) {
  if (manager_ != nullptr) manager_->LockInput(seconds);
}

}  // namespace zyn
