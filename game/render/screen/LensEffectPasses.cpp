// The lens effect's passes of a frame in the colour post-process pass: camera and object
// motion blur, the look-up texture's upload, the half-size scene with depth of field (bokeh
// or a separable blur) or the depth-blur and vignette blur, their composite, post-process
// anti-aliasing, the motion-blur composite, and the final composite in the late pass.
#include <cmath>
#include <cstring>

#include "engine/camera/CameraState.h"
#include "engine/cinematic/CinematicHandler.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/params/RenderColor.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/resources/IWritableTexture.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/render/scene/CurrentSceneCamera.h"
#include "game/render/ScreenQuads.h"
#include "game/render/screen/BloomSettings.h"
#include "game/render/screen/BokehBlurDrawable.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/render/screen/LensEffectRender.h"
#include "game/render/screen/LensFocusServices.h"
#include "game/render/screen/OffscreenAlphaRender.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectFrame.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenEffectParams.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "game/render/screen/ScreenTargetDraws.h"

namespace zyn {
namespace {

constexpr Vector4 kObjectMotionClear = {0.5f, 0.5f, 0.0f, 0.0f};
constexpr Vector4 kNoGhost = {1.0f, 1.0f, 0.0f, 0.0f};
constexpr float kHalfPercent = 50.0f;
constexpr float kBokehReferenceHeight = 720.0f;
constexpr float kPlainBokehScale = 8.0f;
constexpr float kHdBokehRadius = 35.0f;
constexpr float kHdBokehMaxRadius = 70.0f;
constexpr float kZoomedVignetteStart = 0.475f;
constexpr float kDofBlurSigma = 2.7f;
constexpr uint32_t kLutTexelBytes = 4;

// Column j of a matrix: the j-th element of each row.
Vector4 Column(const Matrix& m, int j) { return {m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}; }

// Quads and target changes share the key kInQueueOrder, so the order of the calls is what places
// them. A LensSetTarget has to stay ahead of the LensQuad that draws into its target.
void LensQuad(uint32_t material, const MaterialParamBlock& params, uint32_t passMask) {
  DrawScreenQuad(ScreenEffectMaterial(material), &params, 0.0f, false, passMask, kInQueueOrder);
}

// Uses the device unchecked; Render has already returned when there is none.
void LensSetTarget(IRenderSurface* target, IRenderSurface* depth, uint32_t passMask) {
  g_renderDevice->AddSetRenderTarget(target, depth, 0, passMask, kInQueueOrder);
}

IRenderSurface* NewLensTarget(uint32_t width, uint32_t height) {
  return g_renderDevice->CreateRenderTarget(width, height, kNewTargetFlags, 0);
}

// The comparisons are arranged so that NaN fails the first one and becomes 0; 1.5 becomes 1.
uint32_t PackedLutEntry(const Vector4& c) {
  const auto clamp = [](float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; };
  return PackColorARGB(clamp(c.x), clamp(c.y), clamp(c.z), clamp(c.w));
}

}  // namespace

// Decides which effects the frame needs, then queues their passes in a fixed order. The passes
// hand surfaces on through motionBlurResult_, objectMotionTarget_, halfScene_ and dofResult_,
// which live only for the length of one call, so a pass that reads one must come after the pass
// that sets it and before its release.
void LensEffectRender::Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
                              uint32_t passMask) {
  CommonRenderDevice* device = g_renderDevice;
  if (passMask != ScreenRenderMgr::GetColourPassMask() || device == nullptr) {
    // A call for another pass, or without a device, drops these pointers so that no later pass
    // picks up a surface from an earlier call.
    dofResult_ = halfScene_ = motionBlurResult_ = objectMotionTarget_ = nullptr;
    return;
  }
  const bool reflection = ScreenRenderMgr::IsReflectionPassActive();
  const bool enabled = !reflection && !ScreenRenderMgr::IsPostProcessDisabled();
  const RenderDeviceSettings* settings = DeviceSettings();
  // Only a known quality of 0 turns the effect off; missing settings leave it on.
  const bool dofOff = settings != nullptr && settings->dofQuality == 0;
  bool motion = MotionBlurWanted(streamUnitId, dt, camera, prevCamera_);
  const LensDof& lens = settings_.dof;
  const bool dof = enabled && (lens.nearBlurStrength > kBlurThreshold || lens.farBlurStrength > kBlurThreshold) && !dofOff;
  bool bokeh = enabled && lens.physicalLens && !dofOff;
  // Depth blur gives way to depth of field: both end up in dofResult_ and share one composite, so
  // only one of them can run.
  const bool depthBlur = settings_.depthBlur.amount > kBlurThreshold && !dof && !dofOff;
  const bool blurVignette = settings_.blurVignette.amount > kBlurThreshold;
  const bool lutChanged = LutDiffersFromIdentity(settings_.colorLut);
  const bool ghosts = doubleVisionStrength_ > 0.0f;
  const bool colourVignette =
      settings_.colorVignette.colourA.w > kBlurThreshold || settings_.colorVignette.colourB.w > kBlurThreshold;
  const bool lutAmount = settings_.colorLut.amount > 0.0f;
  const bool postAA = antiAliasingMode_ >= 1;
  // Called for its side effect: the first such frame outside a global cinematic makes the rig and
  // its lights.
  if (!IsGlobalCinematicActive()) DynamicLightRig::Get();
  // A physical lens alone is not enough; one of the blur strengths must be above the threshold as
  // well.
  bokeh = bokeh && dof;
  // Leaving here keeps a reflection view from overwriting prevViewProj_ and prevCamera_, which
  // belong to the main view.
  if (reflection) return;
  if (!(postAA || depthBlur || dof || motion || lutChanged || ghosts || colourVignette || blurVignette)) return;
  // After an origin shift the last frame's matrix is in other coordinates and would smear the
  // whole picture. Motion blur is skipped for one frame, and the new matrix stored at the end is
  // usable again.
  if (originShifted_) {
    motion = false;
    originShifted_ = false;
  }

  CountEffectPath(ScreenEffectTotals::kLensFrames);
  const SceneCamera view = GetCurrentSceneCamera();
  Matrix projection, viewProjection;
  BuildPerspectiveMatrix(&projection, view.fieldOfView, view.aspect, view.nearDistance, view.farDistance);
  MatrixMultiply(&viewProjection, projection, camera.viewTransform);
  if (dt > 0.0f) {
    // Carry last frame's view-projection forward for the frames a faster rate skipped.
    Matrix inverse, step;
    // The step is current * inverse(previous), so one multiplication takes the previous matrix
    // exactly onto the current one. A matrix that can't be inverted is replaced by identity.
    if (!MatrixInverse(&inverse, prevViewProj_)) inverse.SetIdentity();
    MatrixMultiply(&step, viewProjection, inverse);
    // prevViewProj_ is both operand and result here, which MatrixMultiply has to allow. The
    // advanced value serves this frame's reprojection only, as the end of Render overwrites it.
    for (int32_t n = ReprojectionSteps(dt); n > 0; --n) MatrixMultiply(&prevViewProj_, step, prevViewProj_);
  }
  Matrix reprojection;
  // Read from right to left: out of this frame's camera space by the camera transform, then into
  // last frame's clip space.
  MatrixMultiply(&reprojection, prevViewProj_, camera.transform);

  IRenderSurface* scene = device->GetSceneColorTarget();
  int32_t sw = 0, sh = 0;
  if (scene != nullptr) {
    sw = scene->GetWidth();
    sh = scene->GetHeight();
  } else {
    device->GetBackBufferSize(&sw, &sh);
  }
  // Negative sizes become 0 before the cast, since -1 would turn into 4294967295.
  const auto width = static_cast<uint32_t>(sw > 0 ? sw : 0);
  const auto height = static_cast<uint32_t>(sh > 0 ? sh : 0);
  const auto w2 = static_cast<uint32_t>(static_cast<float>(width) * 0.5f);
  const auto h2 = static_cast<uint32_t>(static_cast<float>(height) * 0.5f);
  ClearCurrentLights();

  if (motion) {
    CountEffectPath(ScreenEffectTotals::kLensMotionBlur);
    if (objectMotionBlur_) CountEffectPath(ScreenEffectTotals::kLensObjectMotion);
    MotionBlurPass(reprojection, manager, width, height, passMask);
  }
  if (lutChanged || ghosts) UploadLut();
  // This does not depend on dof, so at the highest quality the preparation below runs for every
  // frame that gets this far, while the composite still needs dof or a blur.
  const bool hd = RenderMode == kRenderModeD3D11 && device->GetFeatureLevel() >= kHdFeatureLevel &&
                  settings != nullptr && settings->dofQuality == kHdDofQuality;
  // Motion blur is in this condition because its composite reads halfScene_, which only
  // PreparePass makes.
  if (dof || depthBlur || blurVignette || motion || hd) {
    QueueBindBackBuffer(passMask, kInQueueOrder);
    const bool blur = depthBlur || blurVignette;
    if (hd) {
      CountEffectPath(ScreenEffectTotals::kLensBokehDof);
    } else if (bokeh) {
      CountEffectPath(ScreenEffectTotals::kLensSeparableDof);
    } else if (!dof && blur) {
      CountEffectPath(ScreenEffectTotals::kLensBlurOnly);
    }
    PreparePass(manager, blur, dof, bokeh, hd, w2, h2, passMask);
    if (dof || blur) DofComposite(blur, dof, width, height, passMask);
  }
  if (postAA) PostAntiAliasPass(width, height, passMask);
  // Queued after the composite that reads the surface. The member can be cleared at once because
  // the queued command was given the pointer.
  QueueEvictRenderTarget(dofResult_, passMask, kInQueueOrder);
  dofResult_ = nullptr;
  QueueUnbindBackBuffer(passMask, kInQueueOrder);
  // Has to come before ReleaseFrameTargets, which clears the surfaces it reads. Running after
  // anti-aliasing, it lays the blur over the already smoothed picture.
  if (motion) MotionBlurComposite(passMask);
  ReleaseFrameTargets(passMask);
  if (lutChanged || ghosts || colourVignette || lutAmount) {
    const uint32_t late = OffscreenAlphaRender::TakeLatePassMask();
    FinalComposite(lutChanged, ghosts, lutAmount, late);
  }
  // Stored last, because the reprojection above still needed the previous values.
  prevViewProj_ = viewProjection;
  prevCamera_ = camera.transform;
}


