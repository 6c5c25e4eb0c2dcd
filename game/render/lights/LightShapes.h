#pragma once
// What each light type does for the deferred light renderer: the transform of its stencil
// volume, the eight corners of its lighting box, its shape constants, and its attenuation
// at a point on the CPU (lit particles, the ambient probe). One row per LightType, with
// the three flags that route it and the volume model it marks with.
//
//   const zyn::LightTypeInfo& info = zyn::GetLightTypeInfo(zyn::kLightSpot);
//   float a = info.evaluateAtPoint(context, point, &colour, &direction);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/TransformVector4.h"
#include "engine/core/math/Vector.h"
#include "game/render/lights/LightTypes.h"

namespace zyn {

/// The shader constant vectors of one light draw.
inline constexpr uint32_t kLightConstantCount = 24;
/// The eight light-local corners of a lighting box (w = 0): z first positive, then
/// negative; within each (+x, +y), (+x, -y), (-x, +y), (-x, -y).
inline constexpr uint32_t kLightBoxCorners = 8;
/// Index of `volumeModel` for the two full-screen types.
inline constexpr int32_t kNoVolumeModel = -1;
/// The shared box volume model (capsules, boxes and the wet volumes).
inline constexpr int32_t kBoxVolumeModel = 2;

/// The cone terms of a context's spot angles: cos of half the outer angle (never at or
/// inside the inner one) and of half the inner angle.
struct LightCone {
  float cosOuter;
  float cosInner;
};
LightCone GetLightCone(const LightParams& params);

struct LightTypeInfo {
  bool forwardLit;
  bool fullScreen;
  bool shadowMapped;
  int32_t volumeModel;
  /// The stencil volume's matrix (a) and the matrix it is drawn with (b), and its constant 0.
  void (*buildVolumeTransform)(Matrix* a, Matrix* b, Vector4* c0, const LightDrawContext& context);
  /// Fills K1.xyz and K2.xyz (and more for some types) in view space; the range value.
  float (*setShapeConstants)(Vector4* constants, const Matrix& view, const LightDrawContext& context);
  /// Null for the full-screen types.
  void (*buildBoundingCorners)(Vector4* corners, const LightDrawContext& context);
  /// The attenuation at `point`; `colour` = colour x intensity x attenuation, `direction`
  /// the unit vector from the point towards the light.
  float (*evaluateAtPoint)(const LightDrawContext& context, const Vector3& point, Vector4* colour,
                           Vector3* direction);
};

/// The row of a type in 0..6.
const LightTypeInfo& GetLightTypeInfo(int32_t type);

/// The falloff curve's value at distance fraction t (0..1), between neighbouring entries.
float EvaluateFalloff(const uint8_t* curve, float t);

}  // namespace zyn
