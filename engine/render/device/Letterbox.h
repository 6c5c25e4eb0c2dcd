#pragma once
// The viewport the render device draws into within its back buffer: the whole buffer
// for ratios from 5:4 to 16:9, else a centred 16:9 viewport with bands.
//
//   zyn::LetterboxViewport viewport;
//   zyn::UpdateLetterbox(&viewport, 1024, 1024);   // 1024 x 576 at (0, 224)

#include <cstdint>

namespace zyn {

struct LetterboxViewport {
  int32_t fullWidth;
  int32_t fullHeight;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  bool letterboxed;
};

/// Recomputes the viewport for a back buffer of width x height.
void UpdateLetterbox(LetterboxViewport* viewport, int32_t width, int32_t height);

}  // namespace zyn