void LensEffectRender::ReleaseFrameTargets(uint32_t passMask) {
  QueueEvictRenderTarget(motionBlurResult_, passMask, kInQueueOrder);
  QueueEvictRenderTarget(objectMotionTarget_, passMask, kInQueueOrder);
  motionBlurResult_ = objectMotionTarget_ = nullptr;
  // The half-size scene is not evicted like the others: it is bound to a global texture slot and
  // its use registered, so draws after this effect can still sample it.
  if (halfScene_ != nullptr) {
    QueueBindGlobalTexture(ScreenRenderMgr::kHalfSceneSlot, halfScene_->GetRenderTexture(), passMask, kInQueueOrder);
    RegisterTargetUse(halfScene_, kHalfSceneUse);
    halfScene_ = nullptr;
  }
}

// Renders the camera's blur at half size and, when objects blur too, their motion into a second
// target and a mix of both into a third. The outcome is in motionBlurResult_ either way.
void LensEffectRender::MotionBlurPass(const Matrix& r, ScreenRenderMgr& manager, uint32_t width, uint32_t height,
                                      uint32_t passMask) {
  // Integer division drops the remainder: a width of 1921 gives 96050 / 100 = 960.
  const auto tw = static_cast<uint32_t>(static_cast<float>(width) * kHalfPercent) / 100;
  const auto th = static_cast<uint32_t>(static_cast<float>(height) * kHalfPercent) / 100;
  IRenderSurface* cameraBlur = NewLensTarget(tw, th);
  LensSetTarget(cameraBlur, nullptr, passMask);
  MaterialParamBlock params = ScreenQuadParams(manager.GetHalfResDepthTexture());
  // Only the parts for x, y and w are sent; the third column is left out. The second is negated
  // because clip-space y rises while texture rows run downwards.
  params.vectors[0] = Column(r, 0);
  const Vector4 second = Column(r, 1);
  params.vectors[1] = {-second.x, -second.y, -second.z, -second.w};
  params.vectors[2] = Column(r, 3);
  LensQuad(kCameraMotionBlurMaterial, params, passMask);
  // With camera blur alone objectMotionTarget_ stays null, and MotionBlurComposite recognises the
  // case by that.
  if (!objectMotionBlur_) {
    LensSetTarget(cameraBlur, manager.GetHalfResDepthBuffer(), passMask);
    motionBlurResult_ = cameraBlur;
    return;
  }
  objectMotionTarget_ = NewLensTarget(width / 2, height / 2);
  LensSetTarget(objectMotionTarget_, manager.GetHalfResDepthBuffer(), passMask);
  // The clear touches colour only, so the half-size depth bound with the target is kept for the
  // object pass queued next.
  g_renderDevice->AddClear(kClearColourOnly, passMask, kInQueueOrder, kObjectMotionClear, 1.0f, 0);
  QueueExecutePasses(kObjectMotionPassMask, passMask, kInQueueOrder);
  IRenderSurface* combined = NewLensTarget(width / 2, height / 2);
  LensSetTarget(combined, nullptr, passMask);
  MaterialParamBlock combine = ScreenQuadParams(SurfaceTextureOf(objectMotionTarget_));
  combine.textures[1] = SurfaceTextureOf(cameraBlur);
  // The shader gets the complement of the amount: 0.3 is sent as 0.7.
  combine.vectors[0] = {1.0f - motionBlurAmount_, 0.0f, 0.0f, 0.0f};
  LensQuad(kObjectMotionCombineMaterial, combine, passMask);
  // The eviction must follow the combining quad, which still reads this surface.
  QueueEvictRenderTarget(cameraBlur, passMask, kInQueueOrder);
  motionBlurResult_ = combined;
}

