/*
 * Carries one scene through its life on the Direct3D 9 device. Construction trims the pass mask to
 * what the targets can serve, makes the pass lists for it and opens a light view, which
 * FinishLightView later turns into a light-table row and closes. Draw binds the targets, uploads
 * constants, copies and clears, then runs the pass lists while the scene itself answers the pass
 * callbacks. The state manager and device are shared with whatever was drawing before, so Draw
 * saves their depth buffer, partition, mirroring and pass scene and puts them back afterwards.
 */
#include "engine/render/dx9/scene/PCScene.h"

#include <algorithm>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/DeviceViewport.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/PCLightFrame.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/dx9/targets/PCTargetBinding.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/DrawingSceneStates.h"
#include "engine/render/scene/FogVolume.h"
#include "platform/d3d/RecordingSwapChain9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

// Bit n of a pass mask stands for pass n, so these must stay in step with the pass numbers of the
// pass table.
constexpr uint32_t kPassBloomMask = 1u << 4;
constexpr uint32_t kPassColourCopy = 1u << 5;
constexpr uint32_t kPassOwnDepth = 1u << 6;
constexpr uint32_t kPassUnused = 1u << 11;
constexpr uint32_t kPassNormals = 1u << 12;
constexpr uint32_t kPassDepth = 1u << 0;
constexpr uint32_t kPassDepthSecond = 1u << 15;
/// The pass-table kind whose lists a scene holds.
constexpr uint32_t kScenePassKind = 0;
/// The view-kind clears that need a depth buffer.
constexpr uint32_t kDepthStencilClears = kSceneClearDepth | kSceneClearStencil;
// The far end of the depth range, so that with a less-than depth test anything nearer passes after
// a clear.
constexpr float kClearDepth = 1.0f;
/// The light-table row of a scene without lights or shadows.
constexpr uint32_t kLightTableClearedRow = kLightTableSlots;
// The rest of the view constants.
constexpr uint32_t kAuxiliaryPixelRegister = 45;
constexpr uint32_t kDirectionPixelRegister = 13;
constexpr uint32_t kFirstParameterPixelRegister = 26;
constexpr uint32_t kThirdParameterPixelRegister = 28;
constexpr uint32_t kParameterPairVertexRegister = 22;
// The same number as the vertex register above, without conflict: Direct3D 9 keeps vertex and
// pixel shader constants in separate register sets.
constexpr uint32_t kDepthReconstructionPixelRegister = 22;
constexpr uint32_t kScreenToClipPixelRegister = 21;
constexpr uint32_t kClipToScreenPixelRegister = 44;
constexpr uint32_t kScreenToWorldPixelRegister = 17;
constexpr uint32_t kScreenToWorldRows = 3;
/// The scene texture the captured colour is read from.
constexpr uint32_t kSceneColourTexture = 10;
/// The share of the depth range the near layer keeps; depth is reconstructed over the rest.
constexpr float kNearLayerDepthShare = 0.02f;
/// A scene draws over its whole target with the full depth range.
constexpr float kSceneDepthMinimum = 0.0f;
constexpr float kSceneDepthMaximum = 1.0f;

// Either surface may be null. A depth target that is not a PCDepthBuffer still counts as a depth
// target but not as a readable one, because the cast then gives null.
PCSceneTargetsInfo TargetsInfoOf(IRenderSurface* colour, IRenderSurface* depth, uint32_t flags) {
  PCSceneTargetsInfo info;
  info.colourUsable = colour != nullptr && colour->GetRenderTexture() != nullptr;
  info.hasDepthTarget = depth != nullptr;
  const auto* depthBuffer = dynamic_cast<const PCDepthBuffer*>(depth);
  info.depthTargetReadable = depthBuffer != nullptr && (depthBuffer->GetFlags() & kTargetHasTexture) != 0;
  info.bloom = (flags & kPCSceneBloom) != 0;
  return info;
}

}  // namespace

