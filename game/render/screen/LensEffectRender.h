#pragma once
// The screen effect that gives the image its camera-lens look: depth of field (with or
// without bokeh), depth blur, a blurred and a coloured vignette, colour correction through a
// 256 x 2 look-up texture, camera and object motion blur, a film-grain offset and double
// vision. Each frame Update blends its settings from the camera's unit, the unit's neighbours
// by their weights, the camera's lens values and the view's override layers, and derives the
// shader constants; Render queues the passes into the colour post-process pass, the final
// composite into the offscreen alpha effect's late pass.
//
//   manager.SetEffect(zyn::ScreenRenderMgr::kLensEffectSlot, std::make_unique<zyn::LensEffectRender>());
//   lens.Update(dt, camera, unitId, manager);     // settings and constants
//   lens.Render(dt, camera, unitId, manager, colourMask);
//
// The four targets of a frame are per-frame temporaries, null between frames.

#include <cstdint>

#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "game/render/screen/LensSettings.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class GraphicsOverrideBlock;
class IRenderSurface;
class IWritableTexture;
class RenderResource;
class RenderTexture;
struct RenderDeviceSettings;
struct StreamUnit;

class LensEffectRender final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  /// Materials of the general bank's render record.
  enum LensMaterial : uint32_t {
    kCircleOfConfusionMaterial = 4124,
    kDofBlurMaterial = 4128,
    kCameraMotionBlurMaterial = 4136,
    kObjectMotionCombineMaterial = 4140,
    kHalfSceneCopyMaterial = 4144,
    kBlurCompositeMaterial = 4160,
    kDofCompositeMaterial = 4164,
    kMotionBlurCompositeMaterial = 4184,
    kFinalPlainMaterial = 4188,
    kFinalLutMaterial = 4192,
    kFinalLutGhostsMaterial = 4196,
    kFinalGhostsMaterial = 4200,
    kFinalAmountMaterial = 4204,
    kHalfSceneBlurMaterial = 4208,
    kPostAntiAliasMaterial = 4356,
  };
  /// The look-up texture: the tone row above the gradient row.
  static constexpr uint32_t kLutWidth = 256;
  static constexpr uint32_t kLutHeight = 2;
  /// The render core's object-motion pass.
  static constexpr int32_t kObjectMotionPass = 6;
  static constexpr uint32_t kObjectMotionPassMask = 1u << kObjectMotionPass;
  /// The device's "DOFQuality" that blurs the depth of field by compute programs, and the
  /// feature level it needs.
  static constexpr int32_t kHdDofQuality = 2;
  static constexpr uint32_t kHdFeatureLevel = 0xB000;
  /// Stencil records of the two motion-blur composites with an object-motion target.
  static constexpr StencilRecord kCameraMotionStencil = {{0x8080000Bu, 0xFF00000Eu, 0x0000FF80u, 0}};
  static constexpr StencilRecord kObjectMotionStencil = {{0x80800005u, 0xFF00000Eu, 0x0000FF80u, 256}};
  /// Use codes the targets are handed to the render core with.
  static constexpr uint32_t kHalfSceneUse = 32;

  LensEffectRender();
  ~LensEffectRender() override;
  LensEffectRender(const LensEffectRender&) = delete;
  LensEffectRender& operator=(const LensEffectRender&) = delete;

  /// Moves the object-motion pass last (once), blends the settings for the current view and
  /// sets the instances' object-motion switch.
  void Update(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager) override;
  /// Nothing in the depth pass; the lens passes in the colour pass (LensEffectPasses.cpp).
  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;
  /// The next colour render skips camera motion blur once.
  void ShiftOrigin(const Vector3& offset) override;

  /// The blend of one frame with the overrides of `overrides` (null: none), then the
  /// constants; what Update runs for the current view.
  void UpdateSettings(float dt, const CameraState& camera, int32_t streamUnitId, GraphicsOverrideBlock* overrides);
  /// Whether camera motion blur runs this frame.
  bool MotionBlurWanted(int32_t streamUnitId, float dt, const CameraState& camera, const Matrix& previousCamera) const;

  const LensSettings& GetSettings() const { return settings_; }
  /// The constant blocks the update wrote.
  struct Constants {
    Vector4 dofNear, dofFar, depthBlur, blurVignette, vignetteShape, vignetteColourA, vignetteColourB, motionBlur,
        lut, grain;
  };
  const Constants& GetConstants() const { return consts_; }
  float GetDoubleVisionStrength() const { return doubleVisionStrength_; }
  float GetPhase(uint32_t index) const { return phases_[index]; }
  const Vector4& GetGhostConsts(uint32_t index) const { return ghostConsts_[index]; }
  float GetGhostBlend() const { return ghostBlend_; }
  float GetMotionBlurAmount() const { return motionBlurAmount_; }
  bool GetObjectMotionBlur() const { return objectMotionBlur_; }
  bool IsHdBokeh() const { return hdBokeh_; }
  const Matrix& GetPreviousViewProjection() const { return prevViewProj_; }
  /// The number of steps the previous view-projection is carried forward at this frame time
  /// (0 at 30 frames a second, 1 at 60, 3 at 120), at most kMaxReprojectionSteps.
  static int32_t ReprojectionSteps(float dt);
  static constexpr int32_t kMaxReprojectionSteps = 255;
  /// Blur strengths, amounts and vignette alphas at or below this count as off.
  static constexpr float kBlurThreshold = 0.01f;
  /// The graphics settings of the chosen back end's device manager; null without one.
  static const RenderDeviceSettings* DeviceSettings();
  /// The phases are brought back below this by repeated subtraction.
  static constexpr float kPhaseWrap = 6.2831855f;
  static constexpr uint32_t kPhaseCount = 5;

 private:
  struct MotionBlurValues {
    float rotationThreshold, translationThreshold, rampTime, depthStart, depthEnd, depthScale, depthParameter;
  };

  void GatherUnit(const StreamUnit* unit);
  void GatherNeighbours(const StreamUnit& unit, bool postProcessDisabled);
  void ApplyCamera(const CameraState& camera, bool postProcessDisabled);
  void ApplyOverrides(GraphicsOverrideBlock& overrides, bool postProcessDisabled);
  void StepMotionRamp(float dt, const CameraState& camera);
  void ComputeConstants(float width, float height);
  void DoubleVision(float dt, GraphicsOverrideBlock* overrides, const CameraState& camera);
  static bool HdBokehAvailable();
  // The look-up texture on the device in force (a device made anew needs its own).
  void MakeLutTexture();

  // The lens passes (LensEffectPasses.cpp).
  void MotionBlurPass(const Matrix& reprojection, ScreenRenderMgr& manager, uint32_t width, uint32_t height,
                      uint32_t passMask);
  void UploadLut();
  void PreparePass(ScreenRenderMgr& manager, bool blur, bool dof, bool bokeh, bool hd, uint32_t w, uint32_t h,
                   uint32_t passMask);
  void DofComposite(bool blur, bool dof, uint32_t width, uint32_t height, uint32_t passMask);
  void PostAntiAliasPass(uint32_t width, uint32_t height, uint32_t passMask);
  void MotionBlurComposite(uint32_t passMask);
  void FinalComposite(bool lutChanged, bool ghosts, bool lutAmount, uint32_t passMask);
  void ReleaseFrameTargets(uint32_t passMask);

  LensSettings settings_;
  uint32_t lutDevice_ = 0;  ///< the serial of the device that made the texture
  RenderResource* lutResource_ = nullptr;
  IWritableTexture* lutTexture_ = nullptr;
  IRenderSurface* dofResult_ = nullptr;
  IRenderSurface* halfScene_ = nullptr;
  IRenderSurface* motionBlurResult_ = nullptr;
  IRenderSurface* objectMotionTarget_ = nullptr;
  Matrix prevViewProj_;
  Matrix prevCamera_;
  Constants consts_ = {};
  Vector3 lookPoint_ = {};
  float ghostOffset_[2] = {};
  float doubleVisionStrength_ = 0.0f;
  float phases_[kPhaseCount] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
  float ghostBlend_ = 0.0f;
  Vector4 ghostConsts_[2] = {};
  float motionBlurAmount_ = 0.0f;
  bool objectMotionBlur_ = true;
  bool originShifted_ = false;
  bool hdBokeh_ = false;
  MotionBlurValues motion_ = {};
  BlendedFloat motionBlurRamp_ = BlendedFloat::At(0.0f);
  int32_t antiAliasingMode_ = 0;
};

}  // namespace zyn
