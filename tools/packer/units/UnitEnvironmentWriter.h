#pragma once
// Lays out a unit's view environment as the world reads it: the environment block of the
// settings' default part, the shadow splits, and one portal blend record per link settings
// record (the two share their count).
//
//   unit.environment.ambient[0] = 200;
//   unit.environment.lightVectors[0][1] = 1.0f;

#include <cstdint>
#include <vector>

#include "engine/instance/units/UnitEnvironment.h"
#include "game/render/screen/BloomSettings.h"
#include "game/render/screen/SSAOSettings.h"
#include "game/render/screen/LensSettings.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct UnitEnvironmentSource {
  uint8_t ambient[3] = {};
  float ambientIntensity = 0.0f;
  uint8_t postProcessFirstByte = 0;  // marks the block the renderer is handed
  bool fogBlockGiven = false;        // the fog block below, in place of the first byte
  uint8_t fogBlock[zyn::UnitEnvironment::kPostProcessBytes] = {};  // the renderer's two fog halves
  uint8_t thirdColour[3] = {};
  float thirdPair[2] = {};  // as stored: second component first
  float thirdQuad[4] = {};  // as stored: last component first
  bool hasSecondAmbient = false;
  uint8_t secondAmbient[3] = {};
  float secondAmbientIntensity = 0.0f;
  float lightVectors[9][3] = {};
  float lightVectorScale = 0.0f;
  uint8_t unitLightColour[3] = {};
  float unitLightPitch = 0.0f;    // degrees
  float unitLightHeading = 0.0f;  // degrees
  bool unitLightFollowsCamera = false;
  float lodValue = 1.0f;  // the models' detail scale in the unit
  zyn::BloomSettings bloom = {};  // the bloom and tone-mapping block, written whole
  zyn::SSAOSettings occlusion = {};  // the ambient-occlusion block, written whole
  zyn::RangeRecord blurVignette = {};            // the lens effect's blur vignette
  zyn::ColorCorrectRecord colourCorrection = {};  // and its colour correction
  uint32_t shadowSplitCount = 0;
  bool shadowSplitsAbsolute = false;
  float shadowSplits[4] = {};
};

/// Writes the environment into the settings record at `settings`.
void LayOutUnitEnvironment(ByteLayout& out, uint32_t settings, const UnitEnvironmentSource& environment);
/// Writes the portal blend records (neighbour id, blend distance), one per link settings record.
void LayOutPortalBlends(ByteLayout& out, uint32_t settings, const std::vector<uint16_t>& unitIds,
                        const std::vector<float>& distances);

}  // namespace packer
