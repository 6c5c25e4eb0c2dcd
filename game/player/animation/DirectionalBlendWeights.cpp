// The blend-space family of the player's directional layers: grids, lines, rows and wheels of
// animation points, each input held to the layout's range so every index stays among the
// layout's channels.
#include <cmath>
#include <cstdint>

#include "engine/anim/layered/AnimLayer.h"
#include "game/player/animation/BlendLayouts.h"
#include "game/player/animation/LayoutInputs.h"

namespace zyn {

namespace blend_layouts {

constexpr float kCrossEpsilon = 0.00001f;
// The wheel of four directions holds its angle to this many turns either way before wrapping.
constexpr float kWheel4Turns = 10.0f;
constexpr uint32_t kWheel4Points = 4;
constexpr uint32_t kWheel8Points = 8;

// Base index and fraction of x in [-1, 1] over `steps` equal steps: the last step takes x = 1
// with fraction 1, so nothing spills past the row's last point.
void Steps(float x, uint32_t steps, uint32_t* base, float* fraction) {
  const float position = (x + 1.0f) * static_cast<float>(steps) * 0.5f;
  uint32_t index = static_cast<uint32_t>(position);
  if (index >= steps) index = steps - 1;
  *base = index;
  *fraction = position - static_cast<float>(index);
}

// An angle in turns wrapped into [0, 1): x - floor(x) ends even for inputs too large to
// change by a whole turn; a non-finite angle gives 0.
float WrapTurns(float x) {
  if (!std::isfinite(x)) return 0.0f;
  const float wrapped = x - std::floor(x);
  return wrapped >= 1.0f ? 0.0f : wrapped;
}

void Wheel(AnimLayer& layer, float turns, uint32_t points) {
  layer.ZeroWeights();
  const float b = WrapTurns(turns) * static_cast<float>(points);
  const uint32_t c = static_cast<uint32_t>(b) % points;
  const float f = b - static_cast<float>(static_cast<uint32_t>(b));
  Put(layer, c, 1.0f - f);
  Put(layer, (c + 1) % points, f);
}

}  // namespace blend_layouts

using namespace blend_layouts;

void BlendGrid3x3(AnimLayer& layer) {
  layer.ZeroWeights();
  uint32_t cx = 0, cy = 0;
  float fx = 0.0f, fy = 0.0f;
  Steps(Held(layer.blendX, -1.0f, 1.0f), 2, &cx, &fx);
  Steps(Held(layer.blendY, -1.0f, 1.0f), 2, &cy, &fy);
  const uint32_t e = 3 * cy + cx;
  Put(layer, e, (1.0f - fy) * (1.0f - fx));
  Put(layer, e + 1, (1.0f - fy) * fx);
  Put(layer, e + 3, fy * (1.0f - fx));
  Put(layer, e + 4, fy * fx);
}

void BlendLine5(AnimLayer& layer) {
  layer.ZeroWeights();
  uint32_t b = 0;
  float f = 0.0f;
  Steps(Held(layer.blendX, -1.0f, 1.0f), 4, &b, &f);
  Put(layer, b, 1.0f - f);
  Put(layer, b + 1, f);
}

void BlendGrid5x3(AnimLayer& layer) {
  layer.ZeroWeights();
  uint32_t column = 0, row = 0;
  float fx = 0.0f, fy = 0.0f;
  Steps(Held(layer.blendX, -1.0f, 1.0f), 4, &column, &fx);
  Steps(Held(layer.blendY, -1.0f, 1.0f), 2, &row, &fy);
  const uint32_t g = column + 5 * row;
  Put(layer, g, (1.0f - fx) * (1.0f - fy));
  Put(layer, g + 1, fx * (1.0f - fy));
  Put(layer, g + 5, (1.0f - fx) * fy);
  Put(layer, g + 6, fx * fy);
}

void BlendMirroredGrid5x3(AnimLayer& layer) {
  layer.ZeroWeights();
  const float c = 4.0f * std::fabs(Held(layer.blendX, -1.0f, 1.0f));
  const float y = Held(layer.blendY, -1.0f, 1.0f);
  const uint32_t d = c < 4.0f ? static_cast<uint32_t>(c) : 3;
  const float fx = c - static_cast<float>(d);
  if (y <= 0.0f) {
    const float m = std::fabs(y);
    Put(layer, d, (1.0f - fx) * m);
    Put(layer, d + 1, fx * m);
    Put(layer, d + 5, (1.0f - fx) * (1.0f - m));
    Put(layer, d + 6, fx * (1.0f - m));
  } else {
    Put(layer, d + 5, (1.0f - fx) * (1.0f - y));
    Put(layer, d + 6, fx * (1.0f - y));
    Put(layer, d + 10, (1.0f - fx) * y);
    Put(layer, d + 11, fx * y);
  }
}

void BlendCross4(AnimLayer& layer) {
  layer.ZeroWeights();
  const float x = Held(layer.blendX, -1.0f, 1.0f);
  const float y = Held(layer.blendY, -1.0f, 1.0f);
  const float s = std::fabs(x) + std::fabs(y);
  float wy = 1.0f, wx = 0.0f;
  if (s > kCrossEpsilon) {
    wy = std::fabs(y) / s;
    wx = std::fabs(x) / s;
  }
  if (y < 0.0f) {
    Put(layer, 0, wy);
    Put(layer, x <= 0.0f ? 1 : 2, wx);
  } else {
    Put(layer, x < 0.0f ? 1 : 2, wx);
    Put(layer, 3, wy);
  }
}

void BlendDiamond5(AnimLayer& layer) {
  layer.ZeroWeights();
  float x = Finite(layer.blendX);
  float y = Finite(layer.blendY);
  float s = std::fabs(x) + std::fabs(y);
  if (s > 1.0f) {
    x /= s;
    y /= s;
    s = 1.0f;
  }
  Put(layer, 0, std::fmax(-y, 0.0f));
  Put(layer, 1, std::fmax(-x, 0.0f));
  Put(layer, 2, 1.0f - s);
  Put(layer, 3, std::fmax(x, 0.0f));
  Put(layer, 4, std::fmax(y, 0.0f));
}

void BlendLineSynced(AnimLayer& layer) {
  layer.ZeroWeights();
  const uint32_t count = layer.channelCount;
  if (count == 0) return;
  const float x = Held(layer.blendX, 0.0f, static_cast<float>(count - 1));
  const uint32_t a = static_cast<uint32_t>(x);
  const float f = x - static_cast<float>(a);
  Put(layer, a, 1.0f - f);
  Put(layer, a + 1, f);
  layer.SyncChannelRates(count);
}

// Three rows of animations: the lower (channels 0..outer-1), the middle (outer..outer+middle-1)
// and the upper (after them). x picks the place within a row, |y| the share of the outer row
// on y's side against the middle one.
void BlendThreeRows(AnimLayer& layer, uint32_t outer, uint32_t middle) {
  layer.ZeroWeights();
  const float x = Held(layer.blendX, -1.0f, 1.0f);
  const float y = Held(layer.blendY, -1.0f, 1.0f);
  const float m = std::fabs(y);
  uint32_t mid = 0, out = 0;
  float h = 0.0f, l = 0.0f;
  Steps(x, middle - 1, &mid, &h);
  Put(layer, outer + mid, (1.0f - m) * (1.0f - h));
  Put(layer, outer + mid + 1, (1.0f - m) * h);
  Steps(x, outer - 1, &out, &l);
  const uint32_t o = y > 0.0f ? outer + middle : 0;
  Put(layer, out + o, m * (1.0f - l));
  Put(layer, out + o + 1, m * l);
}

void BlendRows5x3x5(AnimLayer& layer) { BlendThreeRows(layer, 5, 3); }

void BlendRows9x5x9(AnimLayer& layer) { BlendThreeRows(layer, 9, 5); }

void BlendWheel4(AnimLayer& layer) {
  Wheel(layer, Held(layer.blendX, -kWheel4Turns, kWheel4Turns), kWheel4Points);
}

void BlendWheel8(AnimLayer& layer) { Wheel(layer, layer.blendX, kWheel8Points); }

}  // namespace zyn