// Writes the texture immediately and not through the queue. A changed device serial means the
// texture belonged to another device, so it is made again first.
void LensEffectRender::UploadLut() {
  if (g_renderDevice != nullptr && lutDevice_ != g_renderDevice->GetDeviceSerial()) MakeLutTexture();
  if (lutTexture_ == nullptr) return;
  uint8_t* bits = nullptr;
  uint32_t pitch = 0;
  if (!lutTexture_->LockForWriting(&bits, &pitch)) return;
  // The gradient row starts where the texture's own pitch puts it, never right after the
  // tone row: a padded row pitch would otherwise shift it.
  if (pitch >= kLutWidth * kLutTexelBytes) {
    const ColorLut& lut = settings_.colorLut;
    for (uint32_t i = 0; i < kLutEntries; ++i) {
      const uint32_t tone = PackedLutEntry(lut.toneTable[i]);
      const uint32_t gradient = PackedLutEntry(lut.gradientTable[i]);
      memcpy(bits + i * kLutTexelBytes, &tone, kLutTexelBytes);
      memcpy(bits + pitch + i * kLutTexelBytes, &gradient, kLutTexelBytes);
    }
  }
  lutTexture_->UnlockWritten();
}

// Always makes halfScene_. With a blur it also fills dofResult_ in one of three ways: the HD
// bokeh, the separable blur of the circle-of-confusion target, or a single softening quad when
// there is no depth of field.
void LensEffectRender::PreparePass(ScreenRenderMgr& manager, bool blur, bool dof, bool bokeh, bool hd, uint32_t w,
                                   uint32_t h, uint32_t passMask) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // A quarter of a half-size texel is half a full-size one, so the offsets reach the centres of
  // the full-size pixels each output texel covers. At a width of 960 that is 0.25 / 960 = 0.5 /
  // 1920.
  const Vector4 offsets = {-0.25f / fw, -0.25f / fh, 0.25f / fw, 0.25f / fh};
  RenderTexture* motionTexture = SurfaceTextureOf(motionBlurResult_);
  halfScene_ = NewLensTarget(w, h);
  LensSetTarget(halfScene_, nullptr, passMask);
  MaterialParamBlock copy = ScreenQuadParams(motionTexture);
  copy.vectors[0] = consts_.motionBlur;
  copy.vectors[1] = offsets;
  LensQuad(kHalfSceneCopyMaterial, copy, passMask);

  if (dof || hd) {
    IRenderSurface* coc = NewLensTarget(w, h);
    LensSetTarget(coc, nullptr, passMask);
    MaterialParamBlock circle = ScreenQuadParams(motionTexture);
    circle.vectors[0] = offsets;
    circle.vectors[1] = consts_.dofNear;
    circle.vectors[2] = consts_.dofFar;
    circle.vectors[3] = consts_.blurVignette;
    LensQuad(kCircleOfConfusionMaterial, circle, passMask);
    if (!(bokeh || hd)) return;
    const LensDof& lens = settings_.dof;
    float scale = lens.bokehScale;
    // Lens values come from data: a focus at the focal length or a zero aperture gives 0.
    float k = (lens.targetDistance - lens.focalLength) * ReciprocalOrZero(lens.targetDistance * lens.fStop);
    Vector4 multipliers = {1.0f, 1.0f, 1.0f, 1.0f};
    // Only the HD path can arrive here without a physical lens, since bokeh already requires one.
    // Fixed values replace those taken from the lens, and w = 0 tells the shader side apart from
    // the lens case.
    if (!lens.physicalLens) {
      scale = kPlainBokehScale;
      k = 1.0f;
      multipliers.w = 0.0f;
    }
    // The height is that of the half-size target: 540 gives 0.75, and in HD a scale of 8 becomes
    // 6.
    multipliers.y = fh / kBokehReferenceHeight;
    if (hd) scale = scale * fh / kBokehReferenceHeight;
    // The second lane is the negated image distance of a thin lens, f * d / (d - f): for 0.05 and
    // 10 it is -0.0503. Only the HD branch uses these parameters.
    const Vector4 cocParams = {lens.focalLength,
                               -lens.focalLength * lens.targetDistance *
                                   ReciprocalOrZero(lens.targetDistance - lens.focalLength),
                               k, scale};
    dofResult_ = NewLensTarget(w, h);
    LensSetTarget(dofResult_, nullptr, passMask);
    if (hd) {
      float radius = kHdBokehRadius;
      Vector3 focus;
      LensFocusServices& focusServices = GetLensFocusServices();
      if (focusServices.FocusEntityPosition(&focus)) {
        const float dx = focus.x - lookPoint_.x, dy = focus.y - lookPoint_.y;
        // Half the distance in x and y, capped: offsets of 60 and 80 give 100 and so a radius of
        // 50, and the cap applies from 140 on. Without a focus entity the radius stays 35.
        const float half = 0.5f * std::sqrt(dx * dx + dy * dy);
        radius = half < kHdBokehMaxRadius ? half : kHdBokehMaxRadius;
      }
      const bool zoomed = focusServices.IsFocusZoomed();
      // Exists is asked first so that this test never makes the rig itself.
      const bool rigShown = DynamicLightRig::Exists() && DynamicLightRig::Get().IsEnabled();
      multipliers.x = IsGlobalCinematicActive() || rigShown || zoomed ? 0.0f : radius;
      // Changes the member, so the bokeh call below and DofComposite both see it. The
      // circle-of-confusion quad above was already given the earlier value.
      if (zoomed) consts_.blurVignette.x = kZoomedVignetteStart;
      static const BokehKernel kernel = MakeBokehKernel();
      QueueBokehBlur(cocParams, consts_.dofNear, consts_.dofFar, consts_.blurVignette, multipliers, kernel,
                     SurfaceTextureOf(coc), manager.GetHalfResDepthTexture(), passMask, kInQueueOrder);
    } else {
      const Vector4 direction = kFirstLaneOnly;
      dofResult_ = SeparableBlur(coc, ScreenEffectMaterial(kDofBlurMaterial), w, h, passMask, kDofBlurSigma,
                                 kDofBlurSigma, false, direction, direction, 0, 0, 0, true);
    }
    return;
  }
  if (blur) {
    MaterialParamBlock soften = ScreenQuadParams(SurfaceTextureOf(halfScene_));
    // Two perpendicular offsets, (0.5, 1.5) and (1.5, -0.5) in half-size texels, which fall on
    // texel corners when taken from a texel centre.
    soften.vectors[0] = {0.5f / fw, 1.5f / fh, 1.5f / fw, -0.5f / fh};
    dofResult_ = DrawToNewTarget(ScreenEffectMaterial(kHalfSceneBlurMaterial), &soften, w, h, passMask, nullptr);
  }
}

