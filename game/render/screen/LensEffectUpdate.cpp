// The lens effect's settings and constants of a frame: the camera unit's blocks, its
// neighbours by their weights, the camera's lens values, the view's override layers, the
// motion-blur ramp, the shader constants, grain and double vision.
#include <cmath>
#include <cstring>

#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraState.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/ObjectMotionBlur.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/resources/IWritableTexture.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/script/natives/game/GameGlobalsServices.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/ViewUnits.h"
#include "game/render/screen/BloomSettings.h"
#include "game/render/screen/LensEffectRender.h"
#include "game/render/screen/ScreenEffectParams.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

constexpr float kDepthUnit = 0.005f;  // motion-blur depths are stored in 1/200ths
// Strengths and amounts are kept as percentages, so 50 becomes 0.5 here before it is squared or
// handed to the shaders.
constexpr float kLensPercentUnit = 0.01f;
// Must stay above kBlurThreshold (0.01), or HasBlur would still report no blur after
// UpdateSettings forces this value in. Squared as a percentage it comes to 0.00000004, far too
// weak to show.
constexpr float kForcedNearBlur = 0.02f;
constexpr float kForcedFocus = 1.0f;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr uint32_t kMotionBlurRegister = 5;
constexpr uint32_t kLaneW = 3;
// These minimum spans are the floor for end minus start wherever a range is divided by, so an
// empty or reversed range gives a steep ramp instead of a division by zero or a negative slope.
constexpr float kSmallestDepthSpan = 0.001f;
constexpr float kSmallestDepthBlurSpan = 0.1f;
constexpr float kSmallestVignetteSpan = 0.01f;
constexpr float kLutScale = 25.0f;
constexpr uint32_t kGrainMask = 63;
constexpr float kGrainSteps = 64.0f;
constexpr int32_t kFirstNoBlurGameMode = 2;
// Double vision: the phases' rates per unit of the rate value, and of the strength.
constexpr float kPhaseRates[LensEffectRender::kPhaseCount - 1] = {2.565634f, 1.9024088f, 2.1118484f, 1.6929693f};
constexpr float kBlendPhaseRate = 1.3962634f;
// The subtractions a phase gets before the rest is taken off at once: a phase from data far
// beyond a turn never keeps the frame in the loop.
constexpr uint32_t kMaxPhaseSubtractions = 8;
constexpr float kGhostMotionShare = 0.1f;
constexpr float kGhostOffsetScale = 0.05f;
constexpr float kGhostResetSquared = 1e8f;
constexpr float kGhostNearK = 0.07f, kGhostFarK = 0.09f;
constexpr float kGhostBlendScale = 0.2f, kGhostBlendBase = 0.5f;

// A NaN fails the first comparison and comes back as lo, so the result stays within the bounds
// whatever the input.
float ClampTo(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }
// Argument order matters for a NaN: in a it yields b, in b it yields b as well, so the floor
// constants are passed second.
float Larger(float a, float b) { return a > b ? a : b; }

// Gives null for a null unit as well as for a unit without settings, so callers test the result
// and not the unit.
const UnitEnvironment* EnvironmentOf(const StreamUnit* unit) {
  return unit != nullptr ? reinterpret_cast<const UnitEnvironment*>(unit->partSettings) : nullptr;
}

// Measures the scene colour target when there is one, since it may differ in size from the back
// buffer. Without a device the size is 0 x 0, which is harmless here because the size feeds the
// grain scale and no division.
void SceneSize(float* width, float* height) {
  int32_t w = 0, h = 0;
  CommonRenderDevice* device = g_renderDevice;
  if (device != nullptr) {
    if (IRenderSurface* target = device->GetSceneColorTarget()) {
      w = target->GetWidth();
      h = target->GetHeight();
    } else {
      device->GetBackBufferSize(&w, &h);
    }
  }
  *width = static_cast<float>(w);
  *height = static_cast<float>(h);
}

// One side is enough, and the test is strict: a strength of exactly 0.01 counts as no blur.
bool HasBlur(const LensDof& dof) {
  return dof.nearBlurStrength > LensEffectRender::kBlurThreshold || dof.farBlurStrength > LensEffectRender::kBlurThreshold;
}

