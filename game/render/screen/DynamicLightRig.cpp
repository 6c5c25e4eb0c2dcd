/*
 * Shows one attached instance in front of a fixed camera, lit by its own lights, over a fading
 * background and with a glow on top. Attach and Detach choose the instance, SetEnabled starts the
 * fade, and Render does the frame's work: constants, background, item, then glow. The lights are
 * process-wide and are made from the general bank's record once both it and the device exist. The
 * glow is a chain of queued passes sharing one sort key, so the order of the calls is part of the
 * result.
 */
#include "game/render/screen/DynamicLightRig.h"

#include <cstring>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/scene/entities/DescribedLightData.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/LightScene.h"
#include "engine/world/lights/WorldLightManager.h"
#include "game/render/ScreenQuads.h"
#include "game/render/ShaderConstants.h"
#include "game/render/screen/BloomSettings.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/ScreenEffectLights.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenEffectParams.h"
#include "game/render/screen/ScreenRenderMgr.h"
#include "game/render/screen/ScreenTargetDraws.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

constexpr char kRigLightName[] = "Dynamic Light";
// The glow's smallest level is a sixteenth of the screen: a smaller screen has none.
constexpr uint32_t kSmallestGlowScreen = 16;
// The rig's fixed camera (the render front's rig scene): where it stands and looks.
constexpr Vector3 kRigCameraPosition = {0.0f, -250.0f, 0.0f, 0.0f};
constexpr Vector3 kRigCameraDirection = {0.0f, 1.0f, 0.0f, 0.0f};

IRenderLight* g_rigLights[DynamicLightRig::kLightCount] = {};  // made once, kept for the process
// Records that creation was attempted, not that it succeeded: a light that could not be made stays
// null in the array.
bool g_rigLightsMade = false;
// Set by Get, so that Exists can answer without constructing the rig.
DynamicLightRig* g_rig = nullptr;
uint32_t g_rigRenders = 0;

// Without a bank record the settings are all zero, which leaves the glow weights at 0.
RigViewSettings RigViewSettingsInForce() {
  RigViewSettings settings = {};
  if (const uint8_t* record = GetGeneralBankRenderRecord()) memcpy(&settings, record + kRigViewSettings, sizeof(settings));
  return settings;
}

// A box of the given number of texels either side of the centre: scale 1 at 1920 x 1080 gives
// -1/1920, -1/1080, 1/1920, 1/1080.
Vector4 RigTexelBox(float scale, uint32_t width, uint32_t height) {
  const float x = scale / static_cast<float>(width), y = scale / static_cast<float>(height);
  return {-x, -y, x, y};
}

}  // namespace

// The device or the bank may not be there yet; Render tries again.
DynamicLightRig::DynamicLightRig() { MakeLights(); }

DynamicLightRig& DynamicLightRig::Get() {
  static DynamicLightRig rig;
  g_rig = &rig;
  return rig;
}

bool DynamicLightRig::Exists() { return g_rig != nullptr; }

uint32_t DynamicLightRig::RenderedCount() { return g_rigRenders; }

IRenderLight* DynamicLightRig::GetLight(uint32_t index) { return index < kLightCount ? g_rigLights[index] : nullptr; }

