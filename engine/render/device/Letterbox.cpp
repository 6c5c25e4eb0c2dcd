/*
 * Fits the viewport by integer arithmetic, so odd leftovers round toward zero.
 */
#include "engine/render/device/Letterbox.h"

namespace zyn {

void UpdateLetterbox(LetterboxViewport* viewport, int32_t width, int32_t height) {
  viewport->fullWidth = width;
  viewport->fullHeight = height;
  const float ratio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  // The upper bound sits just above 16/9, so 1920 x 1080 (1.7778) fills the buffer.
  if (ratio >= 1.25f && ratio <= 1.78f) {
    *viewport = LetterboxViewport{width, height, 0, 0, width, height, false};
    return;
  }
  // For 2560 x 1080 this is 1920, leaving bands 320 wide.
  const int32_t width16x9 = height * 16 / 9;
  if (width < width16x9) {
    viewport->width = width;
    viewport->height = width * 9 / 16;  // bands above and below
  } else {
    viewport->width = width16x9;
    viewport->height = height;  // bands left and right
  }
  viewport->x = (width - viewport->width) / 2;
  viewport->y = (height - viewport->height) / 2;
  viewport->letterboxed = true;
}

}  // namespace zyn