// Draws over the full-size scene, so the texel size sent is the full one. Depth of field takes
// precedence when a vignette blur is also on; without it the call itself implies a blur.
void LensEffectRender::DofComposite(bool /*blur*/, bool dof, uint32_t width, uint32_t height, uint32_t passMask) {
  LensSetTarget(g_renderDevice->GetSceneColorTarget(), nullptr, passMask);
  MaterialParamBlock params = ScreenQuadParams(SurfaceTextureOf(halfScene_));
  params.textures[1] = SurfaceTextureOf(dofResult_);
  params.vectors[0] = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), 0.0f, -1.0f};
  params.vectors[3] = consts_.blurVignette;
  if (dof) {
    params.vectors[1] = consts_.dofNear;
    params.vectors[2] = consts_.dofFar;
  } else {
    params.vectors[1] = consts_.depthBlur;
  }
  LensQuad(dof ? kDofCompositeMaterial : kBlurCompositeMaterial, params, passMask);
}

void LensEffectRender::PostAntiAliasPass(uint32_t width, uint32_t height, uint32_t passMask) {
  CommonRenderDevice* device = g_renderDevice;
  // The scene can't be sampled while it is the render target, so the quad reads a copy. The size
  // arguments are percentages here, not pixels.
  IRenderSurface* copy = device->CreateRenderTarget(kFullOutputPercent, kFullOutputPercent, kPercentSizeTargetFlags, 0);
  QueueCopyRenderTarget(copy, device->GetSceneColorTarget(), passMask, kInQueueOrder);
  LensSetTarget(device->GetSceneColorTarget(), nullptr, passMask);
  MaterialParamBlock params = ScreenQuadParams(SurfaceTextureOf(copy));
  params.vectors[0] = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), 0.0f, 0.0f};
  LensQuad(kPostAntiAliasMaterial, params, passMask);
}