void DynamicLightRig::MakeLights() {
  CommonRenderDevice* device = g_renderDevice;
  const uint8_t* record = GetGeneralBankRenderRecord();
  // Made once, when the device and the bank's descriptors are there to make them from.
  if (g_rigLightsMade || device == nullptr || record == nullptr) return;
  // Set before the loop, so a failed light is not attempted again on the next frame.
  g_rigLightsMade = true;
  for (uint32_t i = 0; i < kLightCount; ++i) {
    RigLightDescriptor descriptor;
    memcpy(&descriptor, record + kRigLightDescriptors + i * sizeof(RigLightDescriptor), sizeof(descriptor));
    // The record starts zeroed and the bank's bytes cover just one range of it; the assertion
    // keeps that range inside the record.
    LightRecord settings = {};
    static_assert(RigLightDescriptor::kSettingsOffset + RigLightDescriptor::kSettingsBytes <= sizeof(LightRecord));
    memcpy(reinterpret_cast<uint8_t*>(&settings) + RigLightDescriptor::kSettingsOffset, descriptor.settings,
           sizeof(descriptor.settings));
    // Name and dynamic flag are written after the copy, so the bank's bytes cannot replace them.
    settings.name = kRigLightName;
    settings.dynamic = 1;
    Euler angles = {};
    // The bank stores degrees and the matrix takes radians: 90 becomes about 1.571.
    angles.x = descriptor.rotationDegrees[0] * kRadiansPerDegree;
    angles.y = descriptor.rotationDegrees[1] * kRadiansPerDegree;
    angles.z = descriptor.rotationDegrees[2] * kRadiansPerDegree;
    Matrix world;
    world.FromEuler(angles);
    world.SetTranslation({descriptor.position[0], descriptor.position[1], descriptor.position[2], 1.0f});
    settings.matrix.Set(world);
    LightDescription description;
    BuildLightDescription(description, settings);
    uint8_t data[kLightResourceDataSize];
    WriteDescribedLightData(description, data);
    LightResource* resource = device->CreateLightResource(data, sizeof(data));
    IRenderLight* light = resource != nullptr ? device->CreateRenderLight(resource) : nullptr;
    // The light is given the same matrix that went into its description, so the two must be built
    // from one value.
    if (light != nullptr) light->SetMatrix(world);
    // A failed creation stores null, which GetLight then returns; callers have to allow for it.
    g_rigLights[i] = light;
  }
}

void DynamicLightRig::SetEnabled(bool on) {
  // A repeated request must not restart a fade that is already running.
  if (on == IsEnabled()) return;
  enabled_ = on ? 1 : 0;
  // The zero-length fade puts the start at 0, so the second call rises from 0 to 1 even if an
  // earlier fade-out had not finished. Switching off skips this and falls from the current value.
  if (on) fade_.SetTarget(0.0f, 0.0f, kBlendLinear);
  fade_.SetTarget(on ? 1.0f : 0.0f, kFadeSeconds, kBlendLinear);
}

// The rig keeps a bare pointer, so the instance has to be detached before it is destroyed. The
// view angles go back to 0 for the new item.
void DynamicLightRig::Attach(Instance& instance) {
  yaw_ = pitch_ = 0.0f;
  attached_ = &instance;
  InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  // The flag marks a drawable the rig has already shown, so attaching the same instance twice
  // calls Show once.
  if (drawable != nullptr && (drawable->flags & kRigFlag) == 0) {
    drawable->Show();
    drawable->flags |= kRigFlag;
  }
}

void DynamicLightRig::Detach(Instance& instance) {
  attached_ = nullptr;
  InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  if (drawable != nullptr && (drawable->flags & kRigFlag) != 0) {
    drawable->Show();
    drawable->flags &= static_cast<uint8_t>(~kRigFlag);
  }
  // Losing the item also switches the rig off, with the same fade as SetEnabled(false).
  if (IsEnabled()) {
    enabled_ = 0;
    fade_.SetTarget(0.0f, kFadeSeconds, kBlendLinear);
  }
}

void DynamicLightRig::DetachCurrent() {
  // The reference is bound to the instance, not to the member, so it stays valid when Detach
  // clears attached_.
  if (attached_ != nullptr) Detach(*attached_);
}

void DynamicLightRig::GetCameraVectors(Vector3* first, Vector3* second) {
  *first = kRigCameraPosition;
  *second = kRigCameraDirection;
}

