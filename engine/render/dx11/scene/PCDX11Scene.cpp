/*
 * Draws one scene from start to finish and supplies its passes with the copies and extra targets
 * they ask for. The constructor settles which passes may run; Draw then binds the targets, uploads
 * the camera, copies and clears, runs the passes and puts the outer scene's state back, so scenes
 * can be drawn inside one another. The current targets are held in colour_ and depth_, which
 * UseAlternateTargets swaps in the middle of a scene, so they must be read again after it. Copies
 * and half-size, quarter-size and second depth targets are made at first use and then reused by
 * the scene.
 */
#include "engine/render/dx11/scene/PCDX11Scene.h"

#include <new>

#include "engine/render/device/DeviceViewport.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "engine/render/scene/DrawingSceneStates.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/IRenderSurface.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr uint32_t kScenePassKind = 0;

// The scene's kept viewport (a split view's rectangle) while the scene draws; the viewport
// before it afterwards. Nothing changes for a scene without one.
class KeptViewportScope {
 public:
  // Without a target there is no size to turn the rectangle into fractions of, so the viewport
  // stays as it is.
  KeptViewportScope(PCDX11StateManager& states, const DeviceViewport& kept, const IRenderSurface* target)
      : states_(states), applied_(kept.IsSet() && target != nullptr) {
    if (!applied_) return;
    states_.GetViewport(previous_);
    const NormalizedRect rect = ViewportFractions(kept, target->GetWidth(), target->GetHeight());
    states_.SetViewport(rect.x, rect.y, rect.width, rect.height);
  }
  // Restores only what the constructor replaced; previous_ is not filled otherwise.
  ~KeptViewportScope() {
    if (applied_) states_.SetViewport(previous_[0], previous_[1], previous_[2], previous_[3]);
  }
  // A copy would restore the old viewport a second time.
  KeptViewportScope(const KeptViewportScope&) = delete;
  KeptViewportScope& operator=(const KeptViewportScope&) = delete;

 private:
  PCDX11StateManager& states_;
  bool applied_;
  float previous_[4] = {};
};

constexpr uint32_t kNoDepthStencilBits = 0x18;
/// The colour copy, the quarter-size pair and the half-size targets live with the frame.
constexpr uint32_t kCopyFlags = 0x11;
constexpr uint32_t kHighPrecisionCopyFlags = 0x51;
constexpr uint32_t kHighPrecisionCopyFormat = 11;  // R16G16B16A16_UNORM
constexpr uint32_t kHalfSizeFlags = 0x851;
constexpr uint32_t kHalfSizeFormat = 10;     // R16G16B16A16_FLOAT
constexpr uint32_t kHalfSizeAltFormat = 54;  // R16_FLOAT
constexpr uint32_t kFrameDepthFlags = 0x11;
constexpr uint32_t kLetterboxColour = 0xFF000000;
constexpr uint32_t kLetterboxBlend = 0x07010010;
/// The one "HairQuality" that keeps the alternate targets in a shadow view.
constexpr int32_t kHairQualityKeepsAlternate = 1;
// Covers D3D11_CLEAR_DEPTH, 1, and D3D11_CLEAR_STENCIL, 2.
constexpr uint32_t kD3DClearDepthStencilMask = 3;
constexpr uint32_t kViewConstantsTag = 0;

// Takes both the setting and a device that can blend 16-bit targets. Flags and format of a copy
// are both chosen by this answer and have to change together.
bool HighPrecisionCopies(const PCDX11RenderDevice& device) {
  PCDX11DeviceManager& manager = *device.GetManager();
  return manager.GetSettings()->highPrecisionTargets && manager.Has16BitBlending();
}

}  // namespace

