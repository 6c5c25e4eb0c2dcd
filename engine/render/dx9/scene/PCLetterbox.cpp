/*
 * Splits what lies outside a letterbox rectangle into at most four bands.
 */
#include "engine/render/dx9/scene/PCLetterbox.h"

namespace zyn {

uint32_t LetterboxBands(const PCLetterboxRect& rect, int32_t width, int32_t height,
                        PCLetterboxRect out[kMaxLetterboxBands]) {
  uint32_t count = 0;
  if (rect.top > 0) out[count++] = {0, 0, width, rect.top};
  if (rect.bottom < height) out[count++] = {0, rect.bottom, width, height};
  // The side bands run the full height, so they overlap the upper and lower bands at the corners.
  // For a 1280 x 720 target and the rectangle {0, 90, 1280, 630} only {0, 0, 1280, 90} and {0,
  // 630, 1280, 720} come out.
  if (rect.left > 0) out[count++] = {0, 0, rect.left, height};
  if (rect.right < width) out[count++] = {rect.right, 0, width, height};
  return count;
}

}  // namespace zyn
