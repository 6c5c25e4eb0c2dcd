#pragma once
// Turns the scene's visible lights into draws of the deferred lighting passes. For every
// light the scene hands over it decides from the light's type and draw mode whether and how
// it is drawn: as a stencil-marked volume (point, spot, capsule, half-capsule and box) or a
// full-screen quad (the directional types), into which pass, with which shader variant and
// which 24 constant vectors. It also evaluates a light on the CPU at a point.
//
//   renderer.shaderSet = &set;            // the owner's, before CreateResources
//   renderer.CreateResources();
//   bool keep = renderer.AddLight(light);  // true: the scene keeps it as an ordinary light
//
// The co-lighting effect derives from it and overrides the per-mode draws to queue or
// reroute lights; the base draws go straight to the pass masks. Main thread only.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "game/render/lights/LightDrawServices.h"
#include "game/render/lights/LightShaderChoice.h"
#include "game/render/lights/LightShapes.h"
#include "game/render/lights/LightTypes.h"

namespace zyn {

class IRenderScene;
class ISceneLight;

/// What a full-screen pass binds: five textures, depth bounds, an optional stencil record
/// and all 24 constant vectors (zeroed until the caller sets them).
struct FullScreenPassParams {
  RenderTexture* textures[LightDrawParams::kTextureSlots] = {};
  float depthMin = 0.0f;
  float depthMax = 1.0f;
  const StencilRecord* stencil = nullptr;
  Vector4 constants[kLightConstantCount] = {};
};

/// What the light renderers did over the run, for the main job's log.
struct LightTotals {
  static constexpr uint32_t kRoutes = 8;
  uint64_t offered = 0;        ///< lights offered to AddLight
  uint64_t kept = 0;           ///< answered true: the scene keeps them as ordinary lights
  uint64_t routed[kRoutes] = {};  ///< by draw mode, for lights past the checks (others as Standard)
  uint64_t drawn = 0;          ///< DrawLight calls that drew
  uint64_t shaded = 0;         ///< of them, those the light shader set had a material for
};

class LightRenderer {
 public:
  /// Pass 14 of the render core's pass table.
  static constexpr uint32_t kStandardPassMask = 0x4000;
  /// Stencil records of the volume marking, the full-screen marking and the lighting draws.
  static constexpr StencilRecord kVolumeStencil = {{0xff80500bu, 0xff80300bu, 0x0707u, 0x200u}};
  static constexpr StencilRecord kVolumeStencilMirrored = {{0xff80300bu, 0xff80500bu, 0x0707u, 0x200u}};
  static constexpr StencilRecord kFullScreenStencil = {{0xff80300bu, 0xff80000au, 0x0707u, 0x200u}};
  static constexpr StencilRecord kLightingStencil = {{0x01010115u, 0xff00000eu, 0xff07u, 0x300u}};
  static constexpr StencilRecord kWetLightingStencil = {{0x0f010115u, 0xff00000eu, 0xff07u, 0x300u}};
  /// Render-state words of the box and the two quad draws.
  static constexpr uint32_t kBoxRenderState = 0x640;
  static constexpr uint32_t kMarkQuadRenderState = 0x90020240u;
  static constexpr uint32_t kLightingQuadRenderState = 0x90020640u;
  /// The lighting box's 36 indices over the eight corners.
  static constexpr uint16_t kCornerIndices[36] = {0, 1, 3, 2, 0, 3, 2, 3, 7, 6, 2, 7, 6, 7, 5, 4, 6, 5,
                                                  4, 5, 1, 0, 4, 1, 4, 0, 2, 6, 4, 2, 1, 5, 7, 3, 1, 7};
  /// The sphere around player 0's reference point that a light must reach to list it.
  static constexpr float kPlayerReach = 60.0f;

  LightRenderer() = default;
  virtual ~LightRenderer();
  LightRenderer(const LightRenderer&) = delete;
  LightRenderer& operator=(const LightRenderer&) = delete;

  // The per-mode draws; the co-lighting effect overrides them.
  virtual void DrawStandard(const ISceneLight& light);
  virtual void DrawLowResAlpha(const ISceneLight& light);
  virtual void DrawWet(const ISceneLight& light);
  virtual void DrawProbe(const ISceneLight& light);
  virtual void DrawLowResColor(const ISceneLight& light);
  virtual void DrawSeparate(const ISceneLight& light);
  /// Draws the wet volumes for a wet draw; true when there was one. The base has none.
  virtual bool PrepareWetVolumes(const LightDrawContext& context, uint32_t passMask);
  /// Fills the 24 constants and the shadow texture of a light draw.
  virtual void SetLightConstants(LightDrawParams& params, const LightDrawContext& context);

  /// Marks the resources made (the volume models' instances and the wet pass come with the
  /// device back end); false until called.
  void CreateResources();
  void ReleaseResources();
  bool HasResources() const { return resourcesCreated_; }

  /// Classifies and routes one light; true when the scene keeps treating it as ordinary.
  bool AddLight(const ISceneLight& light);
  /// The run's totals of every renderer.
  static LightTotals& GetTotals();
  /// True for a type outside 0..6, or a Standard light of a forward-lit type.
  static bool IsForwardLight(const ISceneLight& light);
  /// Draws one light into the passes of `passMask`.
  void DrawLight(const LightDrawContext& context, uint32_t passMask);
  /// The shared box volume scaled by the extents, marked into the stencil.
  void DrawVolumeModel(const Vector3& extents, const Matrix& matrix, uint32_t passMask);
  /// A full-screen draw of a material with a pass record (marking or lighting).
  void DrawFullScreenPass(Material* material, const FullScreenPassParams& record, bool marking, uint32_t passMask);
  /// The shader entry and material of a valid context.
  uint32_t SelectShaderEntry(const LightDrawContext& context) const;
  Material* SelectShader(const LightDrawContext& context) const;

  /// The attenuation of the light at the point, its colour there and the unit direction
  /// towards it; 0 (colour and direction untouched) for a light that cannot be evaluated.
  static float EvaluateLightAtPoint(const ISceneLight& light, const Vector3& point, Vector4* colour,
                                    Vector3* direction);
  /// The global intensity scale becomes 1 / x (x <= 0 counts as 1).
  static void SetLightIntensityScale(float x);
  static float GetLightIntensityScale();
  /// Determinant test of a volume's matrix times the view, per back end winding.
  static bool IsMirrored(const Matrix& matrix);

  /// The device's current scene (null without one).
  static const IRenderScene* CurrentScene();
  /// The view matrix of a scene (the identity without one).
  static Matrix ViewMatrixOf(const IRenderScene* scene);

  const LightShaderSet* shaderSet = nullptr;
  uint32_t standardPassMask = kStandardPassMask;
  uint32_t lowResPassMask = 0;
  int32_t wetPassIndex = -1;
  uint32_t wetPassMask = 0;
  uint8_t probeEnabled = 0;

 protected:
  /// The quad's vertices for the current scene's projection.
  static void BuildFullScreenQuad(LightQuadVertex* vertices);
  void DrawFullScreenQuad(LightDrawParams& params, bool marking, uint32_t passMask);

 private:
  bool RouteLight(const ISceneLight& light);
  bool PlayerInside(const LightDrawContext& context, const LightSettings& settings) const;
  const StencilRecord& LightingStencilFor(int32_t mode) const;

  bool resourcesCreated_ = false;
};

}  // namespace zyn
