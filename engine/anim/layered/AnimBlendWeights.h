#pragma once
// Channel weights of a layer's blend mode from its blend parameters x and y.
//
//   zyn::AnimBlendResult r = zyn::BlendModeWeights(4, 0.25f, 0.5f);   // four bilinear weights

#include <cstdint>

namespace zyn {

/// Most weights a blend mode sets.
inline constexpr uint32_t kBlendModeMaxWeights = 9;
/// Blend modes from this one up ask the layer's blend callback.
inline constexpr uint8_t kFirstCallbackBlendMode = 20;

struct AnimBlendResult {
  float weights[kBlendModeMaxWeights];
  uint32_t count;      // weights set; channels from here on get 0
  uint32_t syncCount;  // channels 0..syncCount-1 finish together (0: no sync)
};

/// The weights of a built-in mode (not the callback modes).
AnimBlendResult BlendModeWeights(uint8_t mode, float x, float y);

}  // namespace zyn
