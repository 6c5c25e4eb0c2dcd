#pragma once
// What the deferred light renderer needs of the render device and of the player, behind two
// interfaces. The device face takes the draws the renderer has fully prepared (a volume model
// marked into the stencil, the lighting box over its eight corners, a full-screen quad of
// four vertices); the render device's (RenderLightDrawDevice.h) is in force. The player face
// gives player 0's light-reference point and lists a light on the player's drawables; the
// least player is absent, so no light is ever listed.
//
//   zyn::ScopedService<zyn::LightDrawDevice> use(zyn::LightDrawDeviceSlot(), recorder);   // tests

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "game/render/lights/LightShapes.h"

namespace zyn {

class IRenderLight;
class ISceneLight;
class Material;
class RenderTexture;

/// The render core's default stencil record, used where a draw names none.
inline constexpr StencilRecord kLightDefaultStencil = {{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu, 0u}};

/// The transient draw parameter block of one light draw.
struct LightDrawParams {
  static constexpr uint32_t kTextureSlots = 5;
  /// All 24 in use; zeroed so no stale memory reaches the device.
  Vector4 constants[kLightConstantCount] = {};
  RenderTexture* textures[kTextureSlots] = {};
  Material* material = nullptr;
  StencilRecord stencil = kLightDefaultStencil;
  float depthMin = 0.0f;
  float depthMax = 1.0f;
  uint32_t passMask = 0;
  /// The render core's render-state word of the draw.
  uint32_t renderState = 0;
  /// The shadow depth bias given to the render light for the draw.
  float shadowBias = 0.0f;
};

/// One vertex of a full-screen light quad (32 bytes: position, texture coordinates, view ray).
struct LightQuadVertex {
  float position[3];
  float texcoord[2];
  float ray[3];
};
static_assert(sizeof(LightQuadVertex) == 32);

class LightDrawDevice {
 public:
  virtual ~LightDrawDevice() = default;
  /// The light becomes the only light of the following draws.
  virtual void SetOnlyLight(IRenderLight* light) = 0;
  /// Draws volume model `model` (0 point, 1 spot, 2 box) with the matrix into the stencil.
  virtual void DrawVolumeModel(int32_t model, const Matrix& matrix, const StencilRecord& stencil, uint32_t passMask,
                               const Vector4& constant0, float weight) = 0;
  /// Draws the 12 triangles of the lighting box over light-local corners placed by `world`.
  virtual void DrawLightingBox(const LightDrawParams& params, const Matrix& world, const Vector4* corners) = 0;
  /// Draws a two-triangle strip of four vertices with the identity matrix.
  virtual void DrawQuad(const LightDrawParams& params, const LightQuadVertex* vertices) = 0;
};
ServiceSlot<LightDrawDevice>& LightDrawDeviceSlot();

class LightPlayer {
 public:
  virtual ~LightPlayer() = default;
  /// Player 0's light-reference bone position; false when there is no player 0.
  virtual bool GetReferencePoint(Vector3* out) = 0;
  /// Adds the light to this frame's light lists of the player's drawable and of the
  /// second instance the player record holds.
  virtual void AddLightToPlayer(const ISceneLight& light) = 0;
  /// The position of the current view's player instance; false without one.
  virtual bool GetCurrentPlayerPosition(Vector3* out) = 0;
};
ServiceSlot<LightPlayer>& LightPlayerSlot();

}  // namespace zyn
