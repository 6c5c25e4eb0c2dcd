/*
 * Fills the grey row directly from the entry index, then walks the tint row with a running key
 * position, blending neighbouring keys as floats before packing them. Colour comes from the keys,
 * final alpha from the separate curve.
 */
#include "game/render/vision/VisionColourTable.h"

#include <algorithm>

namespace zyn {
namespace {

struct RampColour {
  float r, g, b, a;
};

constexpr float kRampByteScale = 255.0f;
// The step along the keys per entry: 31 key intervals over 255 entries, accumulated as the
// ramp is walked.
constexpr float kRampKeyStep = 0.12156863f;
constexpr uint32_t kLastRampEntry = kVisionColourTableWidth - 1;

uint32_t PackRampByte(float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * kRampByteScale); }

uint32_t PackRampColour(const RampColour& c) {
  return PackRampByte(c.a) << 24 | PackRampByte(c.r) << 16 | PackRampByte(c.g) << 8 | PackRampByte(c.b);
}

RampColour UnpackRampKey(uint32_t packed) {
  const auto channel = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / kRampByteScale; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

RampColour MixRampColours(const RampColour& a, const RampColour& b, float t) {
  const float u = 1.0f - t;
  return {a.r * u + b.r * t, a.g * u + b.g * t, a.b * u + b.b * t, a.a * u + b.a * t};
}

}  // namespace

void BuildVisionColourTable(const VisionColourRamp& ramp, uint32_t (&texels)[kVisionColourTableTexels]) {
  for (uint32_t c = 0; c < kVisionColourTableWidth; ++c) {
    const float v = static_cast<float>(c) / kRampByteScale;
    // Alpha is held at one step or more, so entry 0 packs to 0x01000000.
    texels[c] = PackRampColour({v, v, v, std::max(v, 1.0f / kRampByteScale)});
  }
  float position = 0.0f;
  for (uint32_t p = 0; p < kVisionColourTableWidth; ++p, position += kRampKeyStep) {
    // Keys past the record's last are never read: the accumulated position can land a hair
    // either side of the last key.
    const uint32_t r = std::min(static_cast<uint32_t>(position), VisionColourRamp::kKeys - 1);
    // Entry 100 sits near position 12.157: about 84% of key 12 and 16% of key 13.
    const float t = position - static_cast<float>(r);
    RampColour colour = UnpackRampKey(ramp.keys[r]);
    if (p < kLastRampEntry && t > 0.0f && r + 1 < VisionColourRamp::kKeys) colour = MixRampColours(colour, UnpackRampKey(ramp.keys[r + 1]), t);
    // This reads the key's own blended alpha, so it must run before the curve overwrites colour.a
    // below.
    const float scale = ramp.premultiply != 0 ? colour.a : 0.0f;
    colour.r *= scale;
    colour.g *= scale;
    colour.b *= scale;
    // Works out as curve + bias / 2, clamped: a curve value of 0.5 with bias 0.2 gives 0.6.
    colour.a = std::clamp((2.0f * ramp.alphaCurve[p] + ramp.bias - 1.0f) * 0.5f + 0.5f, 0.0f, 1.0f);
    texels[kVisionColourTableWidth + p] = PackRampColour(colour);
  }
}

}  // namespace zyn
