/*
 * Queues a view's bloom, light shafts, composite and eye adaptation as full-screen draws. Render
 * gathers the settings and projects the sun first, then the passes hand their targets on through
 * members: BrightPass fills brightTarget_, BloomChain replaces it with a thresholded one and blurs
 * that into bloomQuarter_ and an eighth-size copy into bloomEighth_, and ShaftPass reads whichever
 * bright target is current. Composite joins the results and resets these members, so it has to
 * follow the other three. The two adaptation targets outlive the frame and swap roles through
 * adaptationIndex_, while g_flags is shared by all instances in the process.
 */
#include "game/render/screen/BloomRender.h"

#include <algorithm>

#include "engine/camera/CameraState.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/IRenderScene.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GraphicsOverride.h"
#include "game/render/ScreenQuads.h"
#include "game/render/ShaderConstants.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "game/render/screen/ScreenTargetDraws.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

// The eighth-size targets need a scene at least this large on each side.
constexpr uint32_t kSmallestScene = 8;
constexpr Vector4 kFirstComponent = {1.0f, 0.0f, 0.0f, 0.0f};
// Texture indices of the composite. The quarter texture is placed by Block, which fills index 0,
// hence the static_assert in Composite.
enum CompositeSlot : uint32_t { kQuarterSlot = 0, kEighthSlot = 1, kShaftSlot = 3 };
enum AdaptSlot : uint32_t { kMeasuredSlot = 0, kPreviousSlot = 1 };
// The sun's screen position is held within this far beyond each edge; its shafts fade out
// over the screen width beyond kShaftFadeStart.
constexpr float kSunScreenLow = -0.5f;
constexpr float kSunScreenHigh = 1.5f;
constexpr float kShaftLengthSteps = 15.0f;
constexpr float kShaftStepDivisor = 32.0f;
constexpr float kEuler = 2.7182818f;
// The reduction goes by quarters while the side is at least this, then by halves.
constexpr uint32_t kQuarterStepFloor = 6;
constexpr uint32_t kClearColour = 2;
constexpr Vector4 kAdaptationStart = {0.0f, 0.0f, 0.0f, 1.0f};

struct ProcessFlags {
  bool noAutoExposure = false;
  bool adaptationCleared[2] = {false, false};
};
ProcessFlags g_flags;

// The block starts zeroed, so vectors and textures a pass does not set stay 0.
MaterialParamBlock Block(RenderTexture* texture0) {
  MaterialParamBlock block = {};
  block.textures[0] = texture0;
  block.secondFloat = 1.0f;
  return block;
}

// A null surface becomes a null texture, so Composite can run when the chain or the shafts were
// skipped.
RenderTexture* TargetTexture(IRenderSurface* surface) { return surface != nullptr ? surface->GetRenderTexture() : nullptr; }

// c0 of a threshold ramp: a slope and offset from low to high, none for an empty ramp.
Vector4 ThresholdRamp(float low, float high) {
  // Written as a negated test so that NaN also ends here, and equal bounds never divide by zero.
  // For low 1 and high 3 the slope is 0.5 and the offset -0.5, taking 1 to 0 and 3 to 1.
  if (!(high > low)) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float r = 1.0f / (high - low);
  return {r, -low * r, 0.0f, 0.0f};
}

// How much of the shafts stays for a screen coordinate of the sun beyond the screen's edge.
float EdgeFade(float a) {
  // Stays 1 from -0.5 to 1.5. At -0.8 the sun is 0.3 beyond, which leaves 0.7; from 2.5 on nothing
  // is left.
  float beyond = 0.0f;
  if (a < kSunScreenLow) beyond = kSunScreenLow - a;
  if (a > kSunScreenHigh) beyond = a - kSunScreenHigh;
  return 1.0f - std::min(1.0f, beyond);
}

uint32_t LuminanceFormat() {
  return RenderMode == kRenderModeD3D11 ? BloomRender::kLuminanceFormatD3D11 : BloomRender::kLuminanceFormatD3D9;
}

}  // namespace

bool BloomRender::IsAutoExposureDisabled() { return g_flags.noAutoExposure; }
void BloomRender::SetAutoExposureDisabled(bool disabled) { g_flags.noAutoExposure = disabled; }
void BloomRender::ForgetAdaptationClears() { g_flags.adaptationCleared[0] = g_flags.adaptationCleared[1] = false; }

