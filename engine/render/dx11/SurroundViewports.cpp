/*
 * Finds the rectangle of the centre monitor inside display modes that span several monitors and
 * turns it into column and row ratios. Two paths fill a mode's viewport record, one from a row of
 * Surround rectangles and one from an Eyefinity grid, and both write through SetCentre, which
 * checks the ranges before it stores. ClearSurroundViewports has to run before a new detection,
 * because neither path resets a mode it does not match. The ratio functions look at the centre
 * flag before they divide.
 */
#include "engine/render/dx11/SurroundViewports.h"

#include <cstdint>
#include <limits>

#include "engine/core/log/Log.h"

namespace zyn {
namespace {

using platform::d3d::AmdSlsLayout;
using platform::d3d::AmdSlsMode;
using platform::d3d::AmdSlsOffset;
using platform::d3d::VendorRect;

constexpr uint32_t kLeastSurroundDisplays = 3;

bool FitsSigned16(int64_t value) {
  return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}
bool FitsUnsigned16(int64_t value) { return value > 0 && value <= std::numeric_limits<uint16_t>::max(); }

/// Writes the centre rectangle; false (nothing written) when it does not fit the record.
bool SetCentre(int64_t left, int64_t top, int64_t width, int64_t height, DisplayModeInfo* mode) {
  // The checks come before the first store, so a refused rectangle leaves the old record whole.
  // Sizes of at least 1 also keep the later divisions by them off zero.
  if (!FitsSigned16(left) || !FitsSigned16(top) || !FitsUnsigned16(width) || !FitsUnsigned16(height)) return false;
  SurroundViewport& viewport = mode->viewport;
  viewport.centreDisplay = 1;
  viewport.centreLeft = static_cast<int16_t>(left);
  viewport.centreTop = static_cast<int16_t>(top);
  viewport.centreWidth = static_cast<uint16_t>(width);
  viewport.centreHeight = static_cast<uint16_t>(height);
  viewport.fullWidth = mode->width;
  viewport.fullHeight = mode->height;
  return true;
}

bool HasMode(const std::vector<AmdSlsMode>& modes, const DisplayModeInfo& mode) {
  for (const AmdSlsMode& listed : modes) {
    if (listed.width == mode.width && listed.height == mode.height) return true;
  }
  return false;
}

const AmdSlsOffset* FindOffset(const AmdSlsLayout& layout, const DisplayModeInfo& mode, int32_t display) {
  for (const AmdSlsOffset& offset : layout.offsets) {
    if (offset.displayIndex == display && offset.modeWidth == mode.width && offset.modeHeight == mode.height) {
      return &offset;
    }
  }
  return nullptr;
}

}  // namespace

void ClearSurroundViewports(std::vector<DisplayModeInfo>* modes) {
  for (DisplayModeInfo& mode : *modes) {
    // Resetting the whole record would also wipe the second flag, so it is carried across.
    const uint8_t second = mode.viewport.secondFlag;
    mode.viewport = SurroundViewport{};
    mode.viewport.secondFlag = second;
  }
}

bool SetSurroundCentre(const VendorRect (&viewports)[platform::d3d::kMaxSurroundViewports], DisplayModeInfo* mode) {
  // The first empty rectangle ends the row; entries behind it are not looked at.
  uint32_t count = 0;
  while (count < platform::d3d::kMaxSurroundViewports && viewports[count].top != viewports[count].bottom) ++count;
  // An even count has no middle display: 3 or 5 pass, 4 does not.
  if (count < kLeastSurroundDisplays || count % 2 == 0) return false;
  for (uint32_t i = 1; i < count; ++i) {
    if (viewports[i].top != viewports[0].top || viewports[i].bottom != viewports[0].bottom) return false;
  }
  const VendorRect& centre = viewports[count / 2];
  // The right and bottom edges are inclusive, hence the 1: left 1920 and right 3839 give a width
  // of 1920. The subtraction is done in 64 bits so that it cannot overflow.
  const int64_t width = int64_t{centre.right} - centre.left + 1;
  const int64_t height = int64_t{centre.bottom} - centre.top + 1;
  if (width <= height || !SetCentre(centre.left, centre.top, width, height, mode)) return false;
  mode->viewport.secondFlag = 1;
  return true;
}

// With an even count the left one of the two middle columns is taken, so 4 columns give index 1.
int32_t EyefinityCentreColumn(int32_t columns) {
  if (columns == 3 || columns == 4) return 1;
  if (columns == 5 || columns == 6) return 2;
  return 0;
}

void ApplyEyefinityLayout(const AmdSlsLayout& layout, bool landscape, int32_t centreDisplay,
                          std::vector<DisplayModeInfo>* modes) {
  if (layout.rows <= 0 || layout.columns <= 0) return;
  const int32_t centreColumn = EyefinityCentreColumn(layout.columns);
  // The last row counts as the centre: with two rows of 1080 lines its top is 1080.
  const int32_t centreRow = layout.rows - 1;
  for (DisplayModeInfo& mode : *modes) {
    bool set = false;
    if (HasMode(layout.nativeModes, mode)) {
      // A landscape mode of 5760x1080 on 3 columns and 1 row gives 1920x1080 at left 1920, top 0.
      const int64_t width = (landscape ? mode.width : mode.height) / layout.columns;
      const int64_t height = (landscape ? mode.height : mode.width) / layout.rows;
      set = SetCentre(width * centreColumn, height * centreRow, width, height, &mode);
    } else if (HasMode(layout.bezelModes, mode) || HasMode(layout.transientModes, mode)) {
      // These sizes are not split by the grid: the rectangle is the one listed for this display
      // and mode size, and without such an entry the mode stays as it was.
      const AmdSlsOffset* offset = FindOffset(layout, mode, centreDisplay);
      set = offset != nullptr && SetCentre(offset->left, offset->top, offset->width, offset->height, &mode);
    }
    if (!set) continue;
    const SurroundViewport& viewport = mode.viewport;
    Log("[Render] Detected %dx%d Eyefinity mode @ %dx%d, primary rect = (%d, %d, %d, %d)",
        viewport.fullWidth / viewport.centreWidth, viewport.fullHeight / viewport.centreHeight, mode.width,
        mode.height, viewport.centreLeft, viewport.centreTop, viewport.centreWidth, viewport.centreHeight);
  }
}

float GetSurroundColumns(const SurroundViewport& viewport) {
  if (viewport.centreDisplay == 0) return 1.0f;
  // The ratio can be fractional: 5920 over 1920 is about 3.08, where the integer division in the
  // log line above prints 3.
  return static_cast<float>(viewport.fullWidth) / static_cast<float>(viewport.centreWidth);
}

float GetSurroundRows(const SurroundViewport& viewport) {
  if (viewport.centreDisplay == 0) return 1.0f;
  return static_cast<float>(viewport.fullHeight) / static_cast<float>(viewport.centreHeight);
}

}  // namespace zyn
