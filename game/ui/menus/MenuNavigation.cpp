/*
 * Turns input codes into directions and picks the item a move lands on, working only on the arrays
 * and values passed in. A direction first rules out items that are not beyond the starting point,
 * then a weighted distance ranks the rest.
 */
#include "game/ui/menus/MenuNavigation.h"

#include <algorithm>
#include <cmath>

#include "game/ui/menus/MenuInputCodes.h"

namespace zyn {
namespace {

// Moving along a row or column is preferred: the off-axis distance counts this much more.
constexpr float kOffAxisWeight = 2.5f;
// Larger than any distance on a panel.
constexpr float kNoNearestDistance = 100000.0f;

}  // namespace

NavDirection NavDirectionOfCode(int32_t code) {
  switch (code) {
    case kMenuCodeUp: case kMenuCodeUpRepeat: return NavDirection::kUp;
    case kMenuCodeDown: case kMenuCodeDownRepeat: return NavDirection::kDown;
    case kMenuCodeLeft: case kMenuCodeLeftRepeat: return NavDirection::kLeft;
    case kMenuCodeRight: case kMenuCodeRightRepeat: return NavDirection::kRight;
    default: return NavDirection::kNone;
  }
}

int32_t NavItemCountFromPanel(double answer) {
  // This must come before the cast, since converting NaN or an out-of-range double to an integer
  // is undefined. An answer of 7.9 gives 7, and 200 gives 105.
  if (!std::isfinite(answer) || answer <= 0.0) return 0;
  if (answer >= kMaxNavItems) return kMaxNavItems;
  return static_cast<int32_t>(answer);
}

int32_t FindNearestNavItem(const MenuNavItem* items, int32_t count, int32_t selected, int32_t code, float x, float y) {
  const NavDirection direction = NavDirectionOfCode(code);
  float best = kNoNearestDistance;
  int32_t found = -1;
  for (int32_t i = 0; i < count; ++i) {
    const MenuNavItem& item = items[i];
    // Skipped entries keep their place, so the result is a position in the array, not the item's
    // own index field.
    if (i == selected || item.index < 0 || !item.accessible) continue;
    float dx = item.x - x;
    float dy = item.y - y;
    bool beyond = false;
    switch (direction) {
      // Up is negative y. Only the off-axis part is scaled. Moving right from (0, 0), an item at
      // (30, 40) measures sqrt(30² + 100²), about 104, and loses to one at (100, 0), though it is
      // plainly closer.
      case NavDirection::kUp: beyond = dy < 0.0f; dx *= kOffAxisWeight; break;
      case NavDirection::kDown: beyond = dy > 0.0f; dx *= kOffAxisWeight; break;
      case NavDirection::kLeft: beyond = dx < 0.0f; dy *= kOffAxisWeight; break;
      case NavDirection::kRight: beyond = dx > 0.0f; dy *= kOffAxisWeight; break;
      case NavDirection::kNone: return -1;
    }
    if (!beyond) continue;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < best) {  // strictly: on a tie the lower index, met first, stays
      best = distance;
      found = i;
    }
  }
  return found;
}

void MeasureNavGrid(const MenuNavItem* items, int32_t count, float& width, float& height) {
  // Starting at zero is what counts the origin in: items at x 100 and 300 span 300, not 200. No
  // items give zero spans.
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    minX = std::min(minX, items[i].x);
    maxX = std::max(maxX, items[i].x);
    minY = std::min(minY, items[i].y);
    maxY = std::max(maxY, items[i].y);
  }
  width = std::fabs(maxX - minX);
  height = std::fabs(maxY - minY);
}

}  // namespace zyn