// Phases only ever wrap down: one below a turn stays. A non-finite phase restarts at 0, and
// one far beyond a turn loses its whole turns at once instead of looping.
float WrapPhase(float phase) {
  constexpr float kTurn = LensEffectRender::kPhaseWrap;
  if (!std::isfinite(phase)) return 0.0f;
  if (phase < kTurn) return phase;
  // A phase of 7.0 leaves after one subtraction as about 0.717. A phase of 100 uses up all eight,
  // is still at about 49.73, and the next line takes off seven more turns to reach about 5.75.
  for (uint32_t i = 0; i < kMaxPhaseSubtractions && phase >= kTurn; ++i) phase -= kTurn;
  if (phase >= kTurn) phase -= std::floor(phase / kTurn) * kTurn;
  // Rounding of a huge phase can leave it outside the turn; it starts again.
  return phase >= 0.0f && phase < kTurn ? phase : 0.0f;
}

// The distance from `from` to the instance of a stored handle; -1 when it names none.
float DistanceToHandle(const uint32_t (&handle)[2], const Vector3& from) {
  // An all-zero handle means no focus instance and skips the lookup. A handle whose instance is
  // not found gives the same -1, so the caller can't tell the two apart.
  if (handle[0] == 0 && handle[1] == 0) return -1.0f;
  const Instance* instance = FindInstance(handle[0], handle[1]);
  return instance != nullptr ? Distance(from, instance->position) : -1.0f;
}

// Falls back to the origin when there is no device or no current scene.
Vector3 CameraPosition() {
  Vector4 position = {};
  const IRenderScene* scene = g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr;
  if (scene != nullptr) scene->GetCameraPosition(&position);
  return {position.x, position.y, position.z, 0.0f};
}

}  // namespace

const RenderDeviceSettings* LensEffectRender::DeviceSettings() {
  IPCDeviceManager* manager = GetDeviceManager();
  return manager != nullptr ? manager->GetSettings() : nullptr;
}

LensEffectRender::LensEffectRender() {
  // Gives the first frame defined matrices to compare with; until a later frame replaces them,
  // movement is measured against a camera at the origin.
  prevViewProj_.SetIdentity();
  prevCamera_.SetIdentity();
  MakeLutTexture();
}

LensEffectRender::~LensEffectRender() {
  // The texture belongs to the device that made it: one gone before the effect took it along.
  if (lutResource_ != nullptr && g_renderDevice != nullptr && lutDevice_ == g_renderDevice->GetDeviceSerial())
    lutResource_->Release();
}

void LensEffectRender::MakeLutTexture() {
  CommonRenderDevice* device = g_renderDevice;
  lutDevice_ = device != nullptr ? device->GetDeviceSerial() : 0;
  lutResource_ = device != nullptr ? device->CreateProceduralTexture(kLutWidth, kLutHeight, 1, 0, 0) : nullptr;
  // Both pointers refer to one object, and the reference is released through lutResource_ alone.
  // The cast of a null resource is null too, so users must test lutTexture_ before writing.
  lutTexture_ = dynamic_cast<IWritableTexture*>(lutResource_);
}

// The offset itself is not needed: the stored matrices are in the old coordinates, so a flag is
// enough to say that the next comparison would mistake the shift for camera movement.
void LensEffectRender::ShiftOrigin(const Vector3&) { originShifted_ = true; }

int32_t LensEffectRender::ReprojectionSteps(float dt) {
  if (!(dt > 0.0f)) return 0;
  // Rounds the frame rate to whole multiples of 30 and takes one off: 90 frames a second gives 3 -
  // 0.5 = 2.5, cut to 2. The half also absorbs jitter, so 118 frames a second still gives 3 like
  // 120. The negated tests around it turn a NaN into 0 steps.
  const float steps = (1.0f / dt) / 30.0f - 0.5f;
  if (!(steps > 0.0f)) return 0;
  // A near-zero frame time (a slowed clock) would ask for millions of steps: the frame hangs.
  return steps < static_cast<float>(kMaxReprojectionSteps) ? static_cast<int32_t>(steps) : kMaxReprojectionSteps;
}

