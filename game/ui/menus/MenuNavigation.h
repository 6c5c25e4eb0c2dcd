#pragma once
// The navigation model of a screen's panel: its items with their positions and whether each
// can be reached, how many the panel reports, and the geometry that picks the item beyond the
// selection in a direction.
//
//   int32_t count = zyn::NavItemCountFromPanel(answer);         // capped, never negative
//   int32_t next = zyn::FindNearestNavItem(items, count, selected, zyn::kMenuCodeRight, x, y);

#include <cstdint>

namespace zyn {

/// Items a panel may have; a panel reporting more is held to these.
inline constexpr int32_t kMaxNavItems = 105;

struct MenuNavItem {
  int32_t index = -1;  ///< -1: an empty entry
  float x = 0.0f;
  float y = 0.0f;
  bool accessible = true;
};

/// The direction of a navigation code: none, up, down, left or right.
enum class NavDirection : uint8_t { kNone, kUp, kDown, kLeft, kRight };
NavDirection NavDirectionOfCode(int32_t code);

/// The item count of the panel's "GetNumNavItems" answer: cut to an integer, 0 for a negative
/// or non-finite answer, at most kMaxNavItems.
int32_t NavItemCountFromPanel(double answer);

/// The nearest accessible item strictly beyond (x, y) in the code's direction, other than
/// `selected`: the off-axis distance weighs 2.5 times, the lower index wins a tie; -1 for none.
int32_t FindNearestNavItem(const MenuNavItem* items, int32_t count, int32_t selected, int32_t code, float x, float y);

/// The spans of the items' positions, the origin counting as a point.
void MeasureNavGrid(const MenuNavItem* items, int32_t count, float& width, float& height);

}  // namespace zyn