// Gives the bars around a picture rectangle in clip space, where both axes run from -1 to 1. The
// rectangle is ordered x0, x1, ya, yb in pixels, and the bars lie below yb and above ya. With a
// height of 100, yb = 10.5 gives u = 10 / 100 * 2 - 1 = -0.8 and ya = 87.5 gives v = 90 / 100 * 2
// - 1 = 0.8.
uint32_t LetterboxQuads(const float rect[4], float width, float height, LetterboxQuad out[kMaxLetterboxQuads]) {
  const float x0 = rect[0], x1 = rect[1], ya = rect[2], yb = rect[3];
  const float u = (yb - 0.5f) / height * 2.0f - 1.0f;
  const float v = (ya + 2.5f) / height * 2.0f - 1.0f;
  const float l = (x0 + 0.5f) / width * 2.0f - 1.0f;
  const float r = (x1 - 0.5f) / width * 2.0f - 1.0f;
  uint32_t count = 0;
  // A bar is left out once its edge reaches the border: x0 = -0.5 makes l exactly -1, so there is
  // no left bar. Up to four quads are written, and the side bars span the full height, covering
  // the corners again.
  if (u > -1.0f) out[count++] = {-1.0f, -1.0f, 1.0f, u};
  if (v < 1.0f) out[count++] = {-1.0f, v, 1.0f, 1.0f};
  if (l > -1.0f) out[count++] = {-1.0f, -1.0f, l, 1.0f};
  if (r < 1.0f) out[count++] = {r, -1.0f, 1.0f, 1.0f};
  return count;
}

// The targets are read back from CommonScene and not from the arguments, so colour_ and depth_
// start as whatever the base settled on.
PCDX11Scene::PCDX11Scene(PCDX11RenderDevice* device, uintptr_t number, uint32_t flags, CommonScene* parent,
                         const SceneViewDesc& view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                         const uintptr_t words[kCallerWordCount], const RenderStateBlock& state)
    : CommonScene(number, flags, device, parent, view, colorTarget, depthTarget, words, state, 0, nullptr, nullptr),
      device_(device),
      colour_(CommonScene::GetColorTarget()),
      depth_(CommonScene::GetDepthTarget()) {
  uint32_t mask = view.passMask;
  // The refresh pass copies the colour target, so it is pointless without one.
  if (colour_ == nullptr) mask &= ~(1u << kPassPredatorRefresh);
  // This looks at the targets the caller passed, not at those the base chose: a scene given its
  // own target goes without this pass.
  if (colorTarget != nullptr || depthTarget != nullptr) mask &= ~(1u << kPassPredator);
  // At most one of the two depth passes survives. With the normal pass in the mask kPassDepth is
  // dropped, and without it kPassDepthSecond is.
  mask &= (mask & (1u << kPassNormal)) != 0 ? ~(1u << kPassDepth) : ~(1u << kPassDepthSecond);
  passMask_ = mask;
  RenderPassTable* table = device->GetPassTable();
  // Without a pass table the scene has no lists, and Draw then runs no passes.
  if (table != nullptr) {
    SetPassLists(table->CreateLists(kScenePassKind, mask, device->GetFrameArena()), 0);
    extraSceneMask_ = mask & (table->GetKindMask(0) | table->GetKindMask(RenderPassTable::kChainKind));
  }
  // With no depth target both bits of 0x18 are dropped from the setting, so 0x19 would become
  // 0x01.
  if (depth_ == nullptr) parameters_.stencilClear &= ~kNoDepthStencilBits;
}

// Null without a depth target or with one of another type. The result changes when the alternate
// targets are switched, so it shouldn't be kept across that call.
PCDX11DepthBuffer* PCDX11Scene::GetDepthBuffer() const { return dynamic_cast<PCDX11DepthBuffer*>(depth_); }

void PCDX11Scene::BindOwnTargets() {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  states->SetRenderTargets(PCDX11TargetsOf(colour_, depth_), false);
  states->ApplyViewport();
}

