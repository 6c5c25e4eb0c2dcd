#pragma once
// The light resource record the render side makes a light resource from: the 468-byte record
// (the light's type data first) with its 256-byte flicker curve after it, the curve's address
// word given by the caller (the loader's relocation, or a marked word a test relocates).
//
//   LightResourceSource light{.type = 1, .range = 500.0f, .castsShadows = 1};
//   std::vector<uint8_t> bytes = WriteLightResource(light, curveWord);

#include <cstdint>
#include <vector>

namespace packer {

struct LightResourceSource {
  uint32_t type = 0;
  float range = 100.0f;
  float intensity = 1.0f;
  float spotInner = 0.5f;
  float spotOuter = 1.0f;
  float sourceWidth = 0.0f;
  uint8_t colour[3] = {255, 255, 255};
  /// The falloff curve's first byte; it falls by one a step.
  uint8_t falloffStart = 255;
  uint8_t flickerAnimated = 0;
  uint8_t flickerRandomPhase = 0;
  float flickerPeriod = 0.0f;
  /// Byte i of the curve is (curveStart + i) mod 256.
  uint8_t curveStart = 0;
  uint8_t hasProjector = 0;
  uint32_t projectorTexture = 0;
  float projectorSize = 1.0f;
  float projectorRotation = 0.0f;
  float projectorScrollU = 0.0f;
  float projectorScrollV = 0.0f;
  uint8_t castsShadows = 0;
  uint8_t wobble = 0;
  /// Per axis: sine amplitude and frequency, cosine amplitude and frequency.
  float positionWobble[3][4] = {};
  /// Per axis: minimum and maximum degrees, speed, randomness.
  float rotation[3][4] = {};
};

/// Where the flicker curve follows the record.
inline constexpr uint32_t kLightResourceCurveOffset = 468;
inline constexpr uint32_t kLightResourceBytes = kLightResourceCurveOffset + 256;

std::vector<uint8_t> WriteLightResource(const LightResourceSource& source, uint32_t curveWord);

}  // namespace packer
