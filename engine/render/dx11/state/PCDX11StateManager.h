#pragma once
// The state cache between everything that draws and the immediate context: it remembers what
// is bound and skips calls that would set it again, keeps the fixed-function state as plain
// descriptions turned into shared state objects only when a draw needs them, and owns the eight
// uber constant buffers. One per device manager; used only by the drawing thread.
//
//   zyn::PCDX11StateManager* states = ...;
//   states->SetVertexShader(vertexShader);
//   states->SetVertexBuffer(0, buffer, stride);
//   states->SetBlendMode(word, alphaReference, colour);
//   states->GetStage(zyn::kStagePixel).SetTexture(0, texture, 18, false, false);
//   states->ApplyState();
//   context->DrawIndexed(count, first, base);

#include <cfloat>
#include <cstdint>
#include <memory>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/constants/PCDX11UberConstantBuffer.h"
#include "engine/render/dx11/state/BlendWord.h"
#include "engine/render/dx11/state/PCDX11StateDescriptions.h"
#include "engine/render/dx11/state/StageBindings.h"
#include "engine/render/dx11/state/StateObjectCache.h"

namespace platform::d3d {
class Device;
class DeviceContext;
class InputLayout;
class Shader;
}  // namespace platform::d3d

namespace zyn {

class DeviceRenderStates;
class IRenderSurface;
struct StencilRecord;

/// The four stages with cached resource bindings.
enum PCDX11Stage : uint8_t { kStagePixel, kStageVertex, kStageHull, kStageDomain, kStageCount };

constexpr uint32_t kInputSlotCount = 16;
/// Vertex slot 9 holds a scene's per-view constants.
constexpr uint32_t kVertexConstantSlots = 10;
constexpr uint32_t kPixelConstantSlots = 8;
constexpr uint32_t kTessellationConstantSlots = 4;
constexpr int32_t kTargetStackDepth = 16;
/// Topologies (Direct3D 11 numbering).
constexpr uint32_t kTopologyLineList = 2;
constexpr uint32_t kTopologyTriangleList = 4;
constexpr uint32_t kTopologyTriangleStrip = 5;
constexpr uint32_t kTopologyThreePointPatchList = 35;
constexpr uint32_t kIndexFormatR16 = 57;
/// The uber buffers the state manager writes itself: the per-draw values and the frame's.
constexpr int32_t kUberDrawValues = 1;
constexpr int32_t kUberFrame = 2;
constexpr int32_t kAlphaReferenceRegister = 2;
constexpr int32_t kClipPlaneRegister = 21;
constexpr int32_t kFadeVectorCount = 12;
constexpr int32_t kFirstFadeRegister = 3;
constexpr int32_t kViewportDepthRegister = 22;
constexpr int32_t kViewportOffsetRegister = 44;
constexpr int32_t kViewportSizeRegister = 45;
constexpr float kDefaultStereoSeparation = 5.0f;
constexpr float kDefaultStereoConvergence = 20.0f;
/// No topology bound yet (or forgotten since a tessellation change).
constexpr uint32_t kTopologyUnknown = 0;
constexpr int32_t kFogColourRegister = 0;
/// Domain shaders read four more resource slots than the others.
constexpr uint32_t kDomainExtraSlots = 4;
/// The largest filter code a stage setting names; larger settings leave each texture its own.
constexpr uint32_t kLargestFilterCode = 18;
/// The share of the depth range kept for the far layer.
constexpr float kFarDepthSlice = 0.02f;
/// The transform constants: per instance unit in uber buffer 0 (world-view-projection, world,
/// view-projection), per frame in uber buffer 2.
constexpr int32_t kUberInstance = 0;
constexpr int32_t kInstanceTransformRegisters = 12;
constexpr int32_t kWorldViewProjectionRegister = 0;
constexpr int32_t kWorldRegister = 4;
constexpr int32_t kViewProjectionRegister = 8;
constexpr int32_t kFrameViewProjectionRegister = 0;
constexpr int32_t kFrameViewRegister = 57;
constexpr int32_t kFrameCameraRegister = 61;
constexpr int32_t kFrameEyeRegister = 74;
constexpr Matrix kIdentityTransform = {{{1.0f, 0.0f, 0.0f, 0.0f},
                                        {0.0f, 1.0f, 0.0f, 0.0f},
                                        {0.0f, 0.0f, 1.0f, 0.0f},
                                        {0.0f, 0.0f, 0.0f, 1.0f}}};
/// The per-draw stereo depth that means none.
constexpr float kNoStereoDepth = FLT_MAX;

/// A colour target and a depth view bound together (either may be null), with the device's
/// surfaces they are views of where the binder has them (PCDX11TargetsOf).
struct PCDX11TargetPair {
  platform::d3d::View* colour = nullptr;
  platform::d3d::View* depth = nullptr;
  bool depthReadOnly = false;
  IRenderSurface* colourSurface = nullptr;
  IRenderSurface* depthSurface = nullptr;
};

class PCDX11StateManager final : public PCDX11InternalResource {
 public:
  explicit PCDX11StateManager(PCDX11DeviceManager* manager);
  ~PCDX11StateManager() override;