void LensEffectRender::MotionBlurComposite(uint32_t passMask) {
  CommonRenderDevice* device = g_renderDevice;
  LensSetTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), passMask);
  MaterialParamBlock params = ScreenQuadParams(SurfaceTextureOf(motionBlurResult_));
  params.textures[1] = SurfaceTextureOf(halfScene_);
  params.vectors[0] = consts_.motionBlur;
  // No object target means one quad over the whole picture, without stencil words.
  if (objectMotionTarget_ == nullptr) {
    params.vectors[1] = kFirstLaneOnly;
    LensQuad(kMotionBlurCompositeMaterial, params, passMask);
    return;
  }
  // The stencil keeps the camera blur off the moving objects and the object blur on them.
  static_assert(sizeof(StencilRecord) == sizeof(Vector4));
  // Each record has its own element, so pointing extraVector at the second leaves the words of the
  // first quad unchanged.
  Vector4 stencilWords[2];
  memcpy(&stencilWords[0], &kCameraMotionStencil, sizeof(Vector4));
  memcpy(&stencilWords[1], &kObjectMotionStencil, sizeof(Vector4));
  params.extraVector = &stencilWords[0];
  LensQuad(kMotionBlurCompositeMaterial, params, passMask);
  params.textures[0] = SurfaceTextureOf(objectMotionTarget_);
  params.extraVector = &stencilWords[1];
  LensQuad(kMotionBlurCompositeMaterial, params, passMask);
}

