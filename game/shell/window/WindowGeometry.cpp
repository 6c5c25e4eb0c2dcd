/*
 * Holds the arithmetic for three separate jobs: correcting a window rectangle during a drag,
 * fitting a saved placement into a desktop rectangle, and rounding a measured monitor ratio. Both
 * rectangle functions edit their argument in place, and the placement one is given its area by the
 * caller, which can get it from GetPlacementArea. Nothing is remembered between calls.
 */
#include "game/shell/window/WindowGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace zyn {
namespace {
constexpr float kRatio16x9 = 1.7777778f;
constexpr float kRatio4x3 = 1.3333334f;
// Gives bands of about 1.633 to 1.923 around 16:9 and 1.188 to 1.478 around 4:3. They do not
// overlap, so the order of the two tests does not matter.
constexpr float kNearRatio = 0.145f;

bool Near(float ratio, float target) { return std::fabs(ratio - target) <= kNearRatio; }

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
}  // namespace

void SnapSizingRect(SizingEdge edge, PlacementRect* rect, const platform::WindowFrame& frame) {
  const int32_t frameWidth = frame.left + frame.right;
  const int32_t frameHeight = frame.top + frame.bottom;
  const int32_t clientWidth = rect->right - rect->left - frameWidth;
  const int32_t clientHeight = rect->bottom - rect->top - frameHeight;
  int32_t width = std::max(clientWidth, kMinClientWidth);
  int32_t height = std::max(clientHeight, kMinClientHeight);
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  // On a side edge the height leads; on the top, bottom and corners the width does. A right-edge
  // drag to a 1000 x 600 client has ratio 1.667, so the width becomes 600 * 16 / 9 = 1066.
  if (edge == SizingEdge::Left || edge == SizingEdge::Right) {
    if (Near(ratio, kRatio16x9)) {
      width = height * 16 / 9;
    } else if (Near(ratio, kRatio4x3)) {
      width = height * 4 / 3;
    }
  } else {
    if (Near(ratio, kRatio16x9)) {
      height = width * 9 / 16;
    } else if (Near(ratio, kRatio4x3)) {
      height = width * 3 / 4;
    }
  }
  width = std::min(width, height * 48 / 9);
  height = std::min(height, width * 27 / 16);
  // The side opposite the dragged one stays put. A plain top or bottom drag that needs another
  // width moves the left side.
  if (width != clientWidth) {
    if (edge == SizingEdge::Right || edge == SizingEdge::TopRight || edge == SizingEdge::BottomRight) {
      rect->right = rect->left + width + frameWidth;
    } else {
      rect->left = rect->right - width - frameWidth;
    }
  }
  if (height != clientHeight) {
    if (edge == SizingEdge::Bottom || edge == SizingEdge::BottomLeft || edge == SizingEdge::BottomRight) {
      rect->bottom = rect->top + height + frameHeight;
    } else {
      rect->top = rect->bottom - height - frameHeight;
    }
  }
}

bool ClampPlacementToArea(WindowPlacement* placement, const platform::Rect& area) {
  const WindowPlacement before = *placement;
  PlacementRect& rect = placement->normal;
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  // A stored placement may span the whole 32-bit range: sizes and moves are worked out in
  // 64 bits and the results clamped back.
  if (rect.left < area.left || rect.left >= area.right) {
    const int64_t width = int64_t{rect.right} - rect.left;
    // With an area from 0 to 1920, a rectangle from 2000 to 2800 becomes 1120 to 1920. The max
    // stops one wider than the area from starting before it.
    const int64_t left = rect.left < area.left ? area.left : std::max<int64_t>(area.left, area.right - width);
    rect.left = ClampToInt32(left);
    rect.right = ClampToInt32(left + width);
  }
  if (rect.top < area.top || rect.top >= area.bottom) {
    const int64_t height = int64_t{rect.bottom} - rect.top;
    const int64_t top = rect.top < area.top ? area.top : std::max<int64_t>(area.top, area.bottom - height);
    rect.top = ClampToInt32(top);
    rect.bottom = ClampToInt32(top + height);
  }
  if (rect.right > area.right) rect.right = area.right;
  if (rect.bottom > area.bottom) rect.bottom = area.bottom;
  if (IsMinimizedShowCommand(placement->showCommand)) placement->showCommand = kShowNormal;
  return !(before == *placement);
}

platform::Rect GetPlacementArea() {
  platform::Rect area = platform::GetVirtualScreen();
  size_t count = 0;
  const platform::Monitor* monitors = platform::GetMonitors(&count);
  if (count == 0) return area;
  const platform::Rect& bounds = monitors[0].bounds;
  const platform::Rect& work = monitors[0].workArea;
  if (work.left > bounds.left) area.left = work.left;          // panel on the left
  if (work.top > bounds.top) area.top = work.top;              // on the top
  // The virtual screen can reach past the first monitor, so the panel's thickness is subtracted
  // here instead of taking over the work area's edge.
  if (work.right < bounds.right) area.right -= bounds.right - work.right;      // on the right
  if (work.bottom < bounds.bottom) area.bottom -= bounds.bottom - work.bottom;  // on the bottom
  return area;
}

float SnapPhysicalRatio(float ratio) {
  // The bands are 0.02 to either side and do not meet; a ratio outside them is returned unchanged.
  if (ratio >= 1.23f && ratio <= 1.27f) return 1.25f;
  if (ratio >= 1.31f && ratio <= 1.35f) return 1.333333f;
  if (ratio >= 1.58f && ratio <= 1.62f) return 1.6f;
  if (ratio >= 1.76f && ratio <= 1.80f) return 1.78f;
  return ratio;
}

}  // namespace zyn