// Works on bits only, with no device, so the result depends on nothing but its two arguments. It
// can only remove passes, never add one the view did not ask for.
uint32_t ReduceScenePassMask(uint32_t viewMask, const PCSceneTargetsInfo& targets) {
  uint32_t mask = viewMask;
  if (!targets.colourUsable) mask &= ~kPassColourCopy;
  if (targets.hasDepthTarget) mask &= ~kPassOwnDepth;
  if (!targets.bloom) mask &= ~kPassBloomMask;
  // One of the two depth passes goes in either case. With passes 0, 12 and 15 asked for (0x9001),
  // a readable depth target leaves 0x1001, passes 0 and 12; an unreadable or absent one leaves
  // 0x9000, passes 12 and 15. Without pass 12 it is pass 15 that goes, whatever the target.
  const bool depthPassSuffices = (mask & kPassNormals) == 0 || (targets.hasDepthTarget && targets.depthTargetReadable);
  mask &= depthPassSuffices ? ~kPassDepthSecond : ~kPassDepth;
  return mask & ~kPassUnused;
}

PCScene::PCScene(PCRenderDevice* device, uintptr_t number, uint32_t flags, CommonScene* parent,
                 const SceneViewDesc& view, IRenderSurface* colourTarget, IRenderSurface* depthTarget,
                 const uintptr_t words[kCallerWordCount], const RenderStateBlock& state)
    : CommonScene(number, flags, device, parent, view, colourTarget, depthTarget, words, state, 0, nullptr, nullptr),
      device_(device) {
  // The mask must be final before CreateLists, which makes the lists for exactly these passes.
  // Without a pass table the scene has no lists from here, and placementSortedPasses_ stays 0.
  passMask_ = ReduceScenePassMask(view.passMask, TargetsInfoOf(GetColorTarget(), GetDepthTarget(), flags));
  if (RenderPassTable* table = device->GetPassTable()) {
    SetPassLists(table->CreateLists(kScenePassKind, passMask_, device->GetFrameArena()), 0);
    placementSortedPasses_ = passMask_ & table->GetPlacementSortMask();
  }
  PCLightManager& lights = device->GetLightManager();
  // A child scene's light view shares its parent's light records.
  if (lights.BeginView(nullptr, 0, nullptr, 0, reinterpret_cast<uintptr_t>(this), (flags & kChildSceneFlag) != 0)) {
    // Set only when the view was opened; a null lightView_ later tells FinishLightView that there
    // is nothing to close.
    lightView_ = lights.GetCurrentView();
  }
}

// Call it once for a scene: lightView_ is not reset, so a second call would pop a view again.
uint32_t PCScene::FinishLightView() {
  PCLightManager& lights = device_->GetLightManager();
  uint32_t row = kLightTableClearedRow;
  if (lightView_ != nullptr && lightView_->lightCount + lightView_->shadowCount != 0) {
    // The row is read when the light table is uploaded, so it lives in frame memory.
    auto* texels = static_cast<uint32_t*>(
        TakeArenaBytes(*device_->GetFrameArena(), sizeof(uint32_t) * FogVolume::kTableSize));
    // Without frame memory, or when the light manager refuses the row with a negative number, the
    // cleared row stands and the scene is still closed normally.
    if (texels != nullptr) {
      BuildFogTexels(texels);
      const int32_t added = lights.AddSceneRow(reinterpret_cast<const uint8_t*>(texels));
      if (added >= 0) row = static_cast<uint32_t>(added);
    }
  }
  // Popped last, after the counts have been read and the row added, and only if the constructor
  // opened a view.
  if (lightView_ != nullptr) lights.PopView();
  return row;
}

// Fills the scene's own records and hands over their addresses, so the records must outlive the
// binding. It returns false before touching the depth buffer when there is no usable colour target
// or the push is refused, which is why Draw restores the depth buffer only after a true result.
bool PCScene::PushTargets(PCStateManager& states) {
  auto* colour = dynamic_cast<PCDefaultRenderTarget*>(GetColorTarget());
  if (colour == nullptr) return false;
  colourRecord_.surface = colour->GetSurface();
  colourRecord_.width = static_cast<uint16_t>(colour->GetWidth());
  colourRecord_.height = static_cast<uint16_t>(colour->GetHeight());
  colourRecord_.format = colour->GetFormat();
  colourRecord_.owner = colour;
  if (!states.PushRenderTargets(&colourRecord_, nullptr, nullptr, nullptr, 1)) return false;
  auto* depth = dynamic_cast<PCDepthBuffer*>(GetDepthTarget());
  depthRecord_.surface = depth != nullptr ? depth->GetSurface() : nullptr;
  depthRecord_.owner = depth;
  // A null here unbinds the outer depth buffer, so a scene without a depth target does not test or
  // write depth in someone else's surface.
  states.SetDepthBuffer(depth != nullptr ? &depthRecord_ : nullptr);
  return true;
}

