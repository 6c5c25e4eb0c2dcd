#pragma once
// The state manager: every Direct3D 9 drawing path sets device state through it. It
// remembers what the device was last given and skips calls that would repeat it, packs blend
// and stencil state into small keys, applies the settings' texture filtering, keeps the bound
// render targets and depth buffer, and uploads the camera and object matrices as shader
// constants. It forgets its cache whenever the device is made or reset.
//
//   zyn::PCStateManager* states = manager->GetStateManager();
//   states->SetBlendState(zyn::MakeBlendKey(...), 0x80, 0);
//   states->SetTexture(0, &texture.binding, zyn::kFilterBest, 0.0f);
//   states->CommitTransforms();
//
// Textures, targets and depth buffers are bound through the records their owners keep
// (PCBoundTexture, PCBoundTarget, PCBoundDepthBuffer); the state manager holds pointers to
// them, so an owner unbinds itself (UnbindTexture) before it goes.

#include <array>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {

class IRenderSurface;
class PCPixelShader;
class PCShader;
class PCVertexShader;

/// Samplers the cache keeps: pixel samplers 0-15, then the four vertex samplers.
constexpr uint32_t kStateSamplers = 20;
constexpr uint32_t kPixelSamplers = 16;
constexpr uint32_t kRenderStates9 = 210;
constexpr uint32_t kBoundTargets = 4;
/// Saved render-target sets callers may nest.
constexpr uint32_t kRenderTargetStackDepth = 16;
/// A sampler's filter level before anything was set.
constexpr int32_t kFilterUnknown = 512;
/// The alpha-test comparison code that turns alpha testing off.
constexpr uint32_t kAlphaTestOff = 7;

// Blend key fields.
constexpr uint32_t kBlendOn = 1u << 0;
constexpr uint32_t kBlendOpShift = 1;
constexpr uint32_t kBlendSourceShift = 4;
constexpr uint32_t kBlendDestinationShift = 8;
constexpr uint32_t kBlendSeparateAlpha = 1u << 12;
constexpr uint32_t kBlendAlphaOpShift = 13;
constexpr uint32_t kBlendAlphaSourceShift = 16;
constexpr uint32_t kBlendAlphaDestinationShift = 20;
constexpr uint32_t kAlphaTestShift = 24;

/// The four words of a stencil key: front faces, back faces (bit 0 two-sided), write mask,
/// and a word kept but not compared.
using StencilKey = std::array<uint32_t, 4>;
constexpr StencilKey kInitialStencilKey = {
    DeviceRenderStates::kDefaultStencil.words[0], DeviceRenderStates::kDefaultStencil.words[1],
    DeviceRenderStates::kDefaultStencil.words[2], DeviceRenderStates::kDefaultStencil.words[3]};

/// What a texture binds with: its Direct3D texture (none: the sampler is unbound), the best
/// filter level it allows, its sRGB flag and its mip LOD bias.
struct PCBoundTexture {
  platform::d3d::Texture9* texture = nullptr;
  int32_t filterLevel = 0;
  bool srgb = false;
  float lodBias = 0.0f;
};

/// What a render target binds with: its surface, size and format, its sRGB flag, the
/// texture it renders into (none for a plain surface) and the render core's target it is
/// (none for the device's own surfaces), which the screen effects read back as bound.
struct PCBoundTarget {
  platform::d3d::Surface9* surface = nullptr;
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t format = 0;
  bool srgb = false;
  const PCBoundTexture* texture = nullptr;
  IRenderSurface* owner = nullptr;
};

struct PCBoundDepthBuffer {
  platform::d3d::Surface9* surface = nullptr;
  IRenderSurface* owner = nullptr;
};

class PCStateManager final : public PCInternalResource {
 public:
  explicit PCStateManager(PCDeviceManager* manager);
  ~PCStateManager() override;

  /// Takes the device and sets the device's defaults; every cached value becomes unknown.
  bool OnCreateDevice() override;
  /// Releases the state blocks and forgets the device.
  void OnReleaseDevice() override;
  /// Forgets what the device holds (shaders, render and sampler states, textures, blend,
  /// cull and stencil keys) without calling it, so the next request of each reaches the
  /// device; for code that set device state behind the state manager.
  void ForgetCachedState();

  /// Calls the device only when the cached value differs.
  void SetRenderState(uint32_t state, uint32_t value);
  /// SetRenderState.
  void SetCachedRenderState(uint32_t state, uint32_t value) { SetRenderState(state, value); }
  /// Clip planes are on when the render context has both its flags set.
  void UpdateClipPlaneState(bool clipPlanesSet, bool clipPlanesWanted);
  /// User clip plane 0 in clip space, given to the device; null: the scene has none.
  void SetClipPlane(const float* clipSpacePlane);
  bool IsClipPlanePresent() const { return clipPlanePresent_; }
  /// Whether drawing may clip by the plane now (off for the shadow maps and the near layer).
  void SetClippingAllowed(bool allowed) { clippingAllowed_ = allowed; }
  bool IsClippingAllowed() const { return clippingAllowed_; }
  /// D3DRS_CLIPPLANEENABLE = plane present and clipping allowed (cached); never while the
  /// near layer draws, whose meshes sit in front of any plane a view clips by.
  void ApplyClipPlaneEnable() { UpdateClipPlaneState(clipPlanePresent_, clippingAllowed_ && !InNearLayer()); }