BloomRender::BloomRender() {
  MakeAdaptationTargets();
  // Set here but not cleared for other back ends, so an earlier SetAutoExposureDisabled(true)
  // stays in force when a new instance is made.
  if (RenderMode == kRenderModeD3D9) g_flags.noAutoExposure = true;
}

// The kept targets go back to the device that made them; a device made anew since took its
// resources with the old one.
BloomRender::~BloomRender() {
  if (g_renderDevice == nullptr || g_renderDevice != adaptationDevice_) return;
  for (IRenderSurface* target : adaptation_)
    if (target != nullptr) target->Release();
}

void BloomRender::MakeAdaptationTargets() {
  CommonRenderDevice* device = g_renderDevice;
  adaptationDevice_ = device;
  // Old pointers are dropped without a release: after construction this runs only when the device
  // has changed, and the old targets went with the old device.
  adaptation_[0] = adaptation_[1] = nullptr;
  if (device == nullptr) return;
  for (IRenderSurface*& target : adaptation_)
    target = device->CreateRenderTarget(1, 1, kAdaptationFlags, LuminanceFormat());
}

Vector4 BloomRender::GetSunDirection() const {
  const Vector3 direction = QuaternionRotate(blended_.sunRotation, {0.0f, 0.0f, 1.0f, 0.0f});
  return {direction.x, direction.y, direction.z, 0.0f};
}

void BloomRender::GatherSettings(int32_t streamUnitId, const CameraState& camera) {
  GraphicsOverrideBlock& overrides = GameRenderFront::Get().GetViewRecord(-1).overrides;
  blended_ = GatherBloomSettings(streamUnitId, camera.viewTransform, overrides.GetLayers(kOverrideScatterBloom),
                                 overrides.GetLayers(kOverrideTonemap));
  // The constants follow from the blended settings, so they come after the gather. The exposure is
  // passed on even in frames where Render then returns without drawing.
  tone_ = ComputeToneMapConstants(blended_.settings);
  GameRenderFront::Get().SetExposure(-1, tone_.viewExposure, tone_.adaptationOffset, tone_.adaptationRange);
}

// Returns whether shafts should be drawn. It also leaves the sun's screen position behind, which
// BrightPass reads even when the answer is false.
bool BloomRender::PrepareShafts() {
  const BloomSettings& s = blended_.settings;
  shaftIntensity_ = 0.0f;
  // Without a sun the position stays at -1, off the screen.
  sunScreenX_ = sunScreenY_ = -1.0f;
  if (!(blended_.sunWeight > 0.0f)) return false;
  const Vector4 sun = GetSunDirection();
  const IRenderScene* scene = g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr;
  const Matrix* viewProjection = scene != nullptr ? scene->GetViewProjectionMatrix() : nullptr;
  if (viewProjection != nullptr) {
    const Matrix& m = *viewProjection;
    float p[4];
    // The direction is transformed as a row vector with w = 1, which is why the matrix's fourth
    // row is added.
    for (int i = 0; i < 4; ++i) p[i] = sun.x * m.m[0][i] + sun.y * m.m[1][i] + sun.z * m.m[2][i] + m.m[3][i];
    // Maps -1..1 after the divide to 0..1: 1 over a w of 2 gives 0.75. A w of 0 skips the divide
    // and keeps the raw value.
    sunScreenX_ = p[3] != 0.0f ? p[0] / p[3] * 0.5f + 0.5f : p[0];
    sunScreenY_ = p[3] != 0.0f ? p[1] / p[3] * 0.5f + 0.5f : p[1];
  }
  // Tested only after the projection, so that the bright pass has the sun's position when bloom
  // runs without shafts.
  if (ScreenRenderMgr::IsReflectionPassActive() || ScreenRenderMgr::IsPostProcessDisabled() || s.shaftsEnabled == 0)
    return false;
  // A sun at or below z = 0 gives no shafts. With z 0.5, screen x 1.75 and y 0.5, k is 0.5 * 0.75
  // * 1 = 0.375.
  const float k = std::max(0.0f, sun.z) * EdgeFade(sunScreenX_) * EdgeFade(sunScreenY_);
  shaftIntensity_ = s.shaftIntensityScale * blended_.sunWeight * k;
  if (!(shaftIntensity_ > 0.0f)) return false;
  // Held in range only after EdgeFade has seen the true position; clamped earlier, the fade would
  // always be 1.
  sunScreenX_ = std::clamp(sunScreenX_, kSunScreenLow, kSunScreenHigh);
  sunScreenY_ = std::clamp(sunScreenY_, kSunScreenLow, kSunScreenHigh);
  // Exponential falloff along the shaft: weight 0 is 1, and with a decay of 2 weight 8 is e^-1,
  // about 0.37. The exponent stops at 15/16 of the decay.
  for (uint32_t i = 0; i < kShaftWeights; ++i)
    shaftWeights_[i] = Pow(kEuler, -(static_cast<float>(i) / static_cast<float>(kShaftWeights)) * s.shaftDecay);
  return true;
}

