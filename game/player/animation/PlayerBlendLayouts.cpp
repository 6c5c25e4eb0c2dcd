// The four layouts of the player's limb and upper-body layers: two boxes over x, y and z and
// two stars whose arms share a sum of at most 1 with their centre.
#include <cmath>
#include <cstdint>

#include "engine/anim/layered/AnimLayer.h"
#include "game/player/animation/BlendLayouts.h"
#include "game/player/animation/LayoutInputs.h"

namespace zyn {

namespace player_blend_layouts {

using blend_layouts::BoxColumns;
using blend_layouts::ColumnPair;
using blend_layouts::Put;

// Layout 35's channels by quadrant: [y < 0][x < 0][column of the pair][row 0 or outer][layer].
constexpr uint8_t kBox3x3x2Channels[2][2][2][2][2] = {
    {{{{0, 6}, {3, 9}}, {{1, 7}, {4, 10}}},      // y >= 0, x >= 0: columns x = +1, 0
     {{{1, 7}, {4, 10}}, {{2, 8}, {5, 11}}}},    // y >= 0, x < 0: columns x = 0, -1
    {{{{0, 6}, {12, 15}}, {{1, 7}, {13, 16}}},   // y < 0, x >= 0
     {{{1, 7}, {13, 15}}, {{2, 8}, {14, 16}}}},  // y < 0, x < 0
};

// The centre's share and the arms scaled down when |x| + 2 z exceed 1.
struct StarInputs {
  float x, y, z, centre;
};
StarInputs Star(float x, float y, float z) {
  float s = std::fabs(x) + z + z;
  if (s > 1.0f) {
    x /= s;
    y /= s;
    z /= s;
    s = 1.0f;
  }
  return {x, y, z, 1.0f - s};
}

}  // namespace player_blend_layouts

using namespace player_blend_layouts;
using namespace blend_layouts;

void BlendBox3x2x2(AnimLayer& layer) {
  layer.ZeroWeights();
  const ColumnPair columns = BoxColumns(Finite(layer.blendX));
  const float y = Held(layer.blendY, 0.0f, 1.0f);
  const float z = Held(layer.blendZ, 0.0f, 1.0f);
  const float rows[2] = {1.0f - y, y};
  const float layers[2] = {1.0f - z, z};
  for (uint32_t c = 0; c < 2; ++c)
    for (uint32_t r = 0; r < 2; ++r)
      for (uint32_t l = 0; l < 2; ++l)
        Put(layer, columns.first + c + 3 * r + 6 * l, columns.weights[c] * rows[r] * layers[l]);
}

void BlendBox3x3x2(AnimLayer& layer) {
  layer.ZeroWeights();
  const float x = Held(layer.blendX, -1.0f, 1.0f);
  const float y = Held(layer.blendY, -1.0f, 1.0f);
  const float z = Held(layer.blendZ, 0.0f, 1.0f);
  const ColumnPair columns = BoxColumns(x);
  const bool below = y < 0.0f;
  const float rows[2] = {below ? y + 1.0f : 1.0f - y, below ? -y : y};
  const float layers[2] = {1.0f - z, z};
  const auto& channels = kBox3x3x2Channels[below ? 1 : 0][x < 0.0f ? 1 : 0];
  for (uint32_t c = 0; c < 2; ++c)
    for (uint32_t r = 0; r < 2; ++r)
      for (uint32_t l = 0; l < 2; ++l) Put(layer, channels[c][r][l], columns.weights[c] * rows[r] * layers[l]);
}

void BlendStar5(AnimLayer& layer) {
  layer.ZeroWeights();
  const StarInputs star =
      Star(Finite(layer.blendX), Held(layer.blendY, 0.0f, 1.0f), Held(layer.blendZ, 0.0f, 1.0f));
  Put(layer, 1, star.centre);
  if (star.x >= 0.0f)
    Put(layer, 0, star.x);
  else
    Put(layer, 2, -star.x);
  Put(layer, 3, star.y);
  Put(layer, 4, star.z);
}

void BlendStar6(AnimLayer& layer) {
  layer.ZeroWeights();
  const StarInputs star = Star(Finite(layer.blendX), Finite(layer.blendY), Held(layer.blendZ, 0.0f, 1.0f));
  Put(layer, 1, star.centre);
  Put(layer, 5, star.z);
  if (star.y < 0.0f) {
    Put(layer, 0, std::fabs(star.x));
    Put(layer, 4, -star.y);
  } else {
    Put(layer, star.x >= 0.0f ? 0 : 2, std::fabs(star.x));
    Put(layer, 3, star.y);
  }
}

}  // namespace zyn