  void SetBlendState(uint32_t key, uint32_t alphaReference, uint32_t blendFactor);
  void SetStencilState(const StencilKey& key);
  /// Only while a depth buffer is bound: ZFUNC and ZWRITEENABLE.
  void SetDepthState(uint32_t comparison, uint32_t write);
  /// Mode 0 none, 1 counter-clockwise, 2 clockwise; mirrored swaps the two.
  void SetCullMode(uint32_t mode, bool mirrored);
  /// On unless exactly (0, 1); only with the vendor's depth-bounds test.
  void SetDepthBounds(float minimum, float maximum);

  void SetColourWriteMask(uint32_t mask);
  /// Every later colour-write mask is ANDed with `mask` (15: all); the current one at once.
  void SetAllowedColourWriteMask(uint32_t mask);
  /// Binds `count` targets (the others are unbound); true when every call succeeded.
  bool SetRenderTargets(const PCBoundTarget* t0, const PCBoundTarget* t1, const PCBoundTarget* t2,
                        const PCBoundTarget* t3, uint32_t count);
  /// Saves the bound set, then binds the new one; true when the set was saved, so that it
  /// wants its pop even where the device refused a binding. A push past the stack's depth is
  /// refused (false, logged) and binds nothing.
  bool PushRenderTargets(const PCBoundTarget* t0, const PCBoundTarget* t1, const PCBoundTarget* t2,
                         const PCBoundTarget* t3, uint32_t count);
  /// Binds the last saved set again; false with nothing saved.
  bool PopRenderTargets();
  bool SetDepthBuffer(const PCBoundDepthBuffer* buffer);
  const PCBoundDepthBuffer* GetDepthBuffer() const { return depthBuffer_; }
  /// The render states whose bound colour and depth targets follow every binding here (the
  /// owners of target 0 and of the depth buffer); null stops it.
  void SetBoundTargetsRecord(DeviceRenderStates* record);
  /// What sampler `sampler` holds now (null out of range).
  const PCBoundTexture* GetTexture(uint32_t sampler) const {
    return sampler < kStateSamplers ? samplers_[sampler].texture : nullptr;
  }

  /// Sampler numbers 16-19 are the vertex samplers.
  void SetTexture(uint32_t sampler, const PCBoundTexture* texture, int32_t filterCap, float lodBiasOffset);
  void SetFilter(uint32_t sampler, int32_t level);
  /// Bit 0 wraps U, bit 1 V, bit 2 W; clear bits clamp.
  void SetAddressMode(uint32_t sampler, uint32_t bits);
  /// Every sampler holding the texture is unbound.
  void UnbindTexture(const PCBoundTexture* texture);

  /// Shaders make their Direct3D shader at the first bind; a refusal is a device error.
  void SetPixelShader(PCPixelShader* shader);
  void SetVertexShader(PCVertexShader* shader);
  /// A shader that goes is unbound first if it is the bound one, so a new shader made at its
  /// address is not taken for it.
  void UnbindShader(const PCShader* shader);

  /// Writes only the run of registers from the lowest to the highest changed bit.
  void SetPixelShaderBoolConstants(uint32_t bits);
  void SetPixelShaderConstants(uint32_t first, const float* data, uint32_t count);
  void SetPixelShaderConstant(uint32_t reg, float x, float y, float z, float w);
  void SetPixelShaderConstant3(uint32_t reg, const Vector3& value);
  void SetVertexShaderConstants(uint32_t first, const float* data, uint32_t count);

  // Matrices.
  void SetProjection(const Matrix& projection);
  /// Replaces the projection until cleared (null).
  void SetProjectionOverride(const Matrix* projection);
  void SetCamera(const Matrix& world, const Vector3& position);
  void SetObject(const Matrix& world, const Vector3& position);
  /// Uploads what changed: the view and view-projection (vertex constants 8-15, pixel 8-11),
  /// the object's world-view-projection and world (vertex 0-7) and the camera position
  /// (vertex 24); positions reach the shaders relative to the camera.
  void CommitTransforms();
  const Matrix& GetViewProjection() const { return viewProjection_; }