// Expects the targets to be bound already. The viewport is applied here, ahead of the clears in
// Draw, since a Direct3D clear without rectangles is confined to the viewport: a split view then
// clears its own part only.
void PCScene::SetViewConstants(PCStateManager& states) {
  const Matrix& camera = *GetCameraMatrix();
  // A split view's scene draws into its rectangle of the frame's target.
  const IRenderSurface* colour = GetColorTarget();
  const NormalizedRect rect = GetKeptViewport().IsSet() && colour != nullptr
                                  ? ViewportFractions(GetKeptViewport(), colour->GetWidth(), colour->GetHeight())
                                  : NormalizedRect{0.0f, 0.0f, 1.0f, 1.0f};
  states.SetViewportRect(rect.x, rect.y, rect.width, rect.height);
  states.SetDepthRange(kSceneDepthMinimum, kSceneDepthMaximum);
  states.ApplyViewport(false);
  states.SetProjection(*GetProjectionMatrix());
  states.SetCamera(camera, Vector3{camera.m[3][0], camera.m[3][1], camera.m[3][2], 0.0f});
  states.SetVertexShaderConstants(kSceneViewProjectionRegister, &GetViewProjectionMatrix()->m[0][0], 4);
  // Row 3 of the camera matrix holds its translation, which is the camera's world position.
  const float position[4] = {camera.m[3][0], camera.m[3][1], camera.m[3][2], 1.0f};
  states.SetVertexShaderConstants(kSceneCameraVertexRegister, position, 1);
  states.SetPixelShaderConstants(kSceneCameraPixelRegister, position, 1);
  const float column[4] = {camera.m[0][2], camera.m[1][2], camera.m[2][2], camera.m[3][2]};
  states.SetPixelShaderConstants(kSceneCameraColumnRegister, column, 1);
  Matrix auxiliary;
  // Transposed, so that each of the four registers holds one column of the matrix.
  MatrixTranspose(&auxiliary, parameters_.auxiliary);
  states.SetPixelShaderConstants(kAuxiliaryPixelRegister, &auxiliary.m[0][0], 4);
  const Vector4& direction = parameters_.direction;
  states.SetPixelShaderConstant(kDirectionPixelRegister, direction.x, direction.y, direction.z, 0.0f);
  const RenderStateBlock& block = *GetStateBlock();
  // Two vectors go up in one call: fixedVectors[0] to register 26 and fixedVectors[1] to 27. The
  // third follows in 28.
  states.SetPixelShaderConstants(kFirstParameterPixelRegister, &block.fixedVectors[0].x, 2);
  states.SetPixelShaderConstants(kThirdParameterPixelRegister, &block.fixedVectors[2].x, 1);
  // Mind the order: the x of vector 1 comes first, then the x of vector 0.
  const float pair[4] = {block.fixedVectors[1].x, block.fixedVectors[0].x, 0.0f, 0.0f};
  states.SetVertexShaderConstants(kParameterPairVertexRegister, pair, 1);
  SetScreenConstants(states);
  SetClipPlane(states);
}

// Turns the view's world-space plane into clip space, where Direct3D 9 expects user clip planes
// when a vertex shader is in use.
void PCScene::SetClipPlane(PCStateManager& states) const {
  const Vector4& world = GetViewDesc()->clipPlane;
  Matrix clipToWorld;
  // The normal is tested first, so the inverse is computed only for a real plane. A
  // view-projection that cannot be inverted counts as no plane, and clipToWorld is then never
  // read.
  const bool present = (world.x != 0.0f || world.y != 0.0f || world.z != 0.0f) &&
                       MatrixInverse(&clipToWorld, *GetViewProjectionMatrix());
  if (!present) {
    states.SetClipPlane(nullptr);
  } else {
    // A world point is its clip point times the inverse, so the clip-space plane is the
    // inverse times the world plane.
    const float plane[4] = {world.x, world.y, world.z, world.w};
    float clip[4];
    for (int row = 0; row < 4; ++row) {
      clip[row] = clipToWorld.m[row][0] * plane[0] + clipToWorld.m[row][1] * plane[1] +
                  clipToWorld.m[row][2] * plane[2] + clipToWorld.m[row][3] * plane[3];
    }
    states.SetClipPlane(clip);
  }
  // Applied on both paths, so a scene without a plane also drops the enable left by an earlier
  // scene.
  states.ApplyClipPlaneEnable();
}

