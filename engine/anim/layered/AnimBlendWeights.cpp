/*
 * Turns the blend parameters x and y into channel weights. BlendModeWeights picks a formula by
 * mode, with helpers for the larger layouts, and each result starts zeroed so that only the
 * channels around the current point are filled. For parameters within a mode's range the weights
 * add up to 1.
 */
#include "engine/anim/layered/AnimBlendWeights.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// x in [-1, 1] picks a pair of columns of three: the first column and the blend between.
void ColumnPair(float x, uint32_t* column, float* s) {
  // At x = -0.25 this gives column 0 with s = 0.75, and at x = 0 column 1 with s = 0, so the
  // middle column has full weight from both sides.
  if (x < 0.0f) {
    *column = 0;
    *s = x + 1.0f;
  } else {
    *column = 1;
    *s = x;
  }
}

AnimBlendResult Grid(float x, float y) {
  AnimBlendResult r = {{}, 9, 0};
  uint32_t column;
  float s;
  ColumnPair(x, &column, &s);
  const float doubled = 2.0f * y;
  // Rows split at y = 0.5. With x = -0.25 and y = 0.75, row is 1 and t is 0.5, giving weights 3,
  // 4, 6 and 7 the values 0.125, 0.375, 0.125 and 0.375. At y = 1 the row stays 1 with t = 1, so
  // no index passes 8.
  const uint32_t row = doubled < 1.0f ? 0 : 1;
  const float t = doubled < 1.0f ? doubled : doubled - 1.0f;
  r.weights[row * 3 + column] = (1.0f - t) * (1.0f - s);
  r.weights[row * 3 + column + 1] = (1.0f - t) * s;
  r.weights[(row + 1) * 3 + column] = t * (1.0f - s);
  r.weights[(row + 1) * 3 + column + 1] = t * s;
  return r;
}

AnimBlendResult Piecewise(float x, float y) {
  AnimBlendResult r = {{}, 4, 0};
  // Channels 0, 1 and 2 sit at x = 0, 0.5 and 1 and share 1 - y, while channel 3 takes y. With x =
  // 0.75 and y = 0.2 the weights are 0, 0.4, 0.4 and 0.2.
  if (x < 0.0f) {
    r.weights[0] = 1.0f - y;
  } else if (x < 0.5f) {
    const float e = 2.0f * x;
    r.weights[0] = (1.0f - e) * (1.0f - y);
    r.weights[1] = e * (1.0f - y);
  } else if (x < 1.0f) {
    const float e = 2.0f * x - 1.0f;
    r.weights[1] = (1.0f - e) * (1.0f - y);
    r.weights[2] = e * (1.0f - y);
  } else {
    r.weights[2] = 1.0f - y;
  }
  r.weights[3] = y;
  return r;
}

AnimBlendResult Diamond(float x, float y) {
  AnimBlendResult r = {{}, 5, 5};
  float s = std::fabs(x) + std::fabs(y);
  // Points outside the diamond are pulled back to its edge, which keeps the centre weight from
  // going negative: (0.9, -0.6) becomes (0.6, -0.4) with centre 0.
  if (s > 1.0f) {
    x /= s;
    y /= s;
    s = 1.0f;
  }
  r.weights[0] = 1.0f - s;
  r.weights[1] = std::max(-x, 0.0f);
  r.weights[2] = std::max(x, 0.0f);
  r.weights[3] = std::max(-y, 0.0f);
  r.weights[4] = std::max(y, 0.0f);
  return r;
}

}  // namespace

AnimBlendResult BlendModeWeights(uint8_t mode, float x, float y) {
  switch (mode) {
    case 2:
      return {{1.0f - x, x}, 2, 2};
    case 3:
      return {{(1.0f - y) * (1.0f - x), (1.0f - y) * x, y}, 3, 3};
    case 4:
      return {{(1.0f - y) * (1.0f - x), (1.0f - y) * x, y * (1.0f - x), x * y}, 4, 4};
    case 5: {
      AnimBlendResult r = {{}, 6, 0};
      uint32_t column;
      float s;
      ColumnPair(x, &column, &s);
      r.weights[column] = (1.0f - y) * (1.0f - s);
      r.weights[column + 1] = (1.0f - y) * s;
      r.weights[3 + column] = y * (1.0f - s);
      r.weights[3 + column + 1] = y * s;
      return r;
    }
    case 6:
      // Modes 6 and 7 differ in which channel holds x = 0: channel 1 here, channel 0 in mode 7. At
      // x = -0.25 this one gives 0.25, 0.75, 0.
      return x < 0.0f ? AnimBlendResult{{-x, x + 1.0f, 0.0f}, 3, 0} : AnimBlendResult{{0.0f, 1.0f - x, x}, 3, 0};
    case 7:
      return x < 0.0f ? AnimBlendResult{{x + 1.0f, -x, 0.0f}, 3, 0} : AnimBlendResult{{1.0f - x, 0.0f, x}, 3, 0};
    case 8:
      return {{1.0f - x, x}, 2, 0};
    case 9:
      return Diamond(x, y);
    case 10:
      return Grid(x, y);
    case 11:
      return Piecewise(x, y);
    default:
      return {{1.0f}, 1, 0};
  }
}

}  // namespace zyn
