#pragma once
// How a frame's bloom settings are gathered: the camera unit's stored block, blended toward
// each neighbour unit that takes part in the view's blend by its weight, then mixed with the
// view's scatter-bloom and tone-map override layers from layer 3 down to layer 0. Each block
// brings its sun: from its two angles, or from the sun light registered for its unit.
//
//   zyn::BlendedBloomSettings frame =
//       zyn::GatherBloomSettings(unitId, camera.viewTransform, overrides.GetLayers(zyn::kOverrideScatterBloom),
//                                overrides.GetLayers(zyn::kOverrideTonemap));
//
// The flags that follow from the values (bloom, shafts, tone mapping) are recomputed last.

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "game/render/screen/BloomSettings.h"

namespace zyn {

struct Matrix;
struct OverrideLayers;
struct StreamUnit;

/// The blended block with the sun it brings.
struct BlendedBloomSettings {
  BloomSettings settings = {};
  Quaternion sunRotation = {0.0f, 0.0f, 0.0f, 1.0f};  ///< takes (0, 0, 1) to the sun direction
  float sunWeight = 0.0f;                              ///< 0: no sun
};

/// The bytes of the block a scatter-bloom override's data holds (from byte 0) and those a
/// tone-map override's data holds (from kTonemapOverrideStart).
inline constexpr uint32_t kScatterBloomOverrideBytes = 120;
inline constexpr uint32_t kTonemapOverrideStart = 120;
inline constexpr uint32_t kTonemapOverrideBytes = BloomSettings::kStoredBytes - kTonemapOverrideStart;

/// The rotation taking (0, 0, 1) to the direction the angles give: the second row of the
/// rotation of (yaw, 0, -pitch) in radians, turned by `cameraBasis`'s rotation.
Quaternion SunRotationFromAngles(float yawDegrees, float pitchDegrees, const Matrix& cameraBasis);

/// One unit's block as blending starts from it (ReadBloomBlock) with its sun. Without a
/// settings block everything is 0; without a sun the shafts are off.
BlendedBloomSettings ReadUnitBloom(StreamUnit& unit, const Matrix& cameraBasis);

/// The camera unit's block blended with its neighbours' and the override layers, flags
/// recomputed. A unit that is not loaded gives a zero block before the layers.
BlendedBloomSettings GatherBloomSettings(int32_t streamUnitId, const Matrix& cameraBasis,
                                         const OverrideLayers& scatterBloom, const OverrideLayers& tonemap);

}  // namespace zyn
