#pragma once
// Where the blended environment of the current view goes: the render device's shadow
// splits and the game renderer's current view, with the environment overrides that view 0
// keeps. The game's render front installs its target (game/render/GameViewEnvironment.h)
// before the program's entry; a program without the game's renderer keeps the least one,
// which keeps no overrides and takes nothing.
//
//   zyn::ScopedService<zyn::ViewEnvironmentTarget> use(zyn::ViewEnvironmentTargetSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// A blended override of the third colour, pair and quad (view 0 keeps four). The pair and
/// quad keep the environment block's component order.
struct ViewEnvironmentOverride {
  uint8_t active = 0;
  float start = 0.0f;
  float target = 0.0f;
  uint32_t curve = 0;  ///< 0: linear
  float progress = 0.0f;
  uint8_t thirdColour[3] = {};
  float thirdPair[2] = {};
  float thirdQuad[4] = {};
};

/// View 0's override of the shadow splits, blended in by `factor`.
struct ShadowSplitOverride {
  static constexpr int kSplitCount = 4;
  bool absolute = false;
  uint32_t splitCount = 0;
  float factor = 0.0f;
  float distances[kSplitCount] = {};
};

/// The fog of the view: colour, near and far, and the far value it blends from.
struct ViewFog {
  float red = 0.0f, green = 0.0f, blue = 0.0f, nearDistance = 0.0f, farDistance = 0.0f, farBase = 0.0f;
};

class ViewEnvironmentTarget {
 public:
  static constexpr int kLightVectorCount = 9;
  static constexpr uint32_t kFogMode = 1;

  virtual ~ViewEnvironmentTarget() = default;
  /// View 0's override records; `count` receives their number.
  virtual ViewEnvironmentOverride* EnvironmentOverrides(int& count) = 0;
  /// The renderer's blend curve at `progress`.
  virtual float ApplyBlendCurve(float progress, uint32_t curve) = 0;
  /// False when view 0 overrides no shadow splits.
  virtual bool ReadShadowSplitOverride(ShadowSplitOverride& out) = 0;
  /// A unit's post-process block with its weight and the unit's origin.
  virtual void AddPostProcessBlock(const uint8_t* block, float weight, const Vector3& origin) = 0;
  virtual void SetShadowSplits(uint32_t count, const float (&distances)[ShadowSplitOverride::kSplitCount]) = 0;
  virtual void SetAmbientColour(const Vector4& colour) = 0;
  virtual void SetSecondAmbientColour(const Vector4& colour) = 0;
  virtual void SetThirdColour(const Vector4& colour, const Vector4& pair, const Vector4& quad) = 0;
  virtual void SetFogTint(const Vector4& tint) = 0;
  virtual void SetFog(uint32_t mode, const Vector4& colour, float nearDistance, float farDistance) = 0;
  virtual void SetFarValue(float farBase) = 0;
  virtual void SetLightVectors(const Vector4 (&vectors)[kLightVectorCount]) = 0;
};
ServiceSlot<ViewEnvironmentTarget>& ViewEnvironmentTargetSlot();

}  // namespace zyn