bool LensEffectRender::HdBokehAvailable() {
  const RenderDeviceSettings* settings = LensEffectRender::DeviceSettings();
  // The device is tested for null before its feature level is read, so the order of these
  // conditions matters. A missing settings record also means no HD bokeh.
  return !ScreenRenderMgr::IsReflectionPassActive() && !ScreenRenderMgr::IsPostProcessDisabled() &&
         RenderMode == kRenderModeD3D11 && g_renderDevice != nullptr &&
         g_renderDevice->GetFeatureLevel() >= kHdFeatureLevel && settings != nullptr &&
         settings->dofQuality == kHdDofQuality;
}

void LensEffectRender::Update(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr&) {
  // The object-motion pass runs after every other pass, once per device.
  static uint32_t moved = 0;
  if (g_renderDevice != nullptr && moved != g_renderDevice->GetDeviceSerial()) {
    g_renderDevice->SetPassOrder(kObjectMotionPass, UINT32_MAX);
    moved = g_renderDevice->GetDeviceSerial();
  }
  GameRenderFront& front = GameRenderFront::Get();
  // Without a current view there is no record to take overrides from, and the null is passed on;
  // the blend then uses the unit, its neighbours and the camera.
  GraphicsOverrideBlock* overrides =
      front.CurrentViewIndex() != GameRenderFront::kNoView ? &front.GetViewRecord(-1).overrides : nullptr;
  UpdateSettings(dt, camera, streamUnitId, overrides);
  // Has to follow UpdateSettings: MotionBlurWanted reads the motion-blur switch and the depth of
  // field that the blend has just written.
  SetObjectMotionBlurActive(objectMotionBlur_ && MotionBlurWanted(streamUnitId, dt, camera, prevCamera_));
}

// Writes the starting values that the later steps of the frame interpolate from, so it must run
// first. Both branches overwrite motion_, the amount and the object-motion switch, leaving nothing
// of the previous frame in them.
void LensEffectRender::GatherUnit(const StreamUnit* unit) {
  const UnitEnvironment* environment = EnvironmentOf(unit);
  if (environment == nullptr) {
    // No loaded unit holds the camera: only the camera and the override layers count.
    DisablePostProcessSettings(&settings_);
    motion_ = {};
    objectMotionBlur_ = false;
    motionBlurAmount_ = 0.0f;
    return;
  }
  const MotionBlurSettings mb = LoadRecord<MotionBlurSettings>(environment->motionBlur);
  // Only the two depths are converted: a stored 50 becomes 0.25. Neighbours and override layers
  // convert theirs the same way before blending, or the units would mix.
  motion_ = {mb.rotationThreshold, mb.translationThreshold, mb.rampTime, mb.depthStart * kDepthUnit,
             mb.depthEnd * kDepthUnit,   mb.depthScale,           mb.depthParameter};
  objectMotionBlur_ = mb.objectMotion != 0;
  motionBlurAmount_ = mb.amount;
  ReadUnitLensSettings(*environment, &settings_);
}