void BloomRender::Render(float, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr&, uint32_t passMask) {
  // Other passes leave the members as the last colour pass set them, so the getters keep returning
  // that frame's values.
  if (passMask != ScreenRenderMgr::GetColourPassMask()) return;
  // Comes before the early returns, so settings, tone constants and exposure are current even in a
  // frame that draws nothing.
  GatherSettings(streamUnitId, camera);
  const BloomSettings& s = blended_.settings;
  SetRegister7W(s.sharedShaderValue);
  const bool runChain = !ScreenRenderMgr::IsReflectionPassActive() && !ScreenRenderMgr::IsPostProcessDisabled() &&
                        (s.bloomEnabled != 0 || s.toneMapEnabled != 0);
  // Called whether or not the chain runs, since it also resets the shaft intensity and sun
  // position of the previous frame.
  const bool runShafts = PrepareShafts();
  CommonRenderDevice* device = g_renderDevice;
  IRenderSurface* scene = device != nullptr ? device->GetSceneColorTarget() : nullptr;
  if ((!runChain && !runShafts) || scene == nullptr) return;
  // A negative size would turn huge in the unsigned cast, so it becomes 0 first and fails the size
  // test below.
  const auto width = static_cast<uint32_t>(std::max(scene->GetWidth(), 0));
  const auto height = static_cast<uint32_t>(std::max(scene->GetHeight(), 0));
  // A side of 7 shifted right by 3 is 0, which would ask for an empty eighth-size target.
  if (width < kSmallestScene || height < kSmallestScene) return;
  // A pass that is skipped must leave null here, because Composite takes its textures from these
  // members.
  brightTarget_ = bloomQuarter_ = bloomEighth_ = shaftTarget_ = nullptr;
  BrightPass(width, height, passMask);
  if (runChain) BloomChain(width, height, passMask);
  if (runShafts) ShaftPass(width, height, passMask);
  Composite(passMask);
  // Runs after the composite because it measures and then corrects the scene the composite has
  // drawn. The test matches the composite's choice of the adaptive material, so the two must
  // change together.
  if (s.toneMapEnabled != 0 && s.autoExposure != 0 && !g_flags.noAutoExposure) EyeAdaptation(passMask);
  // Next time the target just written becomes the previous value. Frames that returned earlier do
  // not swap.
  adaptationIndex_ ^= 1;
}

void BloomRender::BrightPass(uint32_t width, uint32_t height, uint32_t passMask) {
  ClearCurrentLights();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float w4 = static_cast<float>(width >> 2), h4 = static_cast<float>(height >> 2);
  const float* bright = blended_.settings.brightParams;
  const float scale = tone_.exposureScale;
  MaterialParamBlock params = Block(nullptr);  // the material reads the bound scene copy
  params.vectors[0] = {-1.0f / w, -1.0f / h, 1.0f / w, 1.0f / h};
  params.vectors[1] = {sunScreenX_, sunScreenY_, bright[2], ReciprocalOrZero(bright[3])};
  // The thresholds are scaled by the exposure, and the upper one is never below bright[1].
  params.vectors[2] = {std::max(bright[1], bright[4]) * scale, bright[1] * scale, bright[0], 0.0f};
  // Half a texel of the quarter target, then its height over width: a 1920 x 1080 scene gives 270
  // / 480 = 0.5625.
  params.vectors[3] = {0.5f / w4, 0.5f / h4, h4 / w4, 0.0f};
  // The scene copy has to be bound before the draw that samples it and unbound after; the shared
  // queue-order key keeps the three in this sequence.
  QueueBindBackBuffer(passMask, kInQueueOrder);
  brightTarget_ = DrawToNewTarget(ScreenEffectMaterial(kBrightPassMaterial), &params, width >> 2, height >> 2,
                                  passMask, nullptr);
  QueueUnbindBackBuffer(passMask, kInQueueOrder);
}