void PCScene::SetScreenConstants(PCStateManager& states) const {
  const Matrix& projection = *GetProjectionMatrix();
  const float p = projection.m[2][2];
  const float q = projection.m[3][2];
  const float n = kSceneDepthMinimum;
  const float f = kSceneDepthMaximum;
  // With the range 0 to 1 and a share of 0.02, the far part ends at 0.98.
  const float farPart = f - (f - n) * kNearLayerDepthShare;
  const float range = farPart - n;
  if (range != 0.0f && q != 0.0f) {
    // For a perspective projection, x * depth + y gives 1 / view depth, and z * depth + w
    // stretches the far part back to 0..1. With p = 1.01 and q = -1.01 (near 1, far 101), depth 0
    // gives 1, the near plane, and depth 0.98 gives about 0.0099, which is 1 / 101. A zero q
    // cannot be divided by, so the register then keeps its earlier value.
    states.SetPixelShaderConstant(kDepthReconstructionPixelRegister, 1.0f / (range * q),
                                  ((n - farPart) * p - n) / (range * q), 1.0f / range, -n / range);
  }
  const IRenderSurface* colour = GetColorTarget();
  // The scales below divide by the size, so an absent or empty target leaves the screen registers
  // as they were.
  if (colour == nullptr || colour->GetWidth() <= 0 || colour->GetHeight() <= 0) return;
  const float width = static_cast<float>(colour->GetWidth());
  const float height = static_cast<float>(colour->GetHeight());
  const float scaleX = 2.0f / width;
  // Negative because pixel rows count downwards while clip space y points up.
  const float scaleY = -2.0f / height;
  const float offsetX = projection.m[2][0];
  const float offsetY = projection.m[2][1];
  states.SetPixelShaderConstant(kScreenToClipPixelRegister, scaleX, scaleY, -1.0f / width - offsetX,
                                1.0f / height - offsetY);
  states.SetPixelShaderConstant(kClipToScreenPixelRegister, 1.0f / scaleX, 1.0f / scaleY, 0.0f, 0.0f);
  // Both focal terms are divisors below; a projection lacking one gets no screen-to-world
  // constant.
  if (projection.m[0][0] == 0.0f || projection.m[1][1] == 0.0f) return;
  // A pixel (x, y, 1) to its view-space ray at depth 1, then to world space.
  Matrix screenToView{};
  screenToView.m[0][0] = scaleX / projection.m[0][0];
  screenToView.m[1][1] = scaleY / projection.m[1][1];
  // The projection's offsets are taken off before dividing by its scale. Without offsets, pixel
  // (640, 360) of a 1280 x 720 target gives 640 * 2 / 1280 - 1 = 0 in x and 360 * -2 / 720 + 1 = 0
  // in y: the centre looks straight along the view axis.
  screenToView.m[2][0] = (-1.0f - offsetX) / projection.m[0][0];
  screenToView.m[2][1] = (1.0f - offsetY) / projection.m[1][1];
  screenToView.m[2][2] = 1.0f;
  screenToView.m[3][3] = 1.0f;
  Matrix screenToWorld;
  MatrixMultiply(&screenToWorld, *GetCameraMatrix(), screenToView);
  Matrix transposed;
  MatrixTranspose(&transposed, screenToWorld);
  // Registers 17 to 19 take the first three columns, enough for the x, y and z of a world
  // position; the fourth is left out.
  states.SetPixelShaderConstants(kScreenToWorldPixelRegister, &transposed.m[0][0], kScreenToWorldRows);
}

// The clears and the pass callbacks both ask here, so they agree on the kind. A view kind of 0x1A
// becomes 0x02 without a depth target: the target clear stays and the other flags are untouched.
uint32_t PCScene::GetViewKind() const {
  return GetDepthTarget() != nullptr ? parameters_.viewKind : parameters_.viewKind & ~kDepthStencilClears;
}