// Neighbours are blended one after the other onto the running result, so their order counts: from
// 0, values 10 and 20 at weight 0.5 give 5 and then 12.5, while the reverse order gives 10. The
// depth scale and the object-motion switch remain those of the camera's unit.
void LensEffectRender::GatherNeighbours(const StreamUnit& unit, bool postProcessDisabled) {
  StreamUnit* neighbours[kMaxBlendingNeighbours];
  const uint32_t count = BlendingNeighbours(unit, neighbours);
  for (uint32_t i = 0; i < count; ++i) {
    const UnitEnvironment* environment = EnvironmentOf(neighbours[i]);
    if (environment == nullptr) continue;
    const float w = neighbours[i]->blendWeight;
    // Being static, it is shared by all calls, so two blends must not run at the same time.
    static LensSettings other;  // the blend's scratch: too large for every frame's stack
    ReadUnitLensSettings(*environment, &other);
    if (postProcessDisabled) DisablePostProcessSettings(&other);
    const MotionBlurSettings mb = LoadRecord<MotionBlurSettings>(environment->motionBlur);
    // A neighbour with motion blur disabled does not drag the thresholds and amount towards its
    // own values; its lens settings are still blended below.
    if (!postProcessDisabled && mb.disabled == 0) {
      motion_.rotationThreshold = LerpFloat(motion_.rotationThreshold, mb.rotationThreshold, w);
      motion_.translationThreshold = LerpFloat(motion_.translationThreshold, mb.translationThreshold, w);
      motion_.rampTime = LerpFloat(motion_.rampTime, mb.rampTime, w);
      motion_.depthStart = LerpFloat(motion_.depthStart, mb.depthStart * kDepthUnit, w);
      motion_.depthEnd = LerpFloat(motion_.depthEnd, mb.depthEnd * kDepthUnit, w);
      motion_.depthParameter = LerpFloat(motion_.depthParameter, mb.depthParameter, w);
      motionBlurAmount_ = LerpFloat(motionBlurAmount_, mb.amount, w);
    }
    LerpSettings(&settings_, other, w);
  }
}

void LensEffectRender::ApplyCamera(const CameraState& camera, bool postProcessDisabled) {
  if (!postProcessDisabled) {
    // The enable value serves as the blend weight, so 0 keeps the units' depth of field and 1
    // replaces it with the camera's.
    LerpDof(&settings_.dof, DofFromCamera(camera.depthOfField), camera.depthOfField.enable);
    const Vector4& group = camera.overrideVector;  // start, end, amount and the group's weight
    LensRange& range = settings_.blurVignette;
    range.start = LerpFloat(range.start, group.x, group.w);
    range.end = LerpFloat(range.end, group.y, group.w);
    // With a blended amount of 40, a camera amount of 80 and a weight of 0.5 the result is 60; the
    // clamp holds it in percent range for ComputeConstants.
    range.amount = ClampPercent(LerpFloat(range.amount, group.z, group.w));
  }
  // Stands outside the test above: the camera's colour vignette applies even while post-processing
  // is disabled.
  LerpColorVignette(&settings_.colorVignette, VignetteFromCamera(camera.pointOverride), camera.pointOverride.weight);
}

