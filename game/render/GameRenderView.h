#pragma once
// One of the render front's nine views: what the device is told when the view's scene
// begins (depth range, projection, view matrices, clear colour, mode and flags), the view's
// rectangle and offsets, its lighting and fog, whether it draws, and the camera settings
// copied from the camera system each frame. The camera settings record is the camera
// system's CameraState (its depth-of-field settings are DepthOfFieldParams); the view's
// camera effect set is a shake player of its own, beside the camera components' players
// whose shakes the copied state already carries. A runtime record, never stored.

#include <cstdint>
#include <memory>

#include "engine/camera/CameraState.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/device/RenderStateBlock.h"
#include "game/render/GameRender.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/ViewFog.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class CameraComponent;

/// The parameters a view's scene begins with.
struct GameViewParams {
  static constexpr float kDefaultNear = 5.0f;
  static constexpr float kDefaultFar = 316455.0f;
  /// The mode word of a view's own scene; the end-of-frame scenes use kOverlayMode.
  static constexpr uint32_t kViewMode = 26;
  static constexpr uint32_t kOverlayMode = 0;
  static constexpr uint32_t kDynamicLightMode = 24;
  static constexpr uint32_t kDefaultFlags = 0xFFFF2FFFu;
  /// Set by every view set-up, cleared for the scenes after a view's own.
  static constexpr uint32_t kViewSetUpFlags = 0xD000u;

  GameViewParams();

  float projectionOffsetX = 0.0f;
  float projectionOffsetY = 0.0f;
  float nearPlane = kDefaultNear;
  float farPlane = kDefaultFar;
  float fieldOfView = 0.0f;  ///< vertical, radians; 0 or below: orthographic
  float aspectRatio = 1.0f;
  float lodScale = 1.0f;
  float orthoWidth = 1.0f;
  float orthoHeight = 1.0f;
  Matrix viewMatrix;          ///< the camera's placement, camera to world
  Matrix previousViewMatrix;  ///< last frame's
  Vector4 clearColour = {};
  uint32_t modeWord = kViewMode;
  uint8_t clipPlaneOn = 0;
  uint8_t clearAlphaOff = 0;
  Vector4 clipPlane = {0.0f, 0.0f, 1.0f, 0.0f};
  uint32_t flags = kDefaultFlags;
};

struct GameRenderView {
  static constexpr int kAmbientCoefficientCount = 9;
  static constexpr int kLightVectorCount = 3;

  GameRenderView();
  /// Lighting, fog and clear colour back to zero and exposure 1.
  void ClearLighting();
  /// Both fog halves and fog-off weights to zero.
  void ClearFog();

  GameViewParams params;
  ViewRect viewport = {0.0f, 0.0f, 0.0f, 0.0f};
  float aspectOffset = 0.0f;
  float fieldOfViewOffset = 0.0f;
  float exposure = 1.0f;  ///< multiplies the clear colour
  Vector4 ambientColour = {};  ///< 0..1
  Vector4 skyColour = {};      ///< 0..1
  Vector4 ambientCoefficients[kAmbientCoefficientCount] = {};  ///< rgb in the first three
  Vector4 lightVectors[kLightVectorCount] = {};  ///< colour (0..1), then two directions
  /// Start, end, colour (0..1) and mode, as the device takes it.
  RenderFogOverride fogRange = {};
  /// What the lighting code accumulated this frame, then mixed with the NLHFog layers.
  FogBlock fog = {};
  /// The summed weight of the contributions whose half was off.
  float fogOffWeights[FogBlock::kHalfCount] = {};
  bool active = false;
  bool applyCameraEffects = true;
  bool scriptFlag = false;  ///< set by the scripts; what it drives lies with the render services
  CameraState cameraSettings;
  CameraComponent* camera = nullptr;  ///< of the view's key, looked up every set-up
  /// Shakes of the view itself: stepped by the front's update and applied to the copied
  /// camera settings while apply-camera-effects is set.
  CameraShakePlayer cameraEffects;
  Matrix projection;                  ///< of the view's scene, kept when the view finishes
  GraphicsOverrideBlock overrides;
  /// The view's screen effects, made the first time the view is set up while active.
  std::unique_ptr<ScreenRenderMgr> screenEffects;
};

}  // namespace zyn
