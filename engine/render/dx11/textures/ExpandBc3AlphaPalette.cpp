/*
 * Builds a BC3 block's alpha palette from the block's first two bytes alone, their order choosing
 * between the six-step and the four-step blend.
 */
#include "engine/render/dx11/textures/ExpandBc3AlphaPalette.h"

namespace zyn {
namespace {
constexpr uint32_t kSixStepDivisor = 7;
constexpr uint32_t kFourStepDivisor = 5;
constexpr uint8_t kTransparent = 0;
constexpr uint8_t kOpaque = 255;
}  // namespace

void ExpandBc3AlphaPalette(uint8_t palette[8], const uint8_t* block) {
  const uint32_t first = block[0];
  const uint32_t second = block[1];
  palette[0] = static_cast<uint8_t>(first);
  palette[1] = static_cast<uint8_t>(second);
  if (first > second) {
    for (uint32_t i = 1; i < kSixStepDivisor; ++i) {
      // Adding half the divisor (rounded down) rounds the quotient to the nearest integer.
      palette[i + 1] = static_cast<uint8_t>(((kSixStepDivisor - i) * first + i * second + 3) / kSixStepDivisor);
    }
    return;
  }
  // Equal end points come here too. End points 100 and 200 give 100, 200, 120, 140, 160, 180, 0,
  // 255.
  for (uint32_t i = 1; i < kFourStepDivisor; ++i) {
    palette[i + 1] = static_cast<uint8_t>(((kFourStepDivisor - i) * first + i * second + 2) / kFourStepDivisor);
  }
  palette[6] = kTransparent;
  palette[7] = kOpaque;
}

}  // namespace zyn