// Blends each kind's layers over the result of units and camera. Colour correction, colour
// vignette and motion blur are still processed when post-processing is disabled; the two ranges
// and the depth of field are skipped.
void LensEffectRender::ApplyOverrides(GraphicsOverrideBlock& overrides, bool postProcessDisabled) {
  for (int32_t kind = kOverrideColorCorrect; kind <= kOverrideMotionBlur; ++kind) {
    const bool rangeOrFocus = kind == kOverrideDepthBlur || kind == kOverrideDepthOfField || kind == kOverrideBlurVignette;
    if (rangeOrFocus && postProcessDisabled) continue;
    const OverrideLayers layers = overrides.GetLayers(kind);
    // Runs from the highest layer down to 0, so layer 0 is blended last and has the final say: at
    // weight 1 it replaces what the layers before it left.
    for (int32_t layer = kOverrideLayerCount - 1; layer >= 0; --layer) {
      const float q = layers.weights[layer];
      const uint8_t* data = layers.data[layer];
      // Written as a negated test so that a NaN weight is skipped along with zero and negative
      // ones.
      if (!(q > 0.0f) || data == nullptr) continue;
      switch (kind) {
        case kOverrideColorCorrect: {
          // Rebuilt from the layer's data before each use; the same single-caller rule applies as
          // for the neighbours' scratch.
          static ColorLut lut;  // scratch, as above
          BuildColorLut(data, &lut);
          LerpLut(&settings_.colorLut, lut, q);
          break;
        }
        case kOverrideDepthBlur:
          LerpRange(&settings_.depthBlur, ReadRange(data), q);
          break;
        case kOverrideBlurVignette:
          LerpRange(&settings_.blurVignette, ReadRange(data), q);
          break;
        case kOverrideDepthOfField: {
          const DofOverrideRecord record = LoadRecord<DofOverrideRecord>(data);
          // The focus distance is worked out anew each frame, so the focus follows a moving
          // instance; -1 tells DofFromOverride that there is none to follow.
          LerpDof(&settings_.dof, DofFromOverride(record, DistanceToHandle(record.focusHandle, CameraPosition())), q);
          break;
        }
        case kOverrideColorVignette:
          LerpColorVignette(&settings_.colorVignette, ReadColorVignette(data), q);
          break;
        default: {  // motion blur
          // Once blur is off, the remaining layers are ignored. A disabling layer therefore ends
          // the blend at any positive weight, even 0.1, because the switch can't be interpolated.
          if (settings_.motionBlurOff) break;
          const MotionBlurSettings mb = LoadRecord<MotionBlurSettings>(data);
          settings_.motionBlurOff = mb.disabled != 0;
          if (mb.disabled == 0) {
            motion_.rotationThreshold = LerpFloat(motion_.rotationThreshold, mb.rotationThreshold, q);
            motion_.translationThreshold = LerpFloat(motion_.translationThreshold, mb.translationThreshold, q);
            motion_.rampTime = LerpFloat(motion_.rampTime, mb.rampTime, q);
            motion_.depthStart = LerpFloat(motion_.depthStart, mb.depthStart * kDepthUnit, q);
            motion_.depthEnd = LerpFloat(motion_.depthEnd, mb.depthEnd * kDepthUnit, q);
            motion_.depthParameter = LerpFloat(motion_.depthParameter, mb.depthParameter, q);
            motionBlurAmount_ = LerpFloat(motionBlurAmount_, mb.amount, q);
          }
          // A switch, not a blend: the last layer to get here decides, whatever its weight.
          objectMotionBlur_ = mb.objectMotion != 0;
          // A disabling layer fades the depth scale towards 0 instead of cutting it: a scale of 2
          // at weight 0.25 becomes 1.5.
          motion_.depthScale = LerpFloat(motion_.depthScale, mb.disabled != 0 ? 0.0f : mb.depthScale, q);
          break;
        }
      }
    }
  }
}

void LensEffectRender::StepMotionRamp(float dt, const CameraState& camera) {
  // Advanced before the early return, so the ramp keeps time even in frames where blur is switched
  // off.
  motionBlurRamp_.Advance(dt);
  const RenderDeviceSettings* settings = LensEffectRender::DeviceSettings();
  if (settings != nullptr && !settings->enableMotionBlur) settings_.motionBlurOff = true;
  if (settings_.motionBlurOff) return;
  const Matrix& now = camera.transform;
  // Row 2 is the camera's view axis, so for unit axes this is the cosine of the angle turned since
  // the stored camera. Rounding can push it slightly past 1, hence the clamp before the arc
  // cosine.
  const float dot = now.m[2][0] * prevCamera_.m[2][0] + now.m[2][1] * prevCamera_.m[2][1] + now.m[2][2] * prevCamera_.m[2][2];
  // Speeds are per 1/30 s: a faster frame rate scales them up, never down.
  const float scale = dt > 0.0f ? Larger(kFrameSeconds / dt, 1.0f) : 1.0f;
  // At 60 frames a second the scale is 2, so a turn of 1 degree in one frame is compared as 2
  // degrees; at 15 frames a second the scale stays 1.
  const float rotation = SafeAcos(ClampTo(dot, -1.0f, 1.0f)) * kDegreesPerRadian * scale;
  const float translation = Distance(now.GetTranslation(), prevCamera_.GetTranslation()) * scale;
  // Off until proven otherwise: blur comes on only when the ramp has reached 1, so the camera must
  // keep moving above a threshold for the whole ramp time. While the ramp is between 0 and 1
  // neither branch below acts, and it simply goes on rising.
  settings_.motionBlurOff = true;
  if (rotation > motion_.rotationThreshold || translation > motion_.translationThreshold) {
    const float value = motionBlurRamp_.GetValue();
    if (value == 0.0f)
      motionBlurRamp_.SetTarget(1.0f, motion_.rampTime, kBlendLinear);
    else if (value >= 1.0f)
      settings_.motionBlurOff = false;
  } else {
    // Drops value and target together, so a single frame below both thresholds starts the wait
    // again from the beginning.
    motionBlurRamp_.SetBoth(0.0f);
  }
}