// Relies on PushTargets having filled colourRecord_. A source that is the colour target itself is
// skipped, since it already holds the picture and a surface cannot be stretched onto itself.
void PCScene::CopySourceSurface() const {
  auto* source = dynamic_cast<PCDefaultRenderTarget*>(parameters_.sourceSurface);
  if (source == nullptr || source == GetColorTarget() || colourRecord_.surface == nullptr) return;
  PCDeviceManager* manager = device_->GetManager();
  platform::d3d::Surface9* surface = source->GetSurface();
  if (manager->GetDevice() == nullptr || surface == nullptr) return;
  const PCDeviceManager::AdapterInfo* adapter = manager->GetCurrentAdapter();
  // Without adapter information no filter is asked for.
  const uint32_t filter = adapter != nullptr ? adapter->stretchRectFilter : platform::d3d::kTextureFilter9None;
  manager->GetDevice()->StretchRect(surface, nullptr, colourRecord_.surface, nullptr, filter);
}

// A colour target with a render texture is resolved and read directly. One without is first
// stretched into the device's copy target, and the rest then works on the copy. Any failure
// returns early and leaves scene texture 10 as it was.
void PCScene::CaptureSceneColour() {
  auto* colour = dynamic_cast<PCDefaultRenderTarget*>(GetColorTarget());
  if (colour == nullptr) return;
  PCDefaultRenderTarget* source = colour;
  if (colour->GetRenderTexture() == nullptr) {
    PCDeviceManager* manager = device_->GetManager();
    PCDefaultRenderTarget* copy = colour->GetWidth() > 0 && colour->GetHeight() > 0
                                      ? device_->GetSceneColourCopy(static_cast<uint32_t>(colour->GetWidth()),
                                                                    static_cast<uint32_t>(colour->GetHeight()))
                                      : nullptr;
    platform::d3d::Surface9* from = colour->GetSurface();
    platform::d3d::Surface9* to = copy != nullptr ? copy->GetSurface() : nullptr;
    if (manager->GetDevice() == nullptr || from == nullptr || to == nullptr) return;
    const PCDeviceManager::AdapterInfo* adapter = manager->GetCurrentAdapter();
    const uint32_t filter = adapter != nullptr ? adapter->stretchRectFilter : platform::d3d::kTextureFilter9None;
    manager->GetDevice()->StretchRect(from, nullptr, to, nullptr, filter);
    source = copy;
  }
  // The surface is acquired first: only then does the target hold its texture.
  if (source->GetSurface() == nullptr) return;
  source->Resolve();
  if (!BoundTextureOf(source->GetRenderTexture(), &capturedColour_)) return;
  // The stage states are given the address of a member, not of a local, because materials read it
  // long after this returns. Draw clears the slot before it ends.
  device_->GetMaterials().GetStageStates().SetSceneTarget(kSceneColourTexture, &capturedColour_);
}

// Uses GetViewKind rather than the raw parameter, so depth and stencil are not asked for when the
// scene has no depth target.
void PCScene::Clear() const {
  uint32_t d3dFlags = 0;
  const uint32_t kind = GetViewKind();
  if ((kind & kSceneClearTarget) != 0) d3dFlags |= platform::d3d::kClear9Target;
  if ((kind & kSceneClearDepth) != 0) d3dFlags |= platform::d3d::kClear9ZBuffer;
  if ((kind & kSceneClearStencil) != 0) d3dFlags |= platform::d3d::kClear9Stencil;
  // The manager drops the depth and stencil parts the bound targets cannot take.
  device_->GetManager()->Clear(d3dFlags, parameters_.clearColour, kClearDepth, parameters_.stencilValue);
}

void PCScene::DrawLetterbox(PCStateManager& states) {
  // Reset before the early returns, so a scene that draws no bands reports 0 and not the count of
  // an earlier draw.
  letterboxBands_ = 0;
  const PCLetterbox& letterbox = device_->GetLetterbox();
  const IRenderSurface* colour = GetColorTarget();
  if (!letterbox.on || (GetFlags() & kPCSceneLetterbox) == 0 || colour == nullptr) return;
  PCLetterboxRect bands[kMaxLetterboxBands];
  const uint32_t count = LetterboxBands(letterbox.rect, colour->GetWidth(), colour->GetHeight(), bands);
  if (count == 0) return;
  // Opaque black over each band: a clear of its rectangle over the whole target.
  states.SetViewportRect(0.0f, 0.0f, 1.0f, 1.0f);
  states.ApplyViewport(false);
  platform::d3d::Rect9 rects[kMaxLetterboxBands];
  for (uint32_t i = 0; i < count; ++i) rects[i] = {bands[i].left, bands[i].top, bands[i].right, bands[i].bottom};
  // Only the target flag is given, so the depth and stencil arguments have no effect.
  device_->GetManager()->GetDevice()->Clear(count, rects, platform::d3d::kClear9Target, kLetterboxBandColour,
                                            kClearDepth, 0);
  letterboxBands_ = count;
}

