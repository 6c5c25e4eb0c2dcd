#pragma once
// Where the world's lighting-zone mix of the current view goes in the game: the render
// front's view. A zone's post-process block is its fog contribution, the second ambient
// colour the sky colour, the nine light vectors the ambient coefficients, the third colour
// with its pair and quad the view's light colour and two light vectors; the shadow split
// override is view 0's. Installed in the world's slot before the program's entry.
//
//   zyn::GameViewEnvironment environment(front);
//   zyn::ScopedService<zyn::ViewEnvironmentTarget> use(zyn::ViewEnvironmentTargetSlot(), environment);

#include "engine/world/lights/ViewEnvironmentTarget.h"

namespace zyn {

class GameRenderFront;

class GameViewEnvironment final : public ViewEnvironmentTarget {
 public:
  /// Over the process's render front, found when the lighting code first calls.
  GameViewEnvironment() = default;
  explicit GameViewEnvironment(GameRenderFront& front) : front_(&front) {}

  /// The view keeps no environment override records of its own.
  ViewEnvironmentOverride* EnvironmentOverrides(int& count) override;
  float ApplyBlendCurve(float progress, uint32_t curve) override;
  /// View 0's shadow split override while it is on: its count, flag (absolute splits) and
  /// fractions at its fade's weight.
  bool ReadShadowSplitOverride(ShadowSplitOverride& out) override;
  void AddPostProcessBlock(const uint8_t* block, float weight, const Vector3& origin) override;
  /// To the render device's shadow cascades.
  void SetShadowSplits(uint32_t count, const float (&distances)[ShadowSplitOverride::kSplitCount]) override;
  void SetAmbientColour(const Vector4& colour) override;
  void SetSecondAmbientColour(const Vector4& colour) override;
  void SetThirdColour(const Vector4& colour, const Vector4& pair, const Vector4& quad) override;
  /// The scene's fog takes its colour from the fog range: the tint changes nothing here.
  void SetFogTint(const Vector4&) override {}
  void SetFog(uint32_t mode, const Vector4& colour, float nearDistance, float farDistance) override;
  /// The view's far plane is the camera's: the zones' far value changes nothing here.
  void SetFarValue(float) override {}
  void SetLightVectors(const Vector4 (&vectors)[kLightVectorCount]) override;

 private:
  GameRenderFront& Front();

  GameRenderFront* front_ = nullptr;
};

}  // namespace zyn
