/*
 * Fills one zeroed buffer of fixed size, storing each source value at its offset from
 * zyn::light_data, so bytes without a value stay zero. The flicker curve is written behind the
 * record, but the record's curve word is stored just as the caller gives it.
 */
#include "tools/packer/units/LightResourceWriter.h"

#include <cstring>

#include "engine/render/lights/LightResourceData.h"

namespace packer {

namespace {

// The public header repeats these sizes as plain numbers; the build stops here if they drift from
// the engine's.
static_assert(kLightResourceCurveOffset == zyn::kLightResourceDataSize);
static_assert(kLightResourceBytes == zyn::kLightResourceDataSize + zyn::kLightCurveEntries);

// The argument's type decides how many bytes are written, so a source field's type must match the
// record's field width.
template <typename T>
void Put(std::vector<uint8_t>& bytes, uint32_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace

std::vector<uint8_t> WriteLightResource(const LightResourceSource& source, uint32_t curveWord) {
  namespace at = zyn::light_data;
  std::vector<uint8_t> bytes(kLightResourceBytes, 0);
  Put(bytes, at::kType, source.type);
  Put(bytes, at::kRange, source.range);
  Put(bytes, at::kIntensity, source.intensity);
  Put(bytes, at::kSpotInner, source.spotInner);
  Put(bytes, at::kSpotOuter, source.spotOuter);
  Put(bytes, at::kSpotSourceWidth, source.sourceWidth);
  for (uint32_t c = 0; c < 3; ++c) bytes[at::kColour + c] = source.colour[c];
  // Stops at zero instead of wrapping: a start of 3 gives 3, 2, 1, 0, 0 and so on.
  for (uint32_t i = 0; i < at::kFalloffBytes; ++i)
    bytes[at::kFalloff + i] = static_cast<uint8_t>(source.falloffStart > i ? source.falloffStart - i : 0);
  bytes[at::kFlickerAnimated] = source.flickerAnimated;
  bytes[at::kFlickerRandomPhase] = source.flickerRandomPhase;
  Put(bytes, at::kFlickerPeriod, source.flickerPeriod);
  Put(bytes, at::kFlickerCurve, curveWord);
  bytes[at::kHasProjector] = source.hasProjector;
  Put(bytes, at::kProjectorTexture, source.projectorTexture);
  Put(bytes, at::kProjectorSize, source.projectorSize);
  Put(bytes, at::kProjectorRotationSpeed, source.projectorRotation);
  Put(bytes, at::kProjectorScrollU, source.projectorScrollU);
  Put(bytes, at::kProjectorScrollV, source.projectorScrollV);
  bytes[at::kCastsShadows] = source.castsShadows;
  bytes[at::kProjectorWobble] = source.wobble;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    for (uint32_t k = 0; k < 4; ++k) {
      // Four floats per axis, axis after axis: axis 1, k 2 lands (1 * 4 + 2) * 4 = 24 bytes in.
      Put(bytes, at::kPositionWobble + (axis * 4 + k) * 4, source.positionWobble[axis][k]);
      Put(bytes, at::kRotation + (axis * 4 + k) * 4, source.rotation[axis][k]);
    }
  }
  // The cast wraps: a curveStart of 250 gives 255 at entry 5 and 0 at entry 6.
  for (uint32_t i = 0; i < zyn::kLightCurveEntries; ++i)
    bytes[kLightResourceCurveOffset + i] = static_cast<uint8_t>(source.curveStart + i);
  return bytes;
}

}  // namespace packer