void PCScene::Draw(uint32_t /*functionSet*/, IRenderDrawable* /*previous*/) {
  PCStateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  // Read before PushTargets replaces it. The outer depth buffer is not part of the target push and
  // has to be put back by hand.
  const PCBoundDepthBuffer* outerDepth = states->GetDepthBuffer();
  const bool pushed = PushTargets(*states);
  const ScopedDrawingSceneStates sceneStates(device_->GetRenderStates(), GetColorTarget(), GetDepthTarget(),
                                             *GetProjectionMatrix());
  SetViewConstants(*states);
  const RenderStateBlock& block = *GetStateBlock();
  states->SetPixelShaderConstants(kSceneUserBlockPixelRegister, &block.vectorRegisters[0].x,
                                  RenderStateBlock::kVectorRegisterCount);
  states->SetVertexShaderConstants(kSceneUserBlockVertexRegister, &block.vectorRegisters[0].x,
                                   RenderStateBlock::kVectorRegisterCount);
  // The source copy and the depth restore come before Clear, so the clear flags decide whether
  // their result survives: a target clear paints over the copied picture.
  if (pushed) CopySourceSurface();
  if (parameters_.restoreDepth != nullptr) device_->RestoreDepthFromTexture(parameters_.restoreDepth);
  Clear();
  const bool outerMirrored = device_->IsSceneMirrored();
  // A negative determinant means that the view flips handedness, as a mirror does.
  device_->SetSceneMirrored(GetViewDesc()->viewDeterminant < 0.0f);
  // The passes draw partitioned, starting outside the near layer; the depth reconstruction
  // constant reads the far part's end.
  const bool outerPartition = states->IsDepthPartitioned();
  states->SetNearLayer(false);
  states->SetDepthPartition(true);
  states->ApplyViewport(true);
  // The pass callbacks reach this scene through the device while its passes run.
  PCPassScene* outerPassScene = &device_->GetPassScene();
  device_->SetPassScene(this);
  depthTargetActive_ = false;
  // Starts the count of temporary targets afresh, so that each draw can take its full number
  // again.
  temporaryTargets_ = 0;
  // Taken after the scene's own push, so the loop below removes what the passes left but keeps the
  // scene's colour target bound for the letterbox.
  const uint32_t targetsBeforePasses = states->GetRenderTargetStackDepth();
  if (PassDrawableLists* lists = GetPassLists(); lists != nullptr) {
    device_->CountScenePasses(lists->table->ExecutePasses(lists->kind, lists, device_, device_->GetHeldObjects(),
                                                          lists->mask, false, false, nullptr));
  }
  // The normal pass leaves its target pushed for the decals drawn into it; whatever the
  // passes left comes off here, or every scene would leave the stack one deeper.
  while (states->GetRenderTargetStackDepth() > targetsBeforePasses && states->PopRenderTargets()) {
  }
  states->SetNearLayer(false);
  states->SetDepthPartition(outerPartition);
  states->ApplyClipPlaneEnable();
  SetAlphaReserved(false);
  device_->SetPassScene(outerPassScene);
  // Comes after the passes, so nothing of theirs draws over the bands, and before the pop, because
  // the clear goes to whatever target is bound.
  DrawLetterbox(*states);
  device_->SetSceneMirrored(outerMirrored);
  if (pushed) {
    states->PopRenderTargets();
    states->SetDepthBuffer(outerDepth);
  }
  // Resolved last, so that the texture includes the bands as well as the passes.
  if (auto* colour = dynamic_cast<PCDefaultRenderTarget*>(GetColorTarget())) colour->Resolve();
  // What the scene captured lives with it.
  device_->GetMaterials().GetStageStates().SetSceneTarget(kSceneColourTexture, nullptr);
  ClearPassTextures();
  device_->ResetMaterialStateCache();
}

}  // namespace zyn
