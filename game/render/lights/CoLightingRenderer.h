#pragma once
// The screen effect that owns the game's deferred light renderer. Each frame, between its
// Update and its Render, the scene offers it every visible light (through the game's
// terrain callback): standard lights are queued, the other draw modes go to their passes at
// once, probe lights add to an ambient probe at the player, and wet lights find the
// nearest wet volume. Its Render, in the colour post-process pass, draws the queued lights
// from the last to the first, then the full-screen composite of ambient occlusion, the
// low-resolution light buffer and the intensity scale, and uploads the ambient probe.
//
//   manager.SetEffect(kCoLightingSlot, std::make_unique<zyn::CoLightingRenderer>(ssao, bloom));
//   bool keep = zyn::OfferLightToCoLighting(light);   // while a view is prepared
//
// One exists per screen render manager; the one whose view is being prepared is the active
// one (Update makes it so, Render ends it). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/render/lights/LightRenderer.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class BloomRender;
class SSAORender;

/// Where the light shader set comes from: the general bank's render record in force
/// (LightShaderRecord.h); tests put their own sets in the slot.
class LightShaderSource {
 public:
  virtual ~LightShaderSource() = default;
  virtual const LightShaderSet* GetLightShaderSet() = 0;
  /// The composite's material (Direct3D 11 or 9) and the two HDAO composites.
  virtual Material* GetCompositeMaterial(bool d3d11) = 0;
  virtual Material* GetHDAOCompositeMaterial(bool withSecondLevel) = 0;
  /// The bank's default texture bound where no separate light buffer was made.
  virtual RenderTexture* GetDefaultTexture() = 0;
};
ServiceSlot<LightShaderSource>& LightShaderSourceSlot();

class CoLightingRenderer final : public ScreenRenderMgr::IScreenRenderEffect, public LightRenderer {
 public:
  /// Queue entries reserved up front.
  static constexpr uint32_t kReservedQueue = 64;
  /// The sun's distance in the far constant.
  static constexpr float kSunDistance = 1000000.0f;
  /// The wet constants' fourth lane where no wet volume is near.
  static constexpr float kNoWetVolume = 1000000.0f;

  CoLightingRenderer(SSAORender* ssao, BloomRender* bloom);
  ~CoLightingRenderer() override;

  // The screen effect.
  void Update(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager) override;
  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;

  // The light renderer's per-mode draws.
  void DrawStandard(const ISceneLight& light) override;
  void DrawLowResAlpha(const ISceneLight& light) override;
  void DrawWet(const ISceneLight& light) override;
  void DrawProbe(const ISceneLight& light) override;
  void DrawLowResColor(const ISceneLight& light) override;
  void DrawSeparate(const ISceneLight& light) override;
  bool PrepareWetVolumes(const LightDrawContext& context, uint32_t passMask) override;
  void SetLightConstants(LightDrawParams& params, const LightDrawContext& context) override;

  /// Takes the shader set and makes the renderer's resources on first use.
  void EnsureResources();
  /// The composite: ambient occlusion, the low-resolution light buffer, the intensity scale;
  /// the buffers are the manager's low-resolution light effect's (read there, as an effect
  /// may be replaced).
  void DrawComposite(ScreenRenderMgr& manager);

  const std::vector<LightDrawContext>& QueuedLights() const { return queuedLights_; }
  const Vector4& ProbeColorSum() const { return probeColorSum_; }
  const Vector4& ProbeDirectionSum() const { return probeDirectionSum_; }
  bool WetVolumeFound() const { return wetVolumeFound_; }
  const Matrix& WetVolumeTransform() const { return wetVolumeInverse_; }

  /// The renderer of the view being prepared; null between views.
  static CoLightingRenderer* Active();
  /// The passes made by CreateLightPasses, and their masks (-1 and 0 before).
  static int32_t LowResColorPass();
  static int32_t SeparatePass();
  static uint32_t LowResColorPassMask();
  static uint32_t SeparatePassMask();

 private:
  SSAORender* ssao_;
  BloomRender* bloom_;
  std::vector<LightDrawContext> queuedLights_;
  Vector4 probeColorSum_ = {};
  Vector4 probeDirectionSum_ = {};
  bool initialised_ = false;
  int32_t streamUnitId_ = -1;
  Vector4 cameraPosition_ = {};
  bool wetVolumeFound_ = false;
  Matrix wetVolumeInverse_ = {};
  Vector3 wetVolumeExtents_ = {};
  float wetVolumeInvFade_ = 0.0f;
};

/// The terrain callback's offer of a scene light: true (the scene keeps it) without an active
/// co-lighting renderer, else the light renderer's answer.
bool OfferLightToCoLighting(const ISceneLight& light);
/// The render front's intensity factor, for the active renderer only.
void SetLightIntensityScaleIfActive(float x);
/// Makes the low-resolution colour, separate-buffer and the other subsystem's light passes,
/// once each (start-up, after the global banks load).
void CreateLightPasses();

}  // namespace zyn
