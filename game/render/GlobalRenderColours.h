#pragma once
// The two global light colours the game tints the scene with: each fades to a target over a
// time, and an override colour can stand in for both. Once per world draw the colours
// advance; colour 0 goes to shader register 8, both (or the override) to the render core's
// global colour vectors, and the camera object's place becomes the terrain focus point.
//
//   zyn::GetGlobalRenderColours().SetTarget(0, {1, 0.5f, 0.5f, 1}, 2.0f);   // script
//   zyn::GetGlobalRenderColours().SetOverride({0, 0, 0, 1});
//   zyn::UpdateGlobalColours(cameraObject, frameSeconds);                     // world draw

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The colour slots: 0 and 1.
inline constexpr int32_t kGlobalRenderColourSlots = 2;
/// The shader register that takes colour 0 and the one that takes the camera object's place.
inline constexpr uint32_t kGlobalColourRegister = 8;
inline constexpr uint32_t kCameraObjectRegister = 0;
/// The render core's global colour vector that is black while a cinematic plays.
inline constexpr uint32_t kCinematicColourVector = 2;

class GlobalRenderColours {
 public:
  virtual ~GlobalRenderColours() = default;
  /// Fades slot 0 or 1 to the colour (alpha 1) over `seconds`; no time sets it at the next
  /// update. Other slots are ignored.
  virtual void SetTarget(int32_t slot, const Vector4& colour, float seconds) = 0;
  /// Uses the colour (alpha 1) for both slots until released; the fades still advance.
  virtual void SetOverride(const Vector4& colour) = 0;
  virtual void ReleaseOverride() = 0;
};

/// The game's global light colours.
class GlobalLightColours final : public GlobalRenderColours {
 public:
  void SetTarget(int32_t slot, const Vector4& colour, float seconds) override;
  void SetOverride(const Vector4& colour) override;
  void ReleaseOverride() override { overriding = false; }

  /// Advances the fades by `seconds` and uploads the result; with a camera object, its
  /// position goes to register 0 and its world translation becomes the terrain focus point.
  void Update(Instance* cameraObject, float seconds, bool cinematicActive);
  /// The colour the render core is given for a slot: the override while it is active.
  Vector4 Shown(int32_t slot) const { return overriding ? overrideColour : current[slot]; }

  float fadeSeconds[kGlobalRenderColourSlots] = {0, 0};  ///< left to run; 0 at rest
  Vector4 current[kGlobalRenderColourSlots] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  Vector4 targets[kGlobalRenderColourSlots] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  /// Slots whose target was given with no time: reached at the next update.
  bool snapPending[kGlobalRenderColourSlots] = {false, false};
  bool overriding = false;
  Vector4 overrideColour = {1, 1, 1, 1};
  Vector4 terrainFocusPoint = {0, 0, 0, 1};
};

/// The slot of the colours scripts set (the game's own unless a test replaces it).
ServiceSlot<GlobalRenderColours>& GlobalRenderColoursSlot();
inline GlobalRenderColours& GetGlobalRenderColours() { return GlobalRenderColoursSlot().Get(); }
/// The game's own colours, which the world draw advances.
GlobalLightColours& GetGlobalLightColours();

/// The world draw's step: the game's colours advance by `seconds` with the camera's object
/// (null for none), and the cinematic state comes from the global cinematic handler.
void UpdateGlobalColours(Instance* cameraObject, float seconds);
/// The world position of the camera object of the last world draw.
const Vector4& GetTerrainFocusPoint();

}  // namespace zyn
