#pragma once
// The render overrides a camera carries into its state: the depth-of-field record and the
// point override. Blends and camera-state blending weight them and add them back together.
//
//   zyn::DepthOfFieldParams dof = zyn::DepthOfFieldParams::MakeForDistance(250.0f, 20, 80, 90, 0, 100, 100, 1);
//   zyn::DepthOfFieldParams mixed = zyn::DepthOfFieldParams::Combine(dof.Scaled(0.25f), other.Scaled(0.75f));
//   zyn::PointOverride po = zyn::PointOverride::MakeForPoint(0.5f, 1.0f, 40.0f, target, 1.0f);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// A depth-of-field request: an instance to focus on (or a target distance), near and far blur
/// and the weight (`enable`) it is applied with: the settings record of a DepthOfFieldBlend.
struct DepthOfFieldParams {
  /// The focus distance of a record that focuses on an instance.
  static constexpr float kInstanceFocusDistance = 400.0f;
  /// Blur strengths are kept within 0..kMaxBlurStrength.
  static constexpr float kMaxBlurStrength = 100.0f;

  InstanceHandle instance = {0, 0};  ///< {0, 0}: none
  int32_t bone = 0;
  float targetDistance = kInstanceFocusDistance;
  float nearBlurStrength = 0.0f;
  float nearBlurDistance = 100.0f;
  float nearDepthOfField = 100.0f;
  float farBlurStrength = 0.0f;
  float farBlurDistance = 100.0f;
  float farDepthOfField = 100.0f;
  float enable = 0.0f;

  /// Focus on an instance (none for null) at distance 400; strengths clamped to 0..100.
  static DepthOfFieldParams MakeForInstance(const Instance* instance, int32_t bone, float nearBlurStrength,
                                            float nearBlurDistance, float nearDepthOfField, float farBlurStrength,
                                            float farBlurDistance, float farDepthOfField, float enable);
  /// Focus at a distance, no instance, bone 0; strengths clamped to 0..100.
  static DepthOfFieldParams MakeForDistance(float targetDistance, float nearBlurStrength, float nearBlurDistance,
                                            float nearDepthOfField, float farBlurStrength, float farBlurDistance,
                                            float farDepthOfField, float enable);
  /// Two records already weighted: instance and bone of the one with the larger enable (b on
  /// a tie), every float summed.
  static DepthOfFieldParams Combine(const DepthOfFieldParams& a, const DepthOfFieldParams& b);
  /// Every float times the factor; instance and bone kept.
  DepthOfFieldParams Scaled(float factor) const;
};

/// A framing override towards two world points (x, y, z and a percent already scaled by
/// 0.01) and a screen point, with two values and a weight.
struct PointOverride {
  Vector3 pointA = {};
  Vector3 pointB = {};
  Vector3 screenPoint = {0.5f, 0.5f, 0.0f, 0.0f};
  float valueA = 0.5f;
  float valueB = 1.0f;
  float weight = 0.0f;

  static PointOverride Make(float valueA, float valueB, const Vector3& screenPoint, const Vector3& pointA,
                            const Vector3& pointB, float weight);
  /// One world point: pointA = (point, 0), pointB = (point, clamp(percent, 0, 100) x 0.01),
  /// screen point (0.5, 0.5).
  static PointOverride MakeForPoint(float valueA, float valueB, float percent, const Vector3& point, float weight);
  /// Every float times the factor.
  static PointOverride Scale(const PointOverride& record, float factor);
  /// Field by field (the screen point too).
  static PointOverride Add(const PointOverride& a, const PointOverride& b);
};

/// value clamped to 0..100 (a NaN gives 0).
float ClampPercent(float value);

}  // namespace zyn