  /// Takes the device, resets the descriptions to their defaults and every binding.
  bool OnCreateDevice() override;
  /// Releases every cached state object and forgets the device.
  void OnDestroyDevice() override;

  // Shaders and input.
  void SetVertexShader(platform::d3d::Shader* shader);
  void SetPixelShader(platform::d3d::Shader* shader);
  void SetHullShader(platform::d3d::Shader* shader);
  void SetDomainShader(platform::d3d::Shader* shader);
  platform::d3d::Shader* GetVertexShader() const { return vertexShader_; }
  platform::d3d::Shader* GetPixelShader() const { return pixelShader_; }
  platform::d3d::Shader* GetHullShader() const { return hullShader_; }
  platform::d3d::Shader* GetDomainShader() const { return domainShader_; }
  void SetInputLayout(platform::d3d::InputLayout* layout);
  platform::d3d::InputLayout* GetInputLayout() const { return inputLayout_; }
  /// Rebinds when the buffer or its stride changed (offset 0).
  void SetVertexBuffer(uint32_t slot, platform::d3d::Resource* buffer, uint32_t stride);
  /// 16-bit indices at offset 0.
  void SetIndexBuffer(platform::d3d::Resource* buffer);
  /// With a hull shader bound triangle lists become three-point patch lists; any other topology
  /// drops the hull and domain shaders first.
  void SetPrimitiveTopology(uint32_t topology);
  uint32_t GetPrimitiveTopology() const { return topology_; }