// Returns before changing anything if there is no state manager. After that the steps must run to
// the end, because the pushes of lights and targets are undone at the bottom by hand.
void PCDX11Scene::Draw(uint32_t /*functionSet*/, IRenderDrawable* /*previous*/) {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  // Remembered because this scene may be drawn in the middle of another, which becomes the drawing
  // scene again below.
  PCDX11Scene* previousScene = device_->GetDrawingScene();
  device_->SetDrawingScene(this);
  PCDX11LightManager& lights = device_->GetLightManager();
  const bool keepLists = (GetFlags() & kSceneKeepShadowLists) != 0;
  // The pop depends on whether this pushed, and it must be given the same keepLists value.
  const bool pushed = lights.PushLightState(keepLists);
  IRenderScene* previousLightScene = lights.GetCurrentScene();
  lights.SetCurrentScene(this);

  states->PushAndSetRenderTargets(PCDX11TargetsOf(colour_, depth_));
  const ScopedDrawingSceneStates sceneStates(device_->GetRenderStates(), colour_, depth_, *GetProjectionMatrix());
  // Both scope objects last until Draw returns, so they restore after the steps at the bottom:
  // first the viewport, then the scene states, in reverse order of declaration.
  const KeptViewportScope viewport(*states, GetKeptViewport(), colour_);
  states->ApplyViewport();
  states->SetViewMatrices(*GetViewMatrix(), *GetCameraMatrix());
  states->SetProjection(*GetProjectionMatrix());
  UploadViewConstants();
  // Copies come before the clear, so a requested clear wipes what was copied into that target, and
  // the passes see the final starting image.
  CopySources();
  if (parameters_.clearFlags != 0)
    Clear(parameters_.clearFlags, parameters_.clearColour, 1.0f, parameters_.stencilClear);
  if (PassDrawableLists* lists = GetPassLists(); lists != nullptr) {
    // Returns the mask of passes that really ran, which the draw counts are based on.
    const uint32_t executed = lists->table->ExecutePasses(lists->kind, lists, device_, device_->GetHeldObjects(),
                                                          lists->mask, false, false, nullptr);
    device_->CountSceneDraws(*lists, executed);
  }
  // Drawn after the passes so the bars cover their output, and before the pop while the scene's
  // targets are still bound.
  DrawLetterbox();
  states->PopRenderTargets();

  lights.SetCurrentScene(previousLightScene);
  if (pushed) lights.PopLightState(keepLists);
  device_->SetDrawingScene(previousScene);
  // This scene has bound its own materials, so the outer scene's next draw must not rely on its
  // earlier binding.
  device_->InvalidateMaterialBinding();
}

// Feeds shaders in two ways: the state block's vectors go into the frame uber registers one by
// one, and the camera goes into a vertex constant buffer made for this scene.
void PCDX11Scene::UploadViewConstants() {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  const RenderStateBlock& block = *GetStateBlock();
  for (uint32_t i = 0; i < RenderStateBlock::kVectorRegisterCount; ++i) {
    const Vector4& v = block.vectorRegisters[i];
    const float values[4] = {v.x, v.y, v.z, v.w};
    states->SetUberRegister(kUberFrame, kParameterBlockRegister + static_cast<int32_t>(i), values);
  }
  void* memory = device_->AllocFrame(sizeof(PCDX11DynamicConstantBuffer), kViewConstantsTag);
  // The uber registers are already set by now; just the view constants are left out.
  if (memory == nullptr) return;
  auto* constants = new (memory) PCDX11DynamicConstantBuffer(device_->GetConstantBufferPool(),
                                                             PCDX11ViewConstants::kRegisters);
  // Zeroed so that registers not filled below upload as 0 instead of stack contents.
  float registers[PCDX11ViewConstants::kUsed][4] = {};
  const auto putMatrix = [&](int32_t first, const Matrix& m) {
    // Row r goes to register first + r and column c to its component, without transposing.
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t c = 0; c < 4; ++c) registers[first + r][c] = m.m[r][c];
  };
  putMatrix(PCDX11ViewConstants::kView, *GetViewMatrix());
  putMatrix(PCDX11ViewConstants::kProjection, *GetProjectionMatrix());
  putMatrix(PCDX11ViewConstants::kViewProjection, *GetViewProjectionMatrix());
  putMatrix(PCDX11ViewConstants::kCamera, *GetCameraMatrix());
  Vector4 position{}, axis{};
  GetCameraPosition(&position);
  GetCameraZAxis(&axis);
  const auto putVector = [&](int32_t index, float x, float y, float z, float w) {
    registers[index][0] = x;
    registers[index][1] = y;
    registers[index][2] = z;
    registers[index][3] = w;
  };
  // The position has w = 1 and the axis below w = 0, so a matrix would translate the point but not
  // the direction.
  putVector(PCDX11ViewConstants::kCameraPosition, position.x, position.y, position.z, 1.0f);
  putVector(PCDX11ViewConstants::kCameraAxis, axis.x, axis.y, axis.z, 0.0f);
  const SceneViewDesc& view = *GetViewDesc();
  // Near, far and their distance: 1 and 1001 would give 1, 1001, 1000.
  putVector(PCDX11ViewConstants::kDepthRange, view.nearDistance, view.farDistance, view.farDistance - view.nearDistance,
            0.0f);
  const Matrix& projection = *GetProjectionMatrix();
  putVector(PCDX11ViewConstants::kProjectionScales, projection.m[0][0], projection.m[1][1], projection.m[2][2],
            projection.m[3][2]);
  // Registers are written between Map and Unmap, and the buffer is bound after Unmap because D3D11
  // doesn't let the GPU use a mapped buffer.
  constants->Map(device_->GetManager()->GetImmediateContext());
  constants->SetRegisters(0, registers, PCDX11ViewConstants::kUsed);
  constants->Unmap();
  states->SetVertexConstantBuffer(PCDX11ViewConstants::kVertexSlot, constants->GetBuffer());
}