// For a 1920 x 1080 scene the chain works at 480 x 270 and 240 x 135. Without a bright target it
// leaves both bloom members null, and the composite gets no bloom textures.
void BloomRender::BloomChain(uint32_t width, uint32_t height, uint32_t passMask) {
  if (brightTarget_ == nullptr) return;
  ClearCurrentLights();
  const BloomSettings& s = blended_.settings;
  const uint32_t w4 = width >> 2, h4 = height >> 2, w8 = width >> 3, h8 = height >> 3;
  const float qx = 0.5f / static_cast<float>(w4), qy = 0.5f / static_cast<float>(h4);
  MaterialParamBlock down = Block(TargetTexture(brightTarget_));
  down.vectors[0] = {-qx, -qy, qx, qy};
  down.vectors[1] = {s.bloomIntensity, 0.0f, 0.0f, 0.0f};
  // The eighth-size copy is taken before the quarter threshold replaces brightTarget_, so each
  // size applies its own ramp to unthresholded colour. The bright target is read again below,
  // hence the null last argument.
  IRenderSurface* eighth = DrawToNewTarget(ScreenEffectMaterial(kDownsampleMaterial), &down, w8, h8, passMask, nullptr);

  Material* threshold = ScreenEffectMaterial(kThresholdMaterial);
  MaterialParamBlock quarterRamp = Block(TargetTexture(brightTarget_));
  quarterRamp.vectors[0] = ThresholdRamp(s.quarterThresholdLow, s.quarterThresholdHigh);
  // From here on brightTarget_ is the thresholded image, and ShaftPass draws from that when the
  // chain has run.
  brightTarget_ = DrawToNewTarget(threshold, &quarterRamp, w4, h4, passMask, brightTarget_);
  MaterialParamBlock eighthRamp = Block(TargetTexture(eighth));
  eighthRamp.vectors[0] = ThresholdRamp(s.eighthThresholdLow, s.eighthThresholdHigh);
  IRenderSurface* eighthThreshold = DrawToNewTarget(threshold, &eighthRamp, w8, h8, passMask, eighth);

  Material* blur = ScreenEffectMaterial(kBloomBlurMaterial);
  const float quarterSigma = s.quarterBlurSigma, eighthSigma = s.eighthBlurSigma;
  // The vertical sigma is the horizontal one times its scale, so a scale other than 1 stretches
  // the glow. Unlike the eighth-size blur, this call does not pass the final true: brightTarget_
  // is still needed by ShaftPass, and Composite evicts it.
  bloomQuarter_ = SeparableBlur(brightTarget_, blur, w4, h4, passMask, quarterSigma,
                                quarterSigma * s.quarterBlurVerticalScale, false, kFirstComponent, kFirstComponent);
  bloomEighth_ = SeparableBlur(eighthThreshold, blur, w8, h8, passMask, eighthSigma,
                               eighthSigma * s.eighthBlurVerticalScale, false, kFirstComponent, kFirstComponent, 0, 0,
                               0, true);
}