  // Viewport. The rectangle is kept in fractions of the bound target and the depth range as
  // the scene gives it; with the near-depth partition on, the nearest 2% of the range (its
  // far end, so near-layer drawables win every depth test) goes to drawables flagged near and
  // the rest to all others.
  void SetViewportRect(float x, float y, float width, float height);
  void SetDepthRange(float minimum, float maximum);
  /// The depth range as last set (before any partition).
  void GetDepthRange(float* minimum, float* maximum) const {
    *minimum = depthRange_[0];
    *maximum = depthRange_[1];
  }
  void SetDepthPartition(bool on) { depthPartition_ = on; }
  bool IsDepthPartitioned() const { return depthPartition_; }
  /// Whether the drawables now drawing are near-layer ones (used while partitioned).
  void SetNearLayer(bool nearLayer) { nearLayer_ = nearLayer; }
  /// Near-layer drawables are drawing in the partition's near slice.
  bool InNearLayer() const { return depthPartition_ && nearLayer_; }
  /// A drawable's near-layer flag while the partition runs: when it differs from the current
  /// one the layer switches, the clip-plane enable follows and the viewport's depth part is
  /// applied again. False, changing nothing, unpartitioned or unchanged.
  bool SwitchNearLayer(bool nearLayer);
  /// The depth range drawables get now: [n, f] unpartitioned, else their share of it.
  void GetAppliedDepthRange(float* minimum, float* maximum) const;
  /// Sets the device viewport: with `depthOnly` the pixel rectangle last applied is kept and
  /// only the depth range changes, else the rectangle is placed on the bound target (pixel
  /// constant 3 its half-pixel terms); pixel constant 23 = (max - min, min, 0, 0).
  void ApplyViewport(bool depthOnly);
  /// The device viewport ApplyViewport set last.
  const platform::d3d::Viewport9& GetAppliedViewport() const { return appliedViewport_; }

  /// Unbinds the pixel shader and applies fixed-function block 0 (modulate twice) or 1
  /// (modulate), recording it on first use.
  void SelectFixedFunctionBlock(uint32_t index);

  // Locks: a pass freezes blend, stencil or depth state for the drawables below it.
  bool lockBlend = false;
  bool lockStencil = false;
  bool lockDepth = false;
  /// While set, the materials leave the depth bias as a pass set it.
  bool lockDepthBias = false;
  /// With it set, blend keys take this alpha source factor.
  bool blendOverride = false;
  uint32_t blendOverrideAlphaSource = 0;
  /// While set, a blend word that does not blend adds its colour (the offscreen alpha target
  /// accumulates); applied before the alpha-source override.
  bool blendOverrideAdditive = false;

  // For the manager and tests.
  uint32_t GetRenderTargetCount() const { return targetCount_; }
  const PCBoundTarget* GetRenderTarget(uint32_t slot) const { return slot < kBoundTargets ? targets_[slot] : nullptr; }
  uint32_t GetRenderTargetStackDepth() const { return stackDepth_; }
  int32_t GetSamplerFilter(uint32_t sampler) const { return samplers_[sampler].filter; }

 private:
  struct Sampler {
    const PCBoundTexture* texture;
    int32_t filter;
    uint32_t addressBits;
    float lodBias;
  };
  struct TargetSet {
    std::array<const PCBoundTarget*, kBoundTargets> targets;
    uint32_t count;
  };
  static constexpr uint32_t kNoBlock = 2;
  static constexpr uint32_t kUnknownBlendKey = 0xFFFFFFFFu;
  static constexpr int32_t kUnknownCull = -1;

  static uint32_t DeviceSampler(uint32_t sampler);
  void ApplyColourWrite(uint32_t slot, bool bound);
  void RecordBoundTargets();

  platform::d3d::Device9* device_ = nullptr;
  PCPixelShader* pixelShader_ = nullptr;
  PCVertexShader* vertexShader_ = nullptr;
  Sampler samplers_[kStateSamplers] = {};
  uint32_t renderStates_[kRenderStates9] = {};
  uint32_t boolConstants_ = 0;
  StencilKey stencilKey_ = kInitialStencilKey;
  std::array<const PCBoundTarget*, kBoundTargets> targets_ = {};
  uint32_t targetCount_ = 0;
  const PCBoundDepthBuffer* depthBuffer_ = nullptr;
  DeviceRenderStates* boundTargetsRecord_ = nullptr;
  TargetSet stack_[kRenderTargetStackDepth] = {};
  uint32_t stackDepth_ = 0;
  platform::d3d::StateBlock9* blocks_[2] = {};
  uint32_t appliedBlock_ = kNoBlock;
  uint32_t blendKey_ = kUnknownBlendKey;
  int32_t cullKey_ = kUnknownCull;
  Matrix projection_{};
  Matrix cameraWorld_{};
  Matrix viewProjection_{};
  Matrix projectionOverride_{};
  bool hasProjectionOverride_ = false;
  Vector3 cameraPosition_{};
  Matrix objectWorld_{};
  Vector3 objectPosition_{};
  bool cameraDirty_ = true;
  bool objectDirty_ = true;
  uint16_t firstTargetWidth_ = 0;
  uint16_t firstTargetHeight_ = 0;
  uint32_t firstTargetFormat_ = 0;
  bool depthBoundsOn_ = false;
  float viewportRect_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float depthRange_[2] = {0.0f, 1.0f};
  bool depthPartition_ = false;
  bool nearLayer_ = false;
  bool clipPlanePresent_ = false;
  bool clippingAllowed_ = true;
  platform::d3d::Viewport9 appliedViewport_{};
  uint32_t colourWriteMask_ = 15;
  uint32_t allowedColourWriteMask_ = 15;
};

}  // namespace zyn