// Starts the scene from another one's picture or depth. The two copies are independent, and either
// is skipped if a surface is absent, of another type or the scene's own target.
void PCDX11Scene::CopySources() {
  auto* target = dynamic_cast<PCDX11DefaultRenderTarget*>(colour_);
  auto* source = dynamic_cast<PCDX11DefaultRenderTarget*>(parameters_.resolveSource);
  if (target != nullptr && source != nullptr && source != target) target->CopyFrom(&source->GetTexture());
  auto* depthSource = dynamic_cast<PCDX11DepthBuffer*>(parameters_.depthSource);
  if (depthSource != nullptr && GetDepthBuffer() != nullptr && depthSource != GetDepthBuffer())
    GetDepthBuffer()->CopyFrom(*depthSource);
}

void PCDX11Scene::DrawLetterbox() {
  // Reset first, so a scene that returns early reports 0 bars.
  letterboxQuads_ = 0;
  const PCDX11Letterbox& letterbox = device_->GetLetterbox();
  // The device must have the letterbox on and the scene must opt in; the target is needed for its
  // size.
  if (!letterbox.on || (parameters_.optionWord & kSceneOptionLetterbox) == 0 || colour_ == nullptr) return;
  LetterboxQuad quads[kMaxLetterboxQuads];
  const uint32_t count = LetterboxQuads(letterbox.rect, static_cast<float>(colour_->GetWidth()),
                                        static_cast<float>(colour_->GetHeight()), quads);
  for (uint32_t i = 0; i < count; ++i) {
    device_->DrawTexturedQuad(nullptr, quads[i].x0, quads[i].y0, quads[i].x1, quads[i].y1, 0.0f, 0.0f, 1.0f, 1.0f,
                              kLetterboxColour, kLetterboxBlend, false, nullptr);
  }
  letterboxQuads_ = count;
}