void LensEffectRender::ComputeConstants(float width, float height) {
  const bool reflection = ScreenRenderMgr::IsReflectionPassActive();
  const bool disabled = ScreenRenderMgr::IsPostProcessDisabled();
  const RenderDeviceSettings* settings = LensEffectRender::DeviceSettings();
  const bool dofOff = settings != nullptr && settings->dofQuality == 0;
  const LensDof& dof = settings_.dof;
  const float nearDepth = motion_.depthStart;
  const float farDepth = Larger(motion_.depthEnd, nearDepth + kSmallestDepthSpan);
  // With near 0.2, far 0.7 and a depth scale of 2 this holds 0.2, a span of 0.5 and 0.7 * 2 / 0.5
  // = 2.8.
  consts_.motionBlur = {nearDepth, farDepth - nearDepth, farDepth * motion_.depthScale / (farDepth - nearDepth),
                        motion_.depthParameter};
  const LensRange& blur = settings_.depthBlur;
  // Squaring makes low settings gentler: 50 percent gives 0.25 and 10 percent gives 0.01.
  const auto squared = [](float percent) { return (percent * kLensPercentUnit) * (percent * kLensPercentUnit); };
  // Ranges are handed over as a start and a reciprocal width: 100 to 300 gives 100 and 0.005.
  consts_.depthBlur = {blur.start, 1.0f / Larger(blur.end - blur.start, kSmallestDepthBlurSpan), squared(blur.amount), 0.0f};
  // The sharp zone lies around the target distance: a target of 10 with 2 in front and 5 behind
  // gives the edges 8 here and 15 in dofFar. A blur distance of zero yields 0 instead of infinity.
  consts_.dofNear = {dof.targetDistance - dof.nearDepthOfField, ReciprocalOrZero(dof.nearBlurDistance),
                     squared(dof.nearBlurStrength), hdBokeh_ ? 1.0f : 0.0f};
  consts_.dofFar = {dof.targetDistance + dof.farDepthOfField, ReciprocalOrZero(dof.farBlurDistance),
                    squared(dof.farBlurStrength), 0.0f};
  // Clears the strengths and leaves the ranges valid. Missing device settings do not count as
  // quality 0.
  if (reflection || disabled || dofOff) consts_.depthBlur.z = consts_.dofNear.z = consts_.dofFar.z = 0.0f;
  const LensRange& vignette = settings_.blurVignette;
  // Start and width are both halved, which is why the reciprocal has a 2: from 0.4 to 1.0 gives
  // 0.2 and 2 / 0.6 = 3.33, the reciprocal of 0.3. The colour vignette's radii below are treated
  // alike.
  consts_.blurVignette = {vignette.start * 0.5f, 2.0f / Larger(vignette.end - vignette.start, kSmallestVignetteSpan),
                          reflection || disabled ? 0.0f : vignette.amount * kLensPercentUnit, 0.0f};
  const ColorVignette& colour = settings_.colorVignette;
  consts_.vignetteShape = {colour.innerRadius * 0.5f, 2.0f / Larger(colour.outerRadius - colour.innerRadius, kSmallestVignetteSpan),
                           colour.centre.x, colour.centre.y};
  consts_.vignetteColourA = colour.colourA;
  consts_.vignetteColourB = colour.colourB;
  // Unlike the blurred vignette, the coloured one is muted for reflections but not when
  // post-processing is disabled.
  if (reflection) consts_.vignetteColourA.w = consts_.vignetteColourB.w = 0.0f;
  consts_.lut = {0.0f, kLutScale, 1.0f, settings_.colorLut.amount};
  Random& random = GlobalRandom();
  // The mask keeps 0 to 63, so the offset runs from 0 to 63/64 and stays below 1; a draw of 48
  // gives 0.75. Fresh draws each frame keep the grain moving.
  const float first = static_cast<float>(random.Next() & kGrainMask) / kGrainSteps;
  const float second = static_cast<float>(random.Next() & kGrainMask) / kGrainSteps;
  consts_.grain = {width / kGrainSteps, height / kGrainSteps, second, first};
}

