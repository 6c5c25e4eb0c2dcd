/*
 * Fills a unit's environment into a settings record that already has its place in the layout, and
 * adds the table of portal blends behind it. Field positions come from offsetof on the engine's
 * own structs, so a field moved there moves here on the next build. The environment goes into
 * space inside the settings record and appends nothing, while the blends are appended as a new
 * block and reached through a pointer field of the settings.
 */
#include "tools/packer/units/UnitEnvironmentWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"

namespace packer {
namespace {

// A stored block written byte for byte as the engine's record lays it out.
template <class Block>
void PutBlock(ByteLayout& out, uint32_t at, const Block& block) {
  // The whole object is copied, padding included, so Block has to be a plain record whose raw
  // bytes mean the same in the file. A pointer inside it would be stored as a bare number, since
  // no Point call is made here.
  uint8_t bytes[sizeof(Block)];
  memcpy(bytes, &block, sizeof(bytes));
  for (uint32_t i = 0; i < sizeof(bytes); ++i) out.Put<uint8_t>(at + i, bytes[i]);
}

}  // namespace

void LayOutUnitEnvironment(ByteLayout& out, uint32_t settings, const UnitEnvironmentSource& environment) {
  using zyn::UnitEnvironment;
  // The environment block lies inside the settings record, so its fields are addressed from this
  // sum. The shadow splits at the end belong to the settings and are addressed from `settings`
  // instead.
  const auto block = static_cast<uint32_t>(settings + offsetof(zyn::UnitSettings, partBlock));
  for (int c = 0; c < 3; ++c) {
    out.Put<uint8_t>(block + offsetof(UnitEnvironment, ambient) + c, environment.ambient[c]);
    out.Put<uint8_t>(block + offsetof(UnitEnvironment, thirdColour) + c, environment.thirdColour[c]);
    out.Put<uint8_t>(block + offsetof(UnitEnvironment, secondAmbient) + c, environment.secondAmbient[c]);
    out.Put<uint8_t>(block + offsetof(UnitEnvironment, unitLightColour) + c, environment.unitLightColour[c]);
  }
  out.Put<float>(block + offsetof(UnitEnvironment, ambientIntensity), environment.ambientIntensity);
  out.Put<uint8_t>(block + offsetof(UnitEnvironment, postProcess), environment.postProcessFirstByte);
  // The fog block starts at the same offset as the single byte above, so its byte 0 replaces
  // postProcessFirstByte. Swapping the two writes would let the single byte overwrite the start of
  // the fog.
  if (environment.fogBlockGiven) {
    for (uint32_t i = 0; i < UnitEnvironment::kPostProcessBytes; ++i)
      out.Put<uint8_t>(block + offsetof(UnitEnvironment, postProcess) + i, environment.fogBlock[i]);
  }
  // Pair and quad are copied index for index, with no reordering, so the source must already hold
  // the stored component order.
  for (int i = 0; i < 2; ++i) out.Put<float>(block + offsetof(UnitEnvironment, thirdPair) + 4 * i, environment.thirdPair[i]);
  for (int i = 0; i < 4; ++i) out.Put<float>(block + offsetof(UnitEnvironment, thirdQuad) + 4 * i, environment.thirdQuad[i]);
  out.Put<uint8_t>(block + offsetof(UnitEnvironment, hasSecondAmbient), environment.hasSecondAmbient ? 1 : 0);
  out.Put<float>(block + offsetof(UnitEnvironment, secondAmbientIntensity), environment.secondAmbientIntensity);
  // Nine vectors of three packed floats, 12 bytes apart: vector 2, axis 1 lands 2 * 12 + 4 = 28
  // bytes into the array.
  for (int v = 0; v < 9; ++v) {
    for (int axis = 0; axis < 3; ++axis) {
      out.Put<float>(block + offsetof(UnitEnvironment, lightVectors) + 12 * v + 4 * axis, environment.lightVectors[v][axis]);
    }
  }
  out.Put<float>(block + offsetof(UnitEnvironment, lightVectorScale), environment.lightVectorScale);
  out.Put<float>(block + offsetof(UnitEnvironment, unitLightPitch), environment.unitLightPitch);
  out.Put<float>(block + offsetof(UnitEnvironment, unitLightHeading), environment.unitLightHeading);
  out.Put<uint8_t>(block + offsetof(UnitEnvironment, unitLightFollowsCamera), environment.unitLightFollowsCamera ? 1 : 0);
  out.Put<float>(block + offsetof(UnitEnvironment, lodValue), environment.lodValue);
  // PutBlock writes as many bytes as the source type has, so a size that differs from the engine's
  // field would spill into its neighbours or leave a gap. These checks stop the build instead.
  static_assert(sizeof(environment.bloom) == UnitEnvironment::kBloomBytes);
  static_assert(sizeof(environment.occlusion) == UnitEnvironment::kAmbientOcclusionBytes);
  PutBlock(out, block + offsetof(UnitEnvironment, bloom), environment.bloom);
  PutBlock(out, block + offsetof(UnitEnvironment, ambientOcclusion), environment.occlusion);
  static_assert(sizeof(environment.blurVignette) == UnitEnvironment::kRangeBytes);
  static_assert(sizeof(environment.colourCorrection) == UnitEnvironment::kColourCorrectionBytes);
  PutBlock(out, block + offsetof(UnitEnvironment, blurVignetteRange), environment.blurVignette);
  PutBlock(out, block + offsetof(UnitEnvironment, colourCorrection), environment.colourCorrection);
  out.Put<uint32_t>(settings + offsetof(zyn::UnitSettings, shadowSplitCount), environment.shadowSplitCount);
  out.Put<uint8_t>(settings + offsetof(zyn::UnitSettings, shadowSplitsAbsolute), environment.shadowSplitsAbsolute ? 1 : 0);
  for (int i = 0; i < 4; ++i) out.Put<float>(settings + offsetof(zyn::UnitSettings, shadowSplits) + 4 * i, environment.shadowSplits[i]);
}

void LayOutPortalBlends(ByteLayout& out, uint32_t settings, const std::vector<uint16_t>& unitIds,
                        const std::vector<float>& distances) {
  // Without links no table is appended and the pointer is left unset. The record count is not
  // written here either.
  if (unitIds.empty()) return;
  const uint32_t records = out.Append(unitIds.size() * sizeof(zyn::UnitPortalBlend));
  out.Point(settings + offsetof(zyn::UnitSettings, portalBlends), records);
  for (size_t i = 0; i < unitIds.size(); ++i) {
    const auto record = static_cast<uint32_t>(records + i * sizeof(zyn::UnitPortalBlend));
    out.Put<uint16_t>(record + offsetof(zyn::UnitPortalBlend, unitId), unitIds[i]);
    // Both vectors are read with the same index, so `distances` must hold at least as many values
    // as `unitIds`.
    out.Put<float>(record + offsetof(zyn::UnitPortalBlend, blendDistance), distances[i]);
  }
}

}  // namespace packer