// Refreshes the colour copy that passes sample while the scene goes on drawing. The first call
// makes and publishes the copy; later calls reuse the surface and replace its contents.
bool PCDX11Scene::ResolveColor() {
  auto* source = dynamic_cast<PCDX11DefaultRenderTarget*>(colour_);
  if (source == nullptr) return false;
  if (colorCopy_ == nullptr) {
    const bool high = HighPrecisionCopies(*device_);
    colorCopy_ = device_->CreateRenderTarget(static_cast<uint32_t>(source->GetWidth()),
                                             static_cast<uint32_t>(source->GetHeight()),
                                             high ? kHighPrecisionCopyFlags : kCopyFlags,
                                             high ? kHighPrecisionCopyFormat : 0);
    // The member stays null, so the next call tries again.
    if (colorCopy_ == nullptr) return false;
    // Entered in the state block as well, whose words EndScene goes through to update published
    // textures.
    GetStateBlock()->stateWords[kResolveTextureWord] = reinterpret_cast<uintptr_t>(colorCopy_->GetRenderTexture());
    PublishTarget(kResolveTextureWord, dynamic_cast<PCDX11RenderTexture*>(colorCopy_->GetRenderTexture()));
  }
  auto* copy = dynamic_cast<PCDX11DefaultRenderTarget*>(colorCopy_);
  if (copy == nullptr) return false;
  copy->CopyFrom(&source->GetTexture());
  return true;
}

IRenderSurface* PCDX11Scene::GetHalfSizeTarget(uint32_t index) {
  // Indices below kHalfSizeAltOffset belong to this getter; the slots from there on hold the
  // R16_FLOAT targets of the next one.
  if (index >= kHalfSizeAltOffset || colour_ == nullptr) return nullptr;
  // A reference into the array, so the new target is kept for later calls with the same index.
  IRenderSurface*& slot = halfSize_[index];
  if (slot == nullptr) {
    // The shift rounds down: 1280 by 721 becomes 640 by 360. The contents are not set here.
    slot = device_->CreateRenderTarget(static_cast<uint32_t>(colour_->GetWidth()) >> 1,
                                       static_cast<uint32_t>(colour_->GetHeight()) >> 1, kHalfSizeFlags,
                                       kHalfSizeFormat);
  }
  return slot;
}

IRenderSurface* PCDX11Scene::GetHalfSizeTargetAlt(uint32_t index) {
  if (index + kHalfSizeAltOffset >= kHalfSizeSlots || colour_ == nullptr) return nullptr;
  // The two kinds share one array, so index 0 here is slot kHalfSizeAltOffset.
  IRenderSurface*& slot = halfSize_[index + kHalfSizeAltOffset];
  if (slot == nullptr) {
    slot = device_->CreateRenderTarget(static_cast<uint32_t>(colour_->GetWidth()) >> 1,
                                       static_cast<uint32_t>(colour_->GetHeight()) >> 1, kHalfSizeFlags,
                                       kHalfSizeAltFormat);
  }
  return slot;
}

// Makes the pair once and copies the current colour and depth into it at each call.
void PCDX11Scene::CopyToQuarterSize() {
  if (quarterColor_ == nullptr || quarterDepth_ == nullptr) {
    int32_t width = 0, height = 0;
    device_->GetBackBufferSize(&width, &height);
    // Sized from the back buffer, not from the scene's target: 1280 by 720 gives 320 by 180.
    const auto w = static_cast<uint32_t>(width) >> 2, h = static_cast<uint32_t>(height) >> 2;
    const bool high = HighPrecisionCopies(*device_);
    quarterColor_ = device_->CreateRenderTarget(w, h, high ? kHighPrecisionCopyFlags : kCopyFlags,
                                                high ? kHighPrecisionCopyFormat : 0);
    quarterDepth_ = device_->CreateDepthBuffer(w, h, kFrameDepthFlags, 0);
  }
  auto* source = dynamic_cast<PCDX11DefaultRenderTarget*>(colour_);
  auto* copy = dynamic_cast<PCDX11DefaultRenderTarget*>(quarterColor_);
  if (source != nullptr && copy != nullptr) copy->CopyFrom(&source->GetTexture());
  auto* depthCopy = dynamic_cast<PCDX11DepthBuffer*>(quarterDepth_);
  if (depthCopy != nullptr && GetDepthBuffer() != nullptr) depthCopy->CopyFrom(*GetDepthBuffer());
}

