#pragma once
// Which shader variant of its type's block a light draws with, from the light's mode, its
// weights, its shadow state and the back end. The blocks are the light shader set's: ten
// entries for point, capsule, half-capsule and box lights, 21 for spots and 19 for the two
// directional types.
//
//   zyn::LightShaderInputs in = zyn::GetLightShaderInputs(context, lowResMask, wetMask, d3d11Shadows);
//   uint32_t entry = zyn::SelectLightShaderEntry(context.settings->type, in);

#include <cstdint>

#include "game/render/lights/LightTypes.h"

namespace zyn {

class Material;

/// Variant counts of the three families of blocks.
inline constexpr uint32_t kVolumeLightVariants = 10;
inline constexpr uint32_t kSpotLightVariants = 21;
inline constexpr uint32_t kDirectionalLightVariants = 19;

/// The tests the choice is made from.
struct LightShaderInputs {
  bool shadows;         ///< S: the render light casts shadows and the mode is Standard
  bool zeroWeights;     ///< Z: weights 0, 1 and 2 (at least 0 each) are all 0
  bool diffuse;         ///< D: weight 0 > 0
  bool shadowMap;       ///< M: a shadow map is there and the settings cast into it
  bool lowResAlpha;     ///< A: LowResAlpha with a low-resolution pass
  bool wet;             ///< W: Wet with a wet pass
  bool wetProjected;    ///< T: W and the settings project a texture
  bool lowResColor;     ///< H: LowResColor
  bool separate;        ///< F: SeparateBuffer
  bool filteredShadows; ///< Q: Direct3D 11 with "ShadowMode" 2
};

/// The inputs of a valid context (settings and params set).
LightShaderInputs GetLightShaderInputs(const LightDrawContext& context, uint32_t lowResPassMask, uint32_t wetPassMask,
                                       bool filteredShadows);

/// The entry of the type's block (type in 0..6): the first matching test wins.
uint32_t SelectLightShaderEntry(int32_t type, const LightShaderInputs& in);

/// The handles the light renderer draws with, from the general bank's render record.
struct LightShaderSet {
  Material* fullScreenMark = nullptr;
  /// Shared by the point and box volume models.
  Material* volumeMaterial = nullptr;
  Material* spotVolumeMaterial = nullptr;
  /// The point, spot and shared box volume models (render model resources).
  void* volumeModels[3] = {};
  Material* directional[kDirectionalLightVariants] = {};
  Material* point[kVolumeLightVariants] = {};
  Material* spot[kSpotLightVariants] = {};
  Material* capsule[kVolumeLightVariants] = {};
  Material* halfCapsule[kVolumeLightVariants] = {};
  Material* box[kVolumeLightVariants] = {};

  /// The variant block of a type in 0..6 and its size.
  Material* const* Variants(int32_t type, uint32_t* count) const;
};

}  // namespace zyn