// Without overrides the strength is 0 and the rate 1: the first four phases keep turning, but both
// ghosts come out at scale 1 and offset 0, with an even blend of 0.5.
void LensEffectRender::DoubleVision(float dt, GraphicsOverrideBlock* overrides, const CameraState& camera) {
  const float strength = overrides != nullptr ? overrides->lensValueA.GetValue() : 0.0f;
  const float rate = overrides != nullptr ? overrides->lensValueB.GetValue() : 1.0f;
  doubleVisionStrength_ = Larger(strength, 0.0f);
  const float r = rate * dt;
  for (uint32_t i = 0; i + 1 < kPhaseCount; ++i) phases_[i] = WrapPhase(phases_[i] + r * kPhaseRates[i]);
  // Driven by the strength and not the rate, so the blend phase stands still while the effect is
  // off.
  phases_[kPhaseCount - 1] = WrapPhase(phases_[kPhaseCount - 1] + strength * dt * kBlendPhaseRate);

  // The screen motion of last frame's look point smooths the ghosts' drift.
  const Vector3 viewed = TransformPoint(lookPoint_, camera.viewTransform);
  const IRenderScene* scene = g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr;
  Vector3 projected = viewed;
  if (scene != nullptr) projected = TransformPoint(viewed, *scene->GetProjectionMatrix());
  float mx = projected.x, my = projected.y;
  if (projected.w != 0.0f) {
    mx /= projected.w;
    my /= projected.w;
  }
  const float length = std::sqrt(mx * mx + my * my);
  // Limits a large jump to unit length and keeps its direction: (3, 4) becomes (0.6, 0.8).
  if (length > 1.0f) {
    mx /= length;
    my /= length;
  }
  // Each frame takes a tenth of the new motion: a steady input of 1 gives 0.1, 0.19, 0.271 and so
  // on.
  ghostOffset_[0] = kGhostMotionShare * mx + (1.0f - kGhostMotionShare) * ghostOffset_[0];
  ghostOffset_[1] = kGhostMotionShare * my + (1.0f - kGhostMotionShare) * ghostOffset_[1];
  const float offsetSquared = ghostOffset_[0] * ghostOffset_[0] + ghostOffset_[1] * ghostOffset_[1];
  // The negated test also catches a NaN, which would otherwise carry over from frame to frame,
  // since nine tenths of the old value is kept.
  if (!(offsetSquared < kGhostResetSquared)) ghostOffset_[0] = ghostOffset_[1] = 0.0f;
  const float xx = ghostOffset_[0] * kGhostOffsetScale * strength;
  const float xy = ghostOffset_[1] * kGhostOffsetScale * strength;
  const float g = std::sqrt(xx * xx + xy * xy);
  for (uint32_t ghost = 0; ghost < 2; ++ghost) {
    // The sine is mapped from -1..1 to 0..1, so at strength 1 each ghost's size term swings
    // between 0.07 and 0.09.
    const float k = LerpFloat(kGhostNearK, kGhostFarK, (Sin(phases_[2 + ghost]) + 1.0f) * 0.5f) * strength;
    // The drift is applied with opposite signs, so camera motion pulls the two ghosts apart.
    const float sign = ghost == 0 ? -1.0f : 1.0f;
    const float ox = (Sin(phases_[ghost]) + 1.0f) * k * 0.5f + sign * xx;
    const float oy = (Cos(phases_[ghost]) + 1.0f) * k * 0.5f + sign * xy;
    // Shrinks the image to make room for the offset: with k at 0.08 and no drift the scale is 0.92
    // and the offset lies between 0 and 0.08, so coordinates from 0 to 1 stay in that range.
    const float scale = 1.0f - k - g;
    ghostConsts_[ghost] = {scale, scale, ox, oy};
  }
  // At strength 1 the blend swings between 0.3 and 0.7.
  ghostBlend_ = Sin(phases_[kPhaseCount - 1]) * strength * kGhostBlendScale + kGhostBlendBase;
  // Stored after its use above, so the next call sees where this frame's view centre has moved to.
  // With a still camera the point projects to the middle and adds no drift.
  lookPoint_ = TransformPoint({0.0f, 0.0f, -1.0f, 1.0f}, camera.transform);
}

