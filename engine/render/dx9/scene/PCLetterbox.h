#pragma once
// The device's letterbox: while it is on, scenes flagged for it fill what lies outside the
// letterbox rectangle black after their passes.
//
//   zyn::PCLetterboxRect bands[zyn::kMaxLetterboxBands];
//   const uint32_t count = zyn::LetterboxBands(letterbox.rect, width, height, bands);

#include <cstdint>

namespace zyn {

/// A rectangle in pixels of the target, right and bottom exclusive.
struct PCLetterboxRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct PCLetterbox {
  bool on = false;
  PCLetterboxRect rect;
};

inline constexpr uint32_t kMaxLetterboxBands = 4;

/// The bands of a `width` x `height` target outside `rect`: above it when its top is past
/// 0, below it from its bottom edge, left of it when its left edge is right of 0, right of it
/// from its right edge; each only where a strip is left. Their count.
uint32_t LetterboxBands(const PCLetterboxRect& rect, int32_t width, int32_t height,
                        PCLetterboxRect out[kMaxLetterboxBands]);

}  // namespace zyn