// Made at the size of the depth target when first asked for, with nothing copied into it. The
// pre-translucent depth pass fills it from the main buffer before use.
PCDX11DepthBuffer* PCDX11Scene::GetSecondDepthBuffer() {
  if (secondDepth_ == nullptr && depth_ != nullptr) {
    secondDepth_ = dynamic_cast<PCDX11DepthBuffer*>(device_->CreateDepthBuffer(
        static_cast<uint32_t>(depth_->GetWidth()), static_cast<uint32_t>(depth_->GetHeight()), kFrameDepthFlags, 0));
  }
  return secondDepth_;
}

void PCDX11Scene::UseAlternateTargets(bool on) {
  IRenderSurface* mainColour = device_->GetMainColorTarget();
  IRenderSurface* alternateColour = device_->GetAlternateColorTarget();
  // A shadow view is held to the main targets unless hairQuality has the one value that keeps the
  // alternate ones, so a request to switch on can end up as off.
  if (IsShadowView() && device_->GetManager()->GetSettings()->hairQuality != kHairQualityKeepsAlternate) on = false;
  // With one surface in both roles there is nothing to switch to.
  if (mainColour == alternateColour) on = false;
  // Asking for the current state again does nothing, in particular no second clear, so callers may
  // switch off without checking first.
  if (on == alternate_) return;
  auto* alternateTarget = dynamic_cast<PCDX11DefaultRenderTarget*>(alternateColour);
  // Leaving a multisampled alternate target carries its colour and depth over to the main pair, so
  // what was drawn there isn't lost. This runs before the members are changed.
  if (!on && alternateTarget != nullptr && alternateTarget->IsMultisampled()) {
    if (auto* mainTarget = dynamic_cast<PCDX11DefaultRenderTarget*>(mainColour); mainTarget != nullptr)
      mainTarget->CopyFrom(&alternateTarget->GetTexture());
    auto* mainDepth = dynamic_cast<PCDX11DepthBuffer*>(device_->GetMainDepthBuffer());
    auto* alternateDepth = dynamic_cast<PCDX11DepthBuffer*>(device_->GetAlternateDepthBuffer());
    if (mainDepth != nullptr && alternateDepth != nullptr) mainDepth->CopyFrom(*alternateDepth);
  }
  alternate_ = on;
  colour_ = on ? alternateColour : mainColour;
  depth_ = on ? device_->GetAlternateDepthBuffer() : device_->GetMainDepthBuffer();
  // The published targets belong to the scene being drawn, so another scene's switch must not
  // overwrite them.
  if (device_->GetDrawingScene() == this) PublishSceneTargets(device_->GetRenderStates(), colour_, depth_);
  device_->InvalidateMaterialBinding();
  BindOwnTargets();
  // Comes after the binding, since Clear would otherwise wipe the old target. Depth is not cleared
  // here.
  if (on) Clear(kSceneClearColour, Vector4{0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 0);
  device_->GetManager()->GetStateManager()->ApplyViewport();
}

// Clears what the state manager has bound, not colour_ and depth_, so the intended targets must be
// bound before the call. Unbound views are passed over.
void PCDX11Scene::Clear(uint32_t flags, const Vector4& colour, float depth, uint32_t stencil) {
  platform::d3d::DeviceContext* context = device_->GetManager()->GetImmediateContext();
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  if (context == nullptr || states == nullptr) return;
  const PCDX11TargetPair& bound = states->GetRenderTargets();
  // Scene flags keep depth and stencil one bit above D3D's: 6 becomes 3 for both, 4 becomes 2 for
  // stencil alone.
  const uint32_t depthStencil = (flags >> 1) & kD3DClearDepthStencilMask;
  // D3D takes an 8-bit stencil value, so just the low byte of the argument counts: 0x118 clears to
  // 0x18.
  if (bound.depth != nullptr && depthStencil != 0)
    context->ClearDepthStencilView(bound.depth, depthStencil, depth, static_cast<uint8_t>(stencil));
  if (bound.colour != nullptr && (flags & kSceneClearColour) != 0) {
    const float rgba[4] = {colour.x, colour.y, colour.z, colour.w};
    context->ClearRenderTargetView(bound.colour, rgba);
  }
}

}  // namespace zyn