// Every source is blended over the result of those before it, so the order sets the priority:
// unit, neighbours, camera, view depth of field, override layers. Ramp and constants come last
// because they read the finished blend.
void LensEffectRender::UpdateSettings(float dt, const CameraState& camera, int32_t streamUnitId,
                                      GraphicsOverrideBlock* overrides) {
  float width = 0.0f, height = 0.0f;
  SceneSize(&width, &height);
  const bool disabled = ScreenRenderMgr::IsPostProcessDisabled();
  const RenderDeviceSettings* settings = LensEffectRender::DeviceSettings();
  antiAliasingMode_ = settings != nullptr ? settings->antiAliasingMode : 0;
  const StreamUnit* unit = FindStreamUnit(streamUnitId);
  GatherUnit(unit);
  // Done before the neighbours, whose settings are disabled as well, so that the blend does not
  // bring effects back.
  if (disabled) DisablePostProcessSettings(&settings_);
  if (unit != nullptr) GatherNeighbours(*unit, disabled);
  ApplyCamera(camera, disabled);
  if (!disabled && overrides != nullptr) {
    DepthOfFieldParams view = overrides->depthOfField.GetValue();
    // A focus instance overrides the stored distance; if it is not found, the distance in the
    // parameters stands.
    if (const Instance* focus = GetInstance(view.instance)) view.targetDistance = Distance(camera.transform.GetTranslation(), focus->position);
    LerpDof(&settings_.dof, DofFromCamera(view), view.enable);
  }
  hdBokeh_ = HdBokehAvailable();
  // Keeps HasBlur true on the HD path even when the blended settings ask for no blur. It comes
  // before the override layers, which can still change these values.
  if (hdBokeh_ && !HasBlur(settings_.dof)) {
    settings_.dof.nearBlurStrength = kForcedNearBlur;
    settings_.dof.targetDistance = kForcedFocus;
  }
  if (overrides != nullptr) ApplyOverrides(*overrides, disabled);
  // The register takes the complement, so an amount of 0.25 is sent as 0.75. It follows the
  // override layers because they still change the amount.
  if (g_renderDevice != nullptr) g_renderDevice->SetStateVectorComponent(kMotionBlurRegister, kLaneW, 1.0f - motionBlurAmount_);
  StepMotionRamp(dt, camera);
  if (RenderMode == kRenderModeD3D9) settings_.dof.physicalLens = false;
  ComputeConstants(width, height);
  DoubleVision(dt, overrides, camera);
}

bool LensEffectRender::MotionBlurWanted(int32_t streamUnitId, float dt, const CameraState& camera,
                                        const Matrix& previousCamera) const {
  if (GetGameGlobalsServices().CurrentGameMode() >= kFirstNoBlurGameMode) return false;
  if (const UnitEnvironment* environment = EnvironmentOf(FindStreamUnit(streamUnitId))) {
    // After a cut the previous camera belongs to a different shot, and blurring between the two
    // would smear the whole image.
    if (environment->cutTest != 0 && CameraJumped(dt, camera.transform, previousCamera, environment->cutTestValues[0],
                                                  environment->cutTestValues[1]))
      return false;
  }
  if (ScreenRenderMgr::IsReflectionPassActive() || ScreenRenderMgr::IsPostProcessDisabled() || settings_.motionBlurOff)
    return false;
  // On Direct3D 9 depth of field takes precedence: motion blur is dropped while either blur
  // strength is above the threshold.
  return !(RenderMode == kRenderModeD3D9 && HasBlur(settings_.dof));
}

}  // namespace zyn