void BloomRender::ShaftPass(uint32_t width, uint32_t height, uint32_t passMask) {
  if (brightTarget_ == nullptr) return;
  ClearCurrentLights();
  const BloomSettings& s = blended_.settings;
  const uint32_t w4 = width >> 2, h4 = height >> 2;
  MaterialParamBlock params = Block(TargetTexture(brightTarget_));
  // The mean of the intensity with and without the exposure divided out: 0.8 at an exposure scale
  // of 2 gives 0.5 * (0.4 + 0.8) = 0.6, and a scale of 1 leaves it unchanged.
  const float strength = 0.5f * (shaftIntensity_ * ReciprocalOrZero(tone_.exposureScale) + shaftIntensity_);
  params.vectors[0] = {sunScreenX_, sunScreenY_, strength, s.shaftParam};
  params.vectors[1] = {s.shaftLength / kShaftLengthSteps, 0.0f, static_cast<float>(w4 * 2) / kShaftStepDivisor,
                       static_cast<float>(h4 * 2) / kShaftStepDivisor};
  // Packs the 16 weights four to a vector into vectors 2 to 5, so the constant after them lands in
  // vector 6. Changing kShaftWeights moves that slot and must match the shader.
  for (uint32_t i = 0; i < kShaftWeights / 4; ++i) {
    const float* w = &shaftWeights_[i * 4];
    params.vectors[2 + i] = {w[0], w[1], w[2], w[3]};
  }
  params.vectors[2 + kShaftWeights / 4] = kFirstComponent;
  IRenderSurface* shafts = DrawToNewTarget(ScreenEffectMaterial(kShaftMaterial), &params, w4, h4, passMask, nullptr);
  CountEffectPath(ScreenEffectTotals::kBloomShafts);
  shaftTarget_ = SeparableBlur(shafts, ScreenEffectMaterial(kShaftBlurMaterial), w4, h4, passMask, 0.0f, 0.0f, true,
                               kFirstComponent, kFirstComponent, 0, 0, 0, true);
}

void BloomRender::Composite(uint32_t passMask) {
  CommonRenderDevice* device = g_renderDevice;
  const BloomSettings& s = blended_.settings;
  // The chain left its last target bound: the composite goes back over the scene.
  device->AddSetRenderTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), 0, passMask,
                             kInQueueOrder);
  // The chain and the shafts were its last readers and their draws are already queued, so the
  // bright target can go before the composite draws.
  QueueEvictRenderTarget(brightTarget_, passMask, kInQueueOrder);
  MaterialParamBlock params = Block(TargetTexture(bloomQuarter_));
  params.textures[kEighthSlot] = TargetTexture(bloomEighth_);
  params.textures[kShaftSlot] = TargetTexture(shaftTarget_);
  static_assert(kQuarterSlot == 0);
  params.vectors[0] = {s.bloomTint[0], s.bloomTint[1], s.bloomTint[2], 0.0f};
  params.vectors[2] = kFirstComponent;
  const bool toneMap = s.toneMapEnabled != 0;
  // Auto exposure in the settings is not enough; the process-wide switch sends the composite to
  // the fixed tone-mapped material instead.
  const bool adaptive = s.autoExposure != 0 && !g_flags.noAutoExposure;
  uint32_t material = kCompositeMaterial;
  ScreenEffectTotals::Path path = ScreenEffectTotals::kBloomPlainComposite;
  if (toneMap) {
    // The tone-mapped materials replace the scene, so they need it as a bound copy and a blend
    // mode of their own. The plain composite does without both.
    QueueBindBackBuffer(passMask, kInQueueOrder);
    QueueSetBlendMode(kCompositeBlendWord, 0, 0, passMask, kInQueueOrder);
    material = adaptive ? kAdaptiveCompositeMaterial : kToneMappedCompositeMaterial;
    path = adaptive ? ScreenEffectTotals::kBloomAdaptiveComposite : ScreenEffectTotals::kBloomToneMappedComposite;
    // The curve constants go only to the fixed material; for the adaptive one vectors 1, 3 and 4
    // stay 0.
    if (!adaptive) {
      params.vectors[1] = tone_.t0;
      params.vectors[3] = tone_.t1;
      params.vectors[4] = tone_.t2;
    }
  }
  DrawScreenQuad(ScreenEffectMaterial(material), &params, 0.0f, false, passMask, kInQueueOrder);
  CountEffectPath(path);
  // Queued behind the composite draw, which still reads these three targets.
  for (IRenderSurface* read : {bloomQuarter_, bloomEighth_, shaftTarget_}) QueueEvictRenderTarget(read, passMask, kInQueueOrder);
  if (toneMap) {
    QueueRestoreBlendMode(passMask, kInQueueOrder);
    QueueUnbindBackBuffer(passMask, kInQueueOrder);
  }
  // The targets last only for the frame, so no pointer to them may remain for a later pass.
  brightTarget_ = bloomQuarter_ = bloomEighth_ = shaftTarget_ = nullptr;
}

