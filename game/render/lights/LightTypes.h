#pragma once
// The kinds and draw modes of the lights the deferred light renderer draws, and the records
// it reads: the light settings (the world's light record), the render light's parameters,
// and the draw context built per light and per draw, which the co-lighting queue copies.
//
//   zyn::LightDrawContext context(light, scene);   // light and settings null when invalid
//   if (context.light != nullptr) renderer.DrawLight(context, passMask);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/lights/LightParams.h"
#include "engine/world/lights/LightRecord.h"

namespace zyn {

class IRenderScene;
class ISceneLight;

/// The light settings' type word (the render core's LightType names the resource kinds).
enum DeferredLightType : int32_t {
  kLightPoint = 0,
  kLightSpot = 1,
  kLightDirectional = 2,
  kLightCapsule = 3,
  kLightHalfCapsule = 4,
  kLightBox = 5,
  kLightDeferredDirectional = 6,
  kLightTypeCount = 7,
  /// Types of the unit data that the deferred light manager turns into point and spot.
  kLightDeferredPoint = 10,
  kLightDeferredSpot = 11,
};

/// The light settings' mode word: how the light is routed.
enum LightDrawMode : int32_t {
  kLightModeUnset = 0,
  kLightModeStandard = 1,
  kLightModeDeferredOnly = 2,
  kLightModeLowResAlpha = 3,
  kLightModeWet = 4,
  kLightModeProbe = 5,
  kLightModeLowResColor = 6,
  kLightModeSeparateBuffer = 7,
};

/// The settings record a scene light returns.
using LightSettings = LightRecord;

/// The smallest range, reciprocal intensity and distance-fraction span the renderer divides by.
inline constexpr float kMinLightRange = 0.00001f;
inline constexpr float kMinLightIntensity = 0.00001f;
inline constexpr float kMinFractionSpan = 0.0001f;
/// Capsule radii, box sizes and falloff widths are at least this.
inline constexpr float kMinLightShapeSize = 0.01f;

inline bool IsDrawnLightType(int32_t type) { return type >= 0 && type < kLightTypeCount; }

/// One light prepared for one draw, copied by value into the co-lighting queue.
struct LightDrawContext {
  LightDrawContext() = default;
  /// The light's settings, render light parameters, world and range; `light` and
  /// `settings` stay null for a type outside 0..6 or a light without settings.
  LightDrawContext(const ISceneLight* sceneLight, const IRenderScene* currentScene);

  Matrix world = {};
  float range = kMinLightRange;
  /// The settings' mode, which a caller may override for one draw.
  int32_t mode = kLightModeUnset;
  /// Set by the wet route for its first, low-resolution draw.
  uint8_t secondDraw = 0;
  const IRenderScene* scene = nullptr;
  const ISceneLight* light = nullptr;
  LightSettings* settings = nullptr;
  const LightParams* params = nullptr;
};

}  // namespace zyn