void DynamicLightRig::Render() {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  // Returns at once when the lights have been attempted, so calling it every frame costs little.
  MakeLights();
  const RigViewSettings view = RigViewSettingsInForce();
  SetDepthParams(1.0f, 0.0f, 0.0f);
  device->SetAmbientColour(0.0f, 0.0f, 0.0f);
  SetVectorXYZ({0.0f, 0.0f, 0.0f, 0.0f});
  SetRegister7W(view.register7W);
  // Advanced before the enabled check, so a fade-out goes on to its end while the rig is off. The
  // constants above are likewise set whether or not anything is drawn.
  fade_.Advance(kRenderStep);
  if (!IsEnabled()) return;
  ++g_rigRenders;
  // The background must not pick up lights left current by earlier drawing; DrawItem sets the
  // rig's own afterwards.
  ClearCurrentLights();
  MaterialParamBlock background = ScreenQuadParams(nullptr);
  // The fade goes into the last lane, with the other three at 0.
  background.vectors[0] = {0.0f, 0.0f, 0.0f, fade_.GetValue()};
  DrawScreenQuadAtDepth(ScreenEffectMaterial(kRigBackgroundMaterial), &background, kBackgroundDepth, false,
                        kBackgroundPassMask, 0.0f);
  if (attached_ != nullptr) DrawItem();
  Glow(view);
}

void DynamicLightRig::DrawItem() {
  SetCurrentLights(g_rigLights, kLightCount);
  InstanceDrawable* drawable = InstanceDrawable::Of(attached_);
  if (drawable == nullptr) return;
  // A local copy is turned by yaw about Z and then by pitch about X, so the instance's own matrix
  // keeps its value. Swapping the two rotations would give a different orientation.
  Matrix world;
  attached_->GetWorldMatrix(world);
  world.RotateZ(Sin(yaw_), Cos(yaw_));
  world.RotateX(Sin(-pitch_), Cos(-pitch_));
  drawable->Draw(world, DrawFrame{});
}

