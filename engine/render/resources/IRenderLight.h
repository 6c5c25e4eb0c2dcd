#pragma once
// A light placed for rendering: a light resource shown with a matrix, an intensity, a range,
// spot angles, shadow settings and a name. The scene's lights drive it; the back end turns
// it into per-frame records. Released lights are destroyed two frames later.
//
//   zyn::IRenderLight* light = device->CreateRenderLight(lightData);
//   light->SetMatrix(world);
//   light->SetRange(800.0f);
//   light->Release();

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class IRenderScene;
class LightResource;
struct LightParams;

class IRenderLight : public RenderResource {
 public:
  /// ApplyResourceParams bits: which parameters are taken from the resource.
  static constexpr uint32_t kApplyIntensity = 1;
  static constexpr uint32_t kApplyColor = 2;
  static constexpr uint32_t kApplyRange = 4;
  static constexpr uint32_t kApplySpotAngles = 8;

  virtual LightResource* GetResource() const = 0;
  virtual void ApplyResourceParams(uint32_t which) = 0;
  virtual uintptr_t GetUserWord() const = 0;
  virtual void SetUserWord(uintptr_t word) = 0;
  virtual void SetIntensity(float intensity) = 0;
  virtual void SetColor(const Vector4& color) = 0;
  virtual void SetMatrix(const Matrix& matrix) = 0;
  virtual void SetPreviousMatrix(const Matrix& matrix) = 0;
  virtual void SetRange(float range) = 0;
  /// Off gives factor 0 and offset 1.
  virtual void SetFade(bool on, float start, float end) = 0;
  virtual void SetSpotAngles(float inner, float outer) = 0;
  virtual void Unused0() {}
  /// Off gives 1.0, 2.2 and 0.
  virtual void SetShadowBias(bool on, float depthBias, float slopeBias, float third) = 0;
  virtual void SetShadowsEnabled(bool enabled) = 0;
  /// Ignored when on for directional lights.
  virtual void SetFadeOut(bool on, float first, float second, float third) = 0;
  virtual void SetLocalShadowCasting(bool on) = 0;
  /// Widens the light's receiver bounds by a box clipped to the current view.
  virtual void AddReceiverBounds(const Vector4& boxMin, const Vector4& boxMax) = 0;
  /// Shadows active and a draw record rendered this frame.
  virtual bool HasShadowMapThisFrame() const = 0;
  virtual bool AreShadowsActive() const = 0;
  virtual bool CastsLocalShadows() const = 0;
  virtual uintptr_t GetDrawRecordWord() const = 0;
  /// The light-space extent of each cascade's slice of the scene's view: `bounds` takes two
  /// axes across the light, then one (min, max, min, max) rectangle per cascade 0..3.
  virtual void ComputeCascadeBounds(const IRenderScene* scene, Vector4* bounds) = 0;
  /// At most 63 characters kept.
  virtual void SetName(const char* name) = 0;
  virtual void Unused1() {}
  /// Takes the type and parameters from the resource again.
  virtual void ReloadFromResource() = 0;
  /// The bytes of the back end's light object.
  virtual uint32_t GetObjectSize() const = 0;
  /// The parameters the light is drawn with this frame; null for a light that keeps none.
  virtual const LightParams* GetLightParams() const { return nullptr; }
  /// The projection of the light's shadow map for the inverse of (light world times view)
  /// and the light's range: world-view positions to shadow-map coordinates.
  virtual Matrix GetShadowProjection(const Matrix& inverseLightView, float range) const {
    (void)range;
    return inverseLightView;
  }

 protected:
  ~IRenderLight() override = default;
};

}  // namespace zyn