  // Constant buffers.
  void SetVertexConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer);
  void SetPixelConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer);
  void SetHullConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer);
  void SetDomainConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer);
  platform::d3d::Resource* GetPixelConstantBuffer(uint32_t slot) const {
    return slot < kPixelConstantSlots ? pixelConstants_[slot] : nullptr;
  }
  /// What the pixel stage reads at a slot: the buffer bound here, else the uber buffer that
  /// binds itself there when first uploaded (call FlushUberConstantBuffers first, so it has).
  platform::d3d::Resource* GetPixelConstantsInForce(uint32_t slot) const;

  // Compute, never cached.
  void SetComputeShader(platform::d3d::Shader* shader);
  void SetComputeResource(uint32_t slot, platform::d3d::View* view);
  void SetComputeUnorderedAccess(uint32_t slot, platform::d3d::View* view);
  void SetComputeConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer);
  /// Forgets the constant buffers remembered for every stage, so the next ones bind again.
  void ClearConstantBindings();
  void Dispatch(uint32_t x, uint32_t y, uint32_t z);

  // Fixed-function state.
  void SetDepthState(int32_t comparison, bool write);
  /// Keeps only the channels the allowed mask lets through.
  void SetColorWriteMask(uint32_t mask);
  uint32_t GetColorWriteMask() const { return writeMask_; }
  /// The channels later colour masks may write (the current mask is cut to them too).
  void SetAllowedColorWriteMask(uint32_t mask);
  uint32_t GetAllowedColorWriteMask() const { return allowedWriteMask_; }
  /// Cull mode from the cull table (0 none, 1 back, 2 front) and the front-face flag.
  void SetCullMode(uint32_t index, bool flag);
  void SetDepthBias(int32_t bias);
  /// The slope-scaled part of the bias; ignored while the bias is locked, as the other.
  void SetSlopeScaledDepthBias(float bias);
  void SetStencilReference(uint8_t reference);
  /// The render core's stencil record: enable, function, operations, reference and read mask
  /// of the front (word 0) and back (word 1) faces, the write mask in word 2's low byte.
  void SetStencilRecord(const StencilRecord& record);
  void SetBlendMode(uint32_t word, uint32_t alphaReference, uint32_t argbColour);
  void SetAlphaReference(uint32_t reference);
  /// Replaces the alpha source factor of every later blend word (and gives it separate alpha).
  void SetAlphaOverride(bool on, uint32_t factor);
  /// While on, a blend word that does not blend adds its colour (the offscreen alpha target
  /// accumulates); applied before the alpha override.
  void SetAdditiveOverride(bool on);
  void SetClipPlane(bool enabled, const float* plane);
  /// Switches the clip plane last given on or off.
  void SetClipPlaneEnabled(bool enabled);
  bool IsClipPlaneEnabled() const { return clipEnabled_; }
  /// The driver's depth-bounds test, where the device manager reports it: on unless the bounds
  /// are the whole range [0, 1].
  void SetDepthBounds(float minimum, float maximum);
  bool IsDepthBoundsOn() const { return depthBoundsOn_; }
  /// Lock the depth state, the rasterizer's depth bias or the blend against later changes.
  void LockDepthState(bool locked) { depthLocked_ = locked; }
  void LockDepthBias(bool locked) { biasLocked_ = locked; }
  void LockBlendState(bool locked) { blendLocked_ = locked; }
  bool IsDepthStateLocked() const { return depthLocked_; }
  bool IsBlendStateLocked() const { return blendLocked_; }
  bool IsDepthBiasLocked() const { return biasLocked_; }
  /// The stencil bits later stencil writes may change.
  void SetStencilWriteMask(uint8_t mask);
  const PCDX11RasterizerDesc& GetRasterizerDesc() const { return rasterizer_; }
  const PCDX11DepthStencilDesc& GetDepthStencilDesc() const { return depthStencil_; }
  uint32_t GetBlendWord() const { return blendWord_; }
  uint32_t GetAlphaReference() const { return alphaReference_; }
  const float* GetBlendFactor() const { return blendFactor_; }
  uint32_t GetBlendColour() const { return blendColour_; }
  /// Stencil writes of every pixel drawn (function always, pass replacing with the
  /// reference), or stencil off.
  void SetStencilWrite(bool on);

  // Targets and the viewport.
  /// Binds the pair when it changed (or `force`); a bound colour texture leaves every stage's
  /// resource slots first.
  bool SetRenderTargets(const PCDX11TargetPair& targets, bool force);
  bool PushAndSetRenderTargets(const PCDX11TargetPair& targets, bool force = false);
  /// Binds the pair saved last; with an empty stack, no targets.
  void PopRenderTargets(bool force = false);
  const PCDX11TargetPair& GetRenderTargets() const { return targets_; }
  /// The render states whose bound targets follow the surfaces bound here (none: null).
  void SetBoundTargetsRecord(DeviceRenderStates* record);
  int32_t GetTargetStackDepth() const { return stackDepth_; }
  /// Binds no colour target when the resource is the bound one (the depth stays).
  void UnbindTargetTexture(platform::d3d::Resource* resource);
  /// Draws `source` (at pixel slot 0, read by the bound shaders) into the depth view `copy`
  /// with the full-screen quad `quad` as a strip, no colour target bound; the bound targets,
  /// the depth state and slot 0 are as before afterwards.
  void CopyDepth(PCDX11BaseTexture* source, platform::d3d::View* copy, platform::d3d::Resource* quad,
                 uint32_t stride, uint32_t vertexCount);
  /// The viewport as a share of the target (0..1) and its depth range.
  void SetViewport(float x, float y, float width, float height);
  /// x, y, width and height as SetViewport took them.
  void GetViewport(float out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = viewport_[i];
  }
  void SetDepthRange(float nearDepth, float farDepth);
  /// Selects the far layer of the depth range or the rest of it.
  void SetFarDepthSlice(bool on);
  bool IsFarDepthSlice() const { return farSlice_; }
  float GetNearDepth() const { return nearDepth_; }
  float GetFarDepth() const { return farDepth_; }
  void ApplyViewport();
  /// Near, and far less the far layer.
  void GetDepthRange(float* nearDepth, float* farDepth) const;

  // The frame.
  /// Resets every binding, gives the stages the settings' filter and renews the stereo settings.
  void BeginFrame();
  /// Unbinds every shader resource of the four stages and forgets them.
  void EndFrame();
  void SetDepthClip(bool on);
  /// Register 0 of the per-draw values, written only when it changes.
  void SetFogColor(const float colour[4]);
  /// Set while the two nearest cascades of a directional light draw their casters.
  void SetNearCascade(bool near) { nearCascade_ = near; }
  bool IsNearCascade() const { return nearCascade_; }

  // Stereo.
  bool IsStereo() const { return stereo_; }
  void SetFirstEye(bool first) { firstEye_ = first; }
  void SetStereoOverride(float separation, float convergence);
  void ClearStereoOverride();
  bool HasStereoOverride() const { return stereoOverride_; }
  /// Shifts the projection for the current eye by the separation and convergence in force
  /// (the override's while one is set); none with separation 0.
  void ApplyStereo(Matrix* projection) const;
  bool IsProjectionChanged() const { return projectionChanged_; }
  /// The next transform upload writes the projection again (an eye change, say).
  void MarkProjectionChanged() { projectionChanged_ = true; }
  /// The projection a screen-space draw at a stereo depth is shifted by (a scene's, when it
  /// is the first of a sub-frame without targets of its own).
  void SetStereoReferenceProjection(const Matrix& projection) { stereoReference_ = projection; }
  /// The depth a screen-space draw is shifted as (kNoStereoDepth: not shifted).
  void SetStereoDepth(float depth);
  float GetStereoDepth() const { return stereoDepth_; }

  // Transforms.
  /// Marks the world matrix changed when it differs from the one in force.
  void SetWorldMatrix(const Matrix& world);
  const Matrix& GetWorldMatrix() const { return world_; }
  /// The view and its inverse (the camera, whose translation is the eye); marks the view changed.
  void SetViewMatrices(const Matrix& view, const Matrix& camera);
  /// The scene's projection; marks the projection changed.
  void SetProjection(const Matrix& projection);
  const Matrix& GetProjection() const { return projection_; }
  /// A projection drawn with in place of the scene's (null: the scene's); a change marks the
  /// projection changed.
  void SetProjectionReplacement(const Matrix* projection);
  const Matrix* GetProjectionReplacement() const { return projectionReplacement_; }
  /// The view-projection built at the last rebuild.
  const Matrix& GetViewProjection() const { return viewProjection_; }
  /// The square root of the smallest squared length of the world matrix's three axes.
  float GetMinimumAxisScale() const;
  /// Writes the changed transforms: the world, world-view-projection and view-projection of
  /// instance unit `instanceIndex`, the view matrices and the eye of the frame. An instance
  /// above 0 writes its unit whatever changed and leaves the changes marked for unit 0.
  void UpdateTransformConstants(uint32_t instanceIndex);

  // Drawing.
  /// Turns the dirty descriptions into state objects and sets them, flushes the stages' slots and
  /// uploads the dirty uber buffers; right before every draw.
  void ApplyState();
  void ResetState();
  /// For a draw that bound blend, depth-stencil or rasterizer objects, a viewport, an input
  /// layout or a topology on the context itself: the next ones set are bound again whatever the cache held.
  void ForgetDirectBindings();

  // Uber constant buffers.
  PCDX11UberConstantBuffer* GetUberConstantBuffer(int32_t index) const;
  /// Writes a register of an uber buffer and marks it dirty.
  void SetUberRegister(int32_t buffer, int32_t index, const float values[4]);
  /// The units of the per-instance buffers.
  void SetInstanceCount(int32_t count);
  void FlushUberConstantBuffers();
  void SetTessellation(bool on) { tessellation_ = on; }

  StageBindings& GetStage(PCDX11Stage stage) { return *stages_[stage]; }
  platform::d3d::Device* GetD3DDevice() const { return device_; }
  int32_t GetShadowMode() const;
  size_t GetCachedStateCount() const;

 private:
  void ResetDescriptions();
  void ApplyDepthStencilState();
  void ApplyRasterizerState();
  void ApplyBlendState();
  void BindTargets();
  /// The bound surfaces into the record, where there is one.
  void RecordBoundSurfaces();
  void SetFrameVector(int32_t index, float x, float y, float z, float w);
  void SetUberMatrix(int32_t buffer, int32_t firstRegister, const Matrix& matrix);
  /// The projection the view-projection is built from, shifted for the eye while stereo is on.
  void StereoProjection(Matrix* out) const;

  platform::d3d::Device* device_ = nullptr;
  platform::d3d::DeviceContext* context_ = nullptr;
  SamplerStateCache samplers_;
  std::unique_ptr<StageBindings> stages_[kStageCount];
  StateObjectCache rasterizerStates_{platform::d3d::StateKind::Rasterizer};
  StateObjectCache depthStencilStates_{platform::d3d::StateKind::DepthStencil};
  StateObjectCache blendStates_{platform::d3d::StateKind::Blend};
  std::unique_ptr<PCDX11UberConstantBuffer> uberBuffers_[kUberConstantBufferCount];
  bool uberDirty_[kUberConstantBufferCount] = {};
  bool anyUberDirty_ = false;
  bool tessellation_ = false;

  PCDX11RasterizerDesc rasterizer_;
  PCDX11DepthStencilDesc depthStencil_;
  uint8_t stencilReference_ = 0;
  bool rasterizerDirty_ = true;
  bool depthStencilDirty_ = true;
  bool blendDirty_ = true;
  bool depthLocked_ = false;
  bool biasLocked_ = false;
  bool blendLocked_ = false;
  uint32_t cullKey_ = 0xFFFFFFFFu;

  uint32_t blendWord_ = 0;
  uint32_t writeMask_ = kColourWriteAll;
  uint32_t allowedWriteMask_ = kColourWriteAll;
  float blendFactor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t blendColour_ = 0xFFFFFFFFu;
  uint32_t alphaReference_ = 255;
  bool alphaOverride_ = false;
  uint32_t alphaOverrideFactor_ = 0;
  bool additiveOverride_ = false;
  float fadeVectors_[kFadeVectorCount][4];

  platform::d3d::InputLayout* inputLayout_ = nullptr;
  platform::d3d::Resource* vertexBuffers_[kInputSlotCount] = {};
  uint32_t vertexStrides_[kInputSlotCount] = {};
  platform::d3d::Resource* indexBuffer_ = nullptr;
  platform::d3d::Resource* vertexConstants_[kVertexConstantSlots] = {};
  platform::d3d::Resource* pixelConstants_[kPixelConstantSlots] = {};
  platform::d3d::Resource* hullConstants_[kTessellationConstantSlots] = {};
  platform::d3d::Resource* domainConstants_[kTessellationConstantSlots] = {};
  platform::d3d::Shader* vertexShader_ = nullptr;
  platform::d3d::Shader* pixelShader_ = nullptr;
  platform::d3d::Shader* hullShader_ = nullptr;
  platform::d3d::Shader* domainShader_ = nullptr;
  uint32_t topology_ = 0;

  PCDX11TargetPair targets_;
  DeviceRenderStates* boundTargetsRecord_ = nullptr;
  PCDX11TargetPair targetStack_[kTargetStackDepth];
  int32_t stackDepth_ = 0;
  float viewport_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float nearDepth_ = 0.0f;
  float farDepth_ = 1.0f;
  float targetWidth_ = 1.0f;
  float targetHeight_ = 1.0f;
  bool viewportDirty_ = true;
  bool farSlice_ = false;
  bool clipEnabled_ = false;
  float clipPlane_[4] = {};
  bool hasClipPlane_ = false;
  float fogColour_[4] = {};
  bool depthBoundsOn_ = false;
  bool nearCascade_ = false;

  bool stereo_ = false;
  bool firstEye_ = true;
  float separation_ = kDefaultStereoSeparation;
  float convergence_ = kDefaultStereoConvergence;
  bool stereoOverride_ = false;
  float overrideSeparation_ = 0.0f;
  float overrideConvergence_ = 0.0f;
  bool projectionChanged_ = true;
  float stereoDepth_ = kNoStereoDepth;
  Matrix stereoReference_ = kIdentityTransform;

  Matrix world_ = kIdentityTransform;
  Matrix view_ = kIdentityTransform;
  Matrix camera_ = kIdentityTransform;
  Matrix projection_ = kIdentityTransform;
  Matrix viewProjection_ = kIdentityTransform;
  const Matrix* projectionReplacement_ = nullptr;
  bool worldChanged_ = true;
  bool viewChanged_ = true;
};

}  // namespace zyn