// Queues the glow: copy the scene, reduce it level by level, threshold, blur, and composite over
// the scene target.
void DynamicLightRig::Glow(const RigViewSettings& view) {
  CommonRenderDevice* device = g_renderDevice;
  IRenderSurface* current = device->GetSceneColorTarget();
  if (current == nullptr) return;
  // A negative size becomes 0 before the unsigned cast; otherwise it would wrap to a huge number
  // and pass the minimum check.
  const auto width = static_cast<uint32_t>(current->GetWidth() > 0 ? current->GetWidth() : 0);
  const auto height = static_cast<uint32_t>(current->GetHeight() > 0 ? current->GetHeight() : 0);
  // At 16 pixels the levels are 4, 2 and 1 wide, so the smallest still has a pixel.
  if (width < kSmallestGlowScreen || height < kSmallestGlowScreen) return;
  const uint32_t mask = ScreenRenderMgr::GetColourPassMask();
  // With the glow switched off the weights stay 0, but the passes are still queued.
  float weights[RigViewSettings::kLevels] = {};
  if (view.glowOn != 0) memcpy(weights, view.glowWeights, sizeof(weights));

  ClearCurrentLights();
  // The scene target cannot be sampled while it is being drawn to, so the next quad reads this
  // copy and draws into the original.
  IRenderSurface* copy = device->CreateRenderTarget(kFullOutputPercent, kFullOutputPercent, kPercentSizeTargetFlags, 0);
  QueueCopyRenderTarget(copy, current, mask, kInQueueOrder);
  QueueBindBackBuffer(mask, kInQueueOrder);
  device->AddSetRenderTarget(current, nullptr, 0, mask, kInQueueOrder);
  MaterialParamBlock copyParams = ScreenQuadParams(SurfaceTextureOf(copy));
  copyParams.vectors[0] = {1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), 0.0f, 0.0f};
  DrawScreenQuad(ScreenEffectMaterial(kRigCopyMaterial), &copyParams, 0.0f, false, mask, kInQueueOrder);
  QueueUnbindBackBuffer(mask, kInQueueOrder);

  ClearCurrentLights();
  QueueBindBackBuffer(mask, kInQueueOrder);
  // 1920 x 1080 gives 480 x 270, then 240 x 135, then 120 x 67; odd sizes round down.
  uint32_t sizes[RigViewSettings::kLevels][2] = {{width / 4, height / 4}, {0, 0}, {0, 0}};
  for (uint32_t k = 1; k < RigViewSettings::kLevels; ++k) {
    sizes[k][0] = sizes[k - 1][0] / 2;
    sizes[k][1] = sizes[k - 1][1] / 2;
  }
  const float wq = static_cast<float>(sizes[0][0]), hq = static_cast<float>(sizes[0][1]);
  // This pass is given no texture of its own and is queued between binding and unbinding the back
  // buffer; keep it inside that pair.
  MaterialParamBlock quarter = ScreenQuadParams(nullptr);
  quarter.vectors[0] = RigTexelBox(1.0f, width, height);
  // The divisor comes from data: 0 gives a zero lane, never an infinite one.
  quarter.vectors[1] = {-1.0f, -1.0f, view.downsampleLane2, ReciprocalOrZero(view.downsampleDivisor)};
  // For a 480 x 270 quarter this is 0.5/480, 0.5/270 and 270/480 = 0.5625.
  quarter.vectors[3] = {0.5f / wq, 0.5f / hq, hq / wq, 0.0f};
  IRenderSurface* levels[RigViewSettings::kLevels] = {};
  levels[0] = DrawToNewTarget(ScreenEffectMaterial(kRigQuarterDownsampleMaterial), &quarter, sizes[0][0], sizes[0][1],
                              mask, nullptr);
  QueueUnbindBackBuffer(mask, kInQueueOrder);
  // Each level is made from the one before it, so the loop must run upwards from the quarter
  // level.
  for (uint32_t k = 1; k < RigViewSettings::kLevels; ++k) {
    MaterialParamBlock level = ScreenQuadParams(SurfaceTextureOf(levels[k - 1]));
    // The offsets are half texels of the source level, not of the one being drawn.
    level.vectors[0] = RigTexelBox(0.5f, sizes[k - 1][0], sizes[k - 1][1]);
    level.vectors[1] = kFirstLaneOnly;
    levels[k] = DrawToNewTarget(ScreenEffectMaterial(kRigLevelDownsampleMaterial), &level, sizes[k][0], sizes[k][1],
                                mask, nullptr);
  }
  // Thresholding waits until every level has been reduced. Done inside the loop above, it would
  // feed already cut values into the next level and apply the limits twice.
  for (uint32_t k = 0; k < RigViewSettings::kLevels; ++k) {
    MaterialParamBlock ramp = ScreenQuadParams(SurfaceTextureOf(levels[k]));
    ramp.vectors[0] = RampConstant(view.thresholds[k][0], view.thresholds[k][1]);
    levels[k] = DrawToNewTarget(ScreenEffectMaterial(kRigThresholdMaterial), &ramp, sizes[k][0], sizes[k][1], mask,
                                levels[k]);
  }
  IRenderSurface* blurred[RigViewSettings::kLevels] = {};
  for (uint32_t k = 0; k < RigViewSettings::kLevels; ++k) {
    // The second width is the first times the level's factor: a width of 2 with a factor of 1.5
    // gives 2 and 3.
    const float blurWidth = view.blurWidths[k];
    blurred[k] = SeparableBlur(levels[k], ScreenEffectMaterial(kRigBlurMaterial), sizes[k][0], sizes[k][1], mask,
                               blurWidth, blurWidth * view.blurFactors[k], false, kFirstLaneOnly, kFirstLaneOnly, 0, 0, 0,
                               k > 0);
  }
  MaterialParamBlock composite = ScreenQuadParams(SurfaceTextureOf(blurred[0]));
  composite.textures[1] = SurfaceTextureOf(blurred[1]);
  composite.textures[2] = SurfaceTextureOf(blurred[2]);
  composite.vectors[0] = {weights[0], weights[1], weights[2], 0.0f};
  composite.vectors[1] = kFirstLaneOnly;
  // The passes above drew into targets of their own, so the scene target is bound again for the
  // composite.
  device->AddSetRenderTarget(current, nullptr, 0, mask, kInQueueOrder);
  DrawScreenQuad(ScreenEffectMaterial(kRigCompositeMaterial), &composite, 0.0f, false, mask, kInQueueOrder);
  // Queued after the composite, which still samples these targets.
  for (IRenderSurface* target : blurred) QueueEvictRenderTarget(target, mask, kInQueueOrder);
}

}  // namespace zyn
