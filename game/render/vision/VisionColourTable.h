#pragma once
// The instinct overlay's 256 x 2 colour table: row 0 a grey ramp, row 1 the tint ramp of the
// general bank's colour-ramp record (its packed colour keys spread over the row, its alpha
// curve with a bias, its RGB premultiplied by alpha or cleared).
//
//   uint32_t texels[zyn::kVisionColourTableTexels];
//   zyn::BuildVisionColourTable(ramp, texels);      // then lock, copy and unlock the texture

#include <cstddef>
#include <cstdint>

namespace zyn {

/// The colour-ramp record of the general bank's render record, as loaded.
struct VisionColourRamp {
  static constexpr uint32_t kCurveEntries = 256;
  static constexpr uint32_t kKeys = 33;
  float bias;
  float alphaCurve[kCurveEntries];
  uint8_t premultiply;
  uint8_t reserved[3];
  uint32_t keys[kKeys];  ///< packed colours: alpha in the top byte, then red, green, blue
};
static_assert(offsetof(VisionColourRamp, premultiply) == 1028 && offsetof(VisionColourRamp, keys) == 1032,
              "loaded colour-ramp record");

inline constexpr uint32_t kVisionColourTableWidth = 256;
inline constexpr uint32_t kVisionColourTableTexels = 2 * kVisionColourTableWidth;

/// Fills both rows (row 0 first) with packed colours.
void BuildVisionColourTable(const VisionColourRamp& ramp, uint32_t (&texels)[kVisionColourTableTexels]);

}  // namespace zyn