void LensEffectRender::FinalComposite(bool lutChanged, bool ghosts, bool lutAmount, uint32_t passMask) {
  // UploadLut makes the same check but is skipped when only the vignette or the LUT amount is
  // active, so it is repeated before the texture is used.
  if (g_renderDevice != nullptr && lutDevice_ != g_renderDevice->GetDeviceSerial()) MakeLutTexture();
  const bool backBuffer = lutChanged || ghosts || lutAmount;
  if (backBuffer) QueueBindBackBuffer(passMask, kInQueueOrder);
  LensSetTarget(g_renderDevice->GetSceneColorTarget(), nullptr, passMask);
  // The first match wins: a changed LUT with ghosts takes the combined material, ghosts alone
  // their own, and the amount counts only without either. A frame with just the colour vignette
  // ends at the plain one.
  const uint32_t material = lutChanged ? (ghosts ? kFinalLutGhostsMaterial : kFinalLutMaterial)
                            : ghosts   ? kFinalGhostsMaterial
                            : lutAmount ? kFinalAmountMaterial
                                        : kFinalPlainMaterial;
  MaterialParamBlock params = ScreenQuadParams(dynamic_cast<RenderTexture*>(lutResource_));
  params.vectors[0] = consts_.vignetteColourA;
  params.vectors[1] = consts_.vignetteColourB;
  // Without ghosts, neutral constants and a blend of 0 are sent, so nothing is left over from an
  // earlier ghost frame.
  params.vectors[2] = ghosts ? ghostConsts_[0] : kNoGhost;
  params.vectors[3] = ghosts ? ghostConsts_[1] : kNoGhost;
  params.vectors[4] = {ghosts ? ghostBlend_ : 0.0f, 0.0f, 0.0f, 0.0f};
  params.vectors[5] = consts_.lut;
  params.vectors[6] = consts_.vignetteShape;
  params.vectors[7] = consts_.grain;
  LensQuad(material, params, passMask);
  CountEffectPath(ScreenEffectTotals::kLensFinalComposites);
  NoteEffectFinalMaterial(material);
  // Uses the same condition as the bind above, so that the two stay paired.
  if (backBuffer) QueueUnbindBackBuffer(passMask, kInQueueOrder);
}

}  // namespace zyn