void BloomRender::EyeAdaptation(uint32_t passMask) {
  CommonRenderDevice* device = g_renderDevice;
  // A new device means new targets. This has to come before `into` is read, or it would point at a
  // target of the old device.
  if (device != adaptationDevice_) MakeAdaptationTargets();
  IRenderSurface* into = adaptation_[adaptationIndex_];
  if (device == nullptr || into == nullptr) return;
  CountEffectPath(ScreenEffectTotals::kBloomAdaptations);
  ClearCurrentLights();
  QueueBindBackBuffer(passMask, kInQueueOrder);
  const MaterialParamBlock measure = Block(nullptr);
  IRenderSurface* level =
      DrawToNewTarget(ScreenEffectMaterial(kLuminanceMaterial), &measure, kLuminanceSize, kLuminanceSize, passMask,
                      nullptr, kLuminanceExtraFlags, kLuminanceFormatD3D11, kLuminanceFormatD3D9);
  QueueUnbindBackBuffer(passMask, kInQueueOrder);
  // The side goes 128, 32, 8, 2, 1: quarters down to 8, then a half, since dividing 2 by 4 would
  // give 0. The step that reaches 1 uses its own material, and a failed target ends the loop.
  for (uint32_t side = kLuminanceSize; level != nullptr && side > 1;) {
    side = side >= kQuarterStepFloor ? side / 4 : side / 2;
    MaterialParamBlock reduce = Block(level->GetRenderTexture());
    // The texel size is that of the target being written, not of the larger one being read.
    const float texel = 1.0f / static_cast<float>(side);
    reduce.vectors[0] = {texel, texel, 0.0f, 0.0f};
    level = DrawToNewTarget(ScreenEffectMaterial(side == 1 ? kLastLuminanceReduceMaterial : kLuminanceReduceMaterial),
                            &reduce, side, side, passMask, level, kLuminanceExtraFlags, kLuminanceFormatD3D11,
                            kLuminanceFormatD3D9);
  }
  if (level == nullptr) return;

  // Adapt from last frame's value, or from this frame's own the first time a target is used.
  device->AddSetRenderTarget(into, nullptr, 0, passMask, kInQueueOrder);
  MaterialParamBlock adapt = Block(level->GetRenderTexture());
  // A reference, so setting it below marks this target in g_flags for later frames.
  bool& cleared = g_flags.adaptationCleared[adaptationIndex_];
  if (!cleared) {
    device->AddClear(kClearColour, passMask, kInQueueOrder, kAdaptationStart, 1.0f, 0);
    // With this frame's measurement as both inputs, adaptation starts at the current brightness
    // instead of drifting there from the clear value.
    adapt.textures[kPreviousSlot] = level->GetRenderTexture();
    cleared = true;
  } else {
    // The other target holds the value written before the last swap.
    adapt.textures[kPreviousSlot] = TargetTexture(adaptation_[adaptationIndex_ ^ 1]);
  }
  static_assert(kMeasuredSlot == 0);
  // Scaling by frame time ties the step to elapsed time rather than to the number of frames: a
  // speed of 2 and a frame time of 0.016 give 0.032.
  adapt.vectors[0] = {blended_.settings.adaptationSpeed * GetSystemObjectState().frameTime, 0.0f, 0.0f, 0.0f};
  DrawScreenQuad(ScreenEffectMaterial(kAdaptationMaterial), &adapt, 0.0f, false, passMask, kInQueueOrder);
  QueueEvictRenderTarget(level, passMask, kInQueueOrder);

  // The adaptation draw left the 1 x 1 target bound, so the scene has to be the target again
  // before the exposure is applied to it.
  device->AddSetRenderTarget(device->GetSceneColorTarget(), device->GetSceneDepthTarget(), 0, passMask, kInQueueOrder);
  QueueBindBackBuffer(passMask, kInQueueOrder);
  // Reads the value adapted just above, so the correction takes effect in the same frame.
  MaterialParamBlock apply = Block(into->GetRenderTexture());
  apply.vectors[0] = {blended_.settings.exposureKey, 0.0f, 0.0f, 0.0f};
  DrawScreenQuad(ScreenEffectMaterial(kExposureApplyMaterial), &apply, 0.0f, false, passMask, kInQueueOrder);
  QueueUnbindBackBuffer(passMask, kInQueueOrder);
}

}  // namespace zyn
