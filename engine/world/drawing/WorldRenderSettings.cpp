/*
 * Converts byte colours to fractions and owns the single settings object that callers share.
 */
#include "engine/world/drawing/WorldRenderSettings.h"

namespace zyn {

namespace {
constexpr float kByteScale = 1.0f / 255.0f;
}  // namespace

void WorldRenderSettings::SetColour(uint8_t red, uint8_t green, uint8_t blue) {
  // 255 becomes 1.0 and 128 about 0.502.
  colour_[0] = red * kByteScale;
  colour_[1] = green * kByteScale;
  colour_[2] = blue * kByteScale;
}

WorldRenderSettings& GetWorldRenderSettings() {
  static WorldRenderSettings settings;
  return settings;
}

}  // namespace zyn
