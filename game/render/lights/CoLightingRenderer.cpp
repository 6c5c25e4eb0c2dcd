/*
 * Collects the scene's lights for a frame and composes them into the standard pass. Update makes
 * the renderer active and resets the frame's state; until Render's colour pass,
 * OfferLightToCoLighting passes lights to it. Standard lights wait in a queue for Render, probe
 * lights are summed at the player's position, and the other kinds are drawn at once under their
 * own pass masks. Render then draws the queue and the composite and uploads the probe sums.
 * CreateLightPasses has to have made the low-resolution colour and separate passes before their
 * masks are of use.
 */
#include "game/render/lights/CoLightingRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraState.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/world/lights/LightScene.h"
#include "game/render/ShaderConstants.h"
#include "game/render/lights/LightShaderRecord.h"
#include "game/render/lights/LowResLightRenderer.h"
#include "game/render/lights/WetLights.h"
#include "game/render/screen/BloomRender.h"
#include "game/render/screen/RenderStateDrawables.h"
#include "game/render/screen/SSAORender.h"
#include "game/render/screen/ScreenEffectLights.h"

namespace zyn {
namespace {

CoLightingRenderer* g_active = nullptr;

// The passes CreateLightPasses makes: the other subsystem's (kind 1, parameter 12), then the
// low-resolution colour and separate-buffer passes (kind 2, parameter 5), all last in list 0.
struct LightPasses {
  // A serial that differs from the current device's makes CreateLightPasses drop every index and
  // mask held here.
  uint32_t deviceSerial = 0;  // the device the passes were made on
  int32_t other = -1;
  uint32_t otherMask = 0;
  int32_t lowResColor = -1;
  uint32_t lowResColorMask = 0;
  int32_t separate = -1;
  uint32_t separateMask = 0;
};
LightPasses g_lightPasses;
constexpr uint32_t kLightPassList = 0;
constexpr uint32_t kAfterEveryLightPass = 0xFFFFFFFFu;  // order -1: after every pass
constexpr uint32_t kOtherPassSort = 1, kOtherPassFunctions = 12;
constexpr uint32_t kLightPassSort = 2, kLightPassFunctions = 5;

// Direct3D 9 composes additively into the standard pass.
constexpr uint32_t kD3D9LightBlend = 0x7010010u;
constexpr int32_t kHDAOMode = 2;
constexpr uint32_t kHDAOGlobalSlots = 3;
constexpr uint32_t kSeparateBufferSlot = 1;
constexpr float kCompositeKey = 0.0f;

bool CoLightingOnD3D11() { return RenderMode == kRenderModeD3D11; }

const RenderDeviceSettings* Settings() {
  IPCDeviceManager* manager = GetDeviceManager();
  return manager != nullptr ? manager->GetSettings() : nullptr;
}

// Pass 5 gives the mask 32. A failed registration gives mask 0, which CreateLightPasses reads as
// not made yet and tries again on its next call. The index must stay below 32 for the shift to be
// valid.
int32_t MakePass(CommonRenderDevice& device, uint32_t sortMode, uint32_t functions, uint32_t* mask) {
  const int32_t pass = device.RegisterPass(kLightPassList, kAfterEveryLightPass, sortMode, functions);
  *mask = pass >= 0 ? 1u << pass : 0u;
  return pass;
}

// With translations stored in row 3, a column carries three rotation terms and the translation in
// w, so its dot product with (x, y, z, 1) yields one transformed coordinate.
Vector4 MatrixColumn(const Matrix& m, int column) {
  return {m.m[0][column], m.m[1][column], m.m[2][column], m.m[3][column]};
}

}  // namespace

// The default source is declared before the slot that refers to it, so it exists when the slot is
// built.
ServiceSlot<LightShaderSource>& LightShaderSourceSlot() {
  static RecordLightShaderSource record;
  static ServiceSlot<LightShaderSource> slot(record, ServiceDefault::kReal);
  return slot;
}

// Either pointer may be null: the code below checks both before use and then leaves out the
// ambient occlusion inputs or the sun vector. The destructor does not delete them.
CoLightingRenderer::CoLightingRenderer(SSAORender* ssao, BloomRender* bloom) : ssao_(ssao), bloom_(bloom) {
  queuedLights_.reserve(kReservedQueue);
}

// Clears the global pointer only when it names this renderer, so destroying one does not
// deactivate another and no dangling pointer stays behind.
CoLightingRenderer::~CoLightingRenderer() {
  if (g_active == this) g_active = nullptr;
}

CoLightingRenderer* CoLightingRenderer::Active() { return g_active; }
int32_t CoLightingRenderer::LowResColorPass() { return g_lightPasses.lowResColor; }
int32_t CoLightingRenderer::SeparatePass() { return g_lightPasses.separate; }
uint32_t CoLightingRenderer::LowResColorPassMask() { return g_lightPasses.lowResColorMask; }
uint32_t CoLightingRenderer::SeparatePassMask() { return g_lightPasses.separateMask; }

// Called both when a light is offered and from Render, whichever comes first; the flag makes the
// later calls return at once.
void CoLightingRenderer::EnsureResources() {
  if (initialised_) return;
  shaderSet = LightShaderSourceSlot().Get().GetLightShaderSet();
  CreateResources();
  initialised_ = true;
}

// Opens the frame: from here offered lights are accepted. Standard lights left over from a frame
// whose colour pass did not run are dropped with the queue. The unit id and camera position are
// kept for the wet-light constants and the wet-volume distances.
void CoLightingRenderer::Update(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr&) {
  g_active = this;
  queuedLights_.clear();
  streamUnitId_ = streamUnitId;
  probeColorSum_ = {};
  probeDirectionSum_ = {};
  cameraPosition_ = {camera.position.x, camera.position.y, camera.position.z, camera.position.w};
  // A unit that is not loaded has no wet settings: its jitter waits.
  if (WetLightSettings* wet = WetLightDataSlot().Get().FindWetLightSettings(streamUnitId)) StepWetLightJitter(*wet, dt);
}

// A call for any pass but the colour pass returns before touching anything, so the queue and the
// active pointer survive until the right one arrives.
void CoLightingRenderer::Render(float, const CameraState&, int32_t, ScreenRenderMgr& manager, uint32_t passMask) {
  if (passMask != ScreenRenderMgr::GetColourPassMask()) return;
  EnsureResources();
  // Closes the frame to new lights; a light offered after this is not added, and
  // OfferLightToCoLighting returns true for it.
  g_active = nullptr;
  if (!CoLightingOnD3D11()) QueueSetBlendMode(kD3D9LightBlend, 0, 0, standardPassMask, kCompositeKey);
  // Without a bloom effect the sun vector stays zero.
  Vector4 far = {0.0f, 0.0f, 0.0f, 0.0f};
  if (bloom_ != nullptr) {
    const Vector4 sun = bloom_->GetSunDirection();
    far = {sun.x * kSunDistance, sun.y * kSunDistance, sun.z * kSunDistance, 0.0f};
  }
  // Last offered first; a standard light the scene did not mark drawable stays queued only.
  for (auto it = queuedLights_.rbegin(); it != queuedLights_.rend(); ++it) {
    if (it->light == nullptr) continue;
    if (it->mode == kLightModeStandard &&
        (it->light->GetSceneLightFlags() & ISceneLight::kSceneLightDrawnQueued) == 0)
      continue;
    DrawLight(*it, standardPassMask);
  }
  DrawComposite(manager);
  if (!CoLightingOnD3D11()) QueueRestoreBlendMode(standardPassMask, kCompositeKey);

  Vector4 direction = probeDirectionSum_;
  const float lengthSquared = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
  // Opposing probe lights can cancel out and a frame may have none, so a sum too short to
  // normalise, or one that is not finite, falls back to pointing down negative z instead of
  // dividing by almost nothing.
  if (std::isfinite(lengthSquared) && lengthSquared > kSmallestUsableLengthSquared) {
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    direction = {direction.x * inverse, direction.y * inverse, direction.z * inverse, direction.w};
  } else {
    direction = {0.0f, 0.0f, -1.0f, direction.w};
  }
  probeDirectionSum_ = direction;
  // The third argument goes to register 4 whole, so the summed weight in the colour's w reaches
  // the shader; of the other three only x, y and z are written.
  SetBasisVectors({1.0f, 1.0f, 1.0f, 0.0f}, far, probeColorSum_, direction);
}

// Queues the full-screen pass that brings together the half-resolution scene, ambient occlusion
// and the low-resolution lights. Inputs that are absent leave their record entries at the
// defaults. The targets are let go only after the pass that samples them has been queued.
void CoLightingRenderer::DrawComposite(ScreenRenderMgr& manager) {
  FullScreenPassParams record;
  record.depthMin = 0.0f;
  record.depthMax = 1.0f;
  ClearCurrentLights();
  if (ssao_ != nullptr) {
    record.constants[0] = ssao_->GetApplyParams();
    record.constants[1] = ssao_->GetTexelParams();
  }
  const RenderDeviceSettings* settings = Settings();
  const bool hdao = settings != nullptr && settings->ssaoMode == kHDAOMode &&
                    !ScreenRenderMgr::IsReflectionPassActive() && !ScreenRenderMgr::IsPostProcessDisabled();
  if (hdao && ssao_ != nullptr) {
    // Level 0 goes into the pass's own texture 1, while levels 1 to 3 go into global slots 0 to 2.
    record.textures[1] = ssao_->GetHDAOLevelTexture(0);
    for (uint32_t slot = 0; slot < kHDAOGlobalSlots; ++slot)
      QueueSaveAndBindGlobalTexture(slot, ssao_->GetHDAOLevelTexture(slot + 1), standardPassMask, kCompositeKey);
  } else if (ssao_ != nullptr && ssao_->GetAOTarget() != nullptr) {
    record.textures[1] = ssao_->GetAOTarget()->GetRenderTexture();
  }
  // The cast gives null when the slot is empty or holds another kind of effect, so each later use
  // checks for it.
  auto* lowResLights = dynamic_cast<LowResLightRenderer*>(manager.GetEffect(ScreenRenderMgr::kLowResLightSlot));
  record.textures[0] = manager.GetHalfResSceneTexture();
  record.textures[2] = lowResLights != nullptr ? lowResLights->HalfResTexture() : nullptr;
  record.constants[2] = {GetLightIntensityScale(), 0.0f, 0.0f, 0.0f};
  record.stencil = &kLightingStencil;
  LightShaderSource& source = LightShaderSourceSlot().Get();
  Material* material = source.GetCompositeMaterial(CoLightingOnD3D11());
  const bool hdaoActive = hdao && SSAORender::IsSSAOActive() && ssao_ != nullptr;
  // The HDAO material replaces the plain one on Direct3D 11 alone; which variant is taken depends
  // on whether level 1 has a texture.
  if (CoLightingOnD3D11() && hdaoActive) material = source.GetHDAOCompositeMaterial(ssao_->GetHDAOLevelTexture(1) != nullptr);
  DrawFullScreenPass(material, record, false, standardPassMask);
  if (hdaoActive)
    for (uint32_t slot = 0; slot < kHDAOGlobalSlots; ++slot)
      QueueRestoreGlobalTexture(slot, standardPassMask, kCompositeKey);
  if (lowResLights != nullptr && lowResLights->HalfResBuffer() != nullptr) {
    // The eviction follows the composite because that pass reads this buffer as texture 2. The
    // light renderer then forgets its pointer so that it does not go on using an evicted target.
    QueueEvictRenderTarget(lowResLights->HalfResBuffer(), standardPassMask, kCompositeKey);
    lowResLights->ForgetHalfResBuffer();
  }
  if (ssao_ != nullptr) ssao_->ReleaseAOTarget(standardPassMask);
  RenderTexture* separate = lowResLights != nullptr ? lowResLights->SeparateTexture() : nullptr;
  // Slot 1 is also among the HDAO slots 0 to 2, so this bind has to follow their restores or it
  // would be undone. The default texture stands in when there is no separate buffer.
  QueueBindGlobalTexture(kSeparateBufferSlot, separate != nullptr ? separate : source.GetDefaultTexture(),
                         standardPassMask, kCompositeKey);
}

// Only records the light with its current scene; Render draws it later. The light must therefore
// outlive the queue entry, which lasts until the next Update.
void CoLightingRenderer::DrawStandard(const ISceneLight& light) {
  queuedLights_.emplace_back(&light, CurrentScene());
}

void CoLightingRenderer::DrawLowResAlpha(const ISceneLight& light) {
  // The mask is fetched on first use and kept; while it is still 0, the next call asks again.
  if (lowResPassMask == 0) lowResPassMask = SSAORender::GetSSAOPassMask();
  const LightDrawContext context(&light, CurrentScene());
  if (context.light != nullptr) DrawLight(context, lowResPassMask);
}

// Draws the light twice: first into the low-resolution pass in alpha mode, then into the wet pass
// in wet mode. Nothing is drawn during a reflection pass or with post-processing disabled.
void CoLightingRenderer::DrawWet(const ISceneLight& light) {
  if (ScreenRenderMgr::IsReflectionPassActive() || ScreenRenderMgr::IsPostProcessDisabled()) return;
  if (lowResPassMask == 0) lowResPassMask = SSAORender::GetSSAOPassMask();
  LightDrawContext first(&light, CurrentScene());
  first.mode = kLightModeLowResAlpha;
  // Marks the alpha-mode draw as part of a wet light, so that PrepareWetVolumes handles it
  // although its mode is not the wet one.
  first.secondDraw = 1;
  if (first.light != nullptr) DrawLight(first, lowResPassMask);
  LightDrawContext second(&light, CurrentScene());
  second.mode = kLightModeWet;
  if (second.light != nullptr) DrawLight(second, wetPassMask);
}

// Draws nothing: it evaluates the light at the player's position and adds the result to the
// frame's sums, which Render normalises and uploads. Without a player position the light is
// ignored.
void CoLightingRenderer::DrawProbe(const ISceneLight& light) {
  Vector3 player;
  if (!LightPlayerSlot().Get().GetCurrentPlayerPosition(&player)) return;
  const LightDrawContext context(&light, CurrentScene());
  if (context.settings == nullptr) return;
  Vector4 colour = {};
  Vector3 direction = {};
  const float a = GetLightTypeInfo(context.settings->type).evaluateAtPoint(context, player, &colour, &direction);
  // Written as a negation so that a NaN result is rejected along with zero and negative ones.
  if (!(a > 0.0f)) return;
  probeColorSum_.x += colour.x;
  probeColorSum_.y += colour.y;
  probeColorSum_.z += colour.z;
  probeColorSum_.w += context.settings->weight0 * a;
  // Directions count by strength: (1, 0, 0) at 1 and (0, 0, 1) at 3 sum to (1, 0, 3), which Render
  // normalises to about (0.316, 0, 0.949).
  probeDirectionSum_.x += direction.x * a;
  probeDirectionSum_.y += direction.y * a;
  probeDirectionSum_.z += direction.z * a;
}

// Uses the mask CreateLightPasses stored, which is 0 until that pass has been registered.
void CoLightingRenderer::DrawLowResColor(const ISceneLight& light) {
  const LightDrawContext context(&light, CurrentScene());
  if (context.light != nullptr) DrawLight(context, g_lightPasses.lowResColorMask);
}

void CoLightingRenderer::DrawSeparate(const ISceneLight& light) {
  const LightDrawContext context(&light, CurrentScene());
  if (context.light != nullptr) DrawLight(context, g_lightPasses.separateMask);
}

// Draws the enabled wet volumes into the given pass and remembers the nearest one, whose extents,
// fade and transform SetLightConstants reads for wet lights. The result tells whether an enabled
// volume exists, including one that was not drawn. Lights that are neither wet nor a wet light's
// first draw return early and leave the remembered volume as it was.
bool CoLightingRenderer::PrepareWetVolumes(const LightDrawContext& context, uint32_t passMask) {
  if (context.mode != kLightModeWet && context.secondDraw == 0) return false;
  // Reset first, so that a volume found for an earlier light is not reused when this search finds
  // none.
  wetVolumeFound_ = false;
  WetLightData& data = WetLightDataSlot().Get();
  bool any = false;
  float nearestKey = 0.0f;
  for (uint32_t i = 0; i < WetVolumeCount(); ++i) {
    // An object that is gone, or whose data has no enabled record, is skipped.
    Instance* instance = GetInstance(WetVolumeAt(i));
    const WetVolumeRecord* record = instance != nullptr ? data.FindWetVolume(*instance) : nullptr;
    if (record == nullptr || record->enabled != 1) continue;
    const Vector3& p = instance->position;
    const float dx = p.x - cameraPosition_.x, dy = p.y - cameraPosition_.y, dz = p.z - cameraPosition_.z;
    // Squared distance less squared extents lets a large volume win over a closer small one: 10
    // away with extents of length 2 scores 96, 11 away with length 6 scores 85 and is taken.
    const float key = dx * dx + dy * dy + dz * dz - record->extents.LengthSquared();
    Matrix transform;
    transform.FromEuler(instance->rotation);
    transform.m[3][0] = p.x;
    transform.m[3][1] = p.y;
    transform.m[3][2] = p.z;
    transform.m[3][3] = 1.0f;
    // A volume without alsoLowRes is left out of the low-resolution pass but still competes for
    // nearest below.
    if (!(passMask == lowResPassMask && record->alsoLowRes == 0)) DrawVolumeModel(record->extents, transform, passMask);
    if (!any || key < nearestKey) {
      nearestKey = key;
      wetVolumeFound_ = true;
      wetVolumeExtents_ = record->extents;
      // The lower limit keeps a zero fade distance from dividing by zero.
      wetVolumeInvFade_ = 1.0f / std::max(record->fadeDistance, kMinWetFadeDistance);
      // Despite its name the member holds the forward transform, object to world;
      // SetLightConstants inverts it.
      wetVolumeInverse_ = transform;
    }
    any = true;
  }
  return any;
}

// The base class fills the common constants first, then the light's mode decides what is added or
// overwritten from constant 8 on. The context's settings must not be null here, as they are read
// without a check.
void CoLightingRenderer::SetLightConstants(LightDrawParams& params, const LightDrawContext& context) {
  LightRenderer::SetLightConstants(params, context);
  LightSettings& s = *context.settings;
  Vector4* k = params.constants;
  // A wet light with a projection takes a single value and its own texture, and skips the unit's
  // wet settings and the wet volume altogether.
  if (context.mode == kLightModeWet && s.hasProjection != 0) {
    k[8] = {s.projectionValue, 0.0f, 0.0f, 0.0f};
    params.textures[0] = s.projectionTexture.Get();
    return;
  }
  if (context.mode == kLightModeWet) {
    // When the unit has no wet settings, constants 9 and 10 and the textures keep what the base
    // class left in them.
    if (const WetLightSettings* wet = WetLightDataSlot().Get().FindWetLightSettings(streamUnitId_)) {
      k[9] = {wet->jitter1, wet->jitter2, 0.0f, wet->valueA};
      k[10] = {1.0f / wet->sizeB, 1.0f / wet->sizeA, 1.0f / wet->sizeC, wet->valueC};
      params.textures[0] = wet->wetTextureB;
      params.textures[1] = wet->wetTextureA;
      params.textures[2] = wet->wetTextureC;
    }
    if (wetVolumeFound_) {
      // The rigid inverse: the rotation transposed, the translation -R^T t.
      const Matrix& m = wetVolumeInverse_;
      Matrix inverse = {};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inverse.m[r][c] = m.m[c][r];
      // The transpose works as an inverse because the transform was built from a rotation and a
      // translation, with no scale. Adding scale to it would need a full inverse here.
      for (int c = 0; c < 3; ++c)
        inverse.m[3][c] = -(m.m[3][0] * m.m[c][0] + m.m[3][1] * m.m[c][1] + m.m[3][2] * m.m[c][2]);
      inverse.m[3][3] = 1.0f;
      // Each constant maps a world point to one coordinate inside the volume. An unrotated volume
      // at x = 10 gives (1, 0, 0, -10), so a point at x = 12 lands at 2.
      for (int c = 0; c < 3; ++c) k[11 + c] = MatrixColumn(inverse, c);
      k[14] = {wetVolumeExtents_.x, wetVolumeExtents_.y, wetVolumeExtents_.z, wetVolumeInvFade_};
    } else {
      // Without a volume the axes stay unrotated, the extents are zero and kNoWetVolume fills
      // every w.
      k[11] = {1.0f, 0.0f, 0.0f, kNoWetVolume};
      k[12] = {0.0f, 1.0f, 0.0f, kNoWetVolume};
      k[13] = {0.0f, 0.0f, 1.0f, kNoWetVolume};
      k[14] = {0.0f, 0.0f, 0.0f, kNoWetVolume};
    }
    // "ReflectionQuality" is not among the device settings yet: the reflected-wet lane is off.
    k[15] = {0.0f, 1.0f, 1.0f, 0.0f};
    return;
  }
  if (context.mode == kLightModeSeparateBuffer) {
    // The fade level is stored in the light's own settings and so carries over between frames.
    // With a fade time of 2 s and a frame of 0.1 s a call adds 0.05, up to 1. Without a device the
    // frame time is 0 and the level stands still.
    if (s.separateFadeIn < 1.0f && s.separateFadeInTime > 0.0f) {
      const float frame = g_renderDevice != nullptr ? g_renderDevice->GetFrameSeconds() : 0.0f;
      s.separateFadeIn = std::min(s.separateFadeIn + frame / s.separateFadeInTime, 1.0f);
    } else if (s.separateFadeIn < 1.0f) {
      s.separateFadeIn = 1.0f;  // no fade-in time: fully in at once
    }
    k[9] = {s.separateValues[0], s.separateValues[1], s.separateFadeIn, 0.0f};
  }
}

// Answers true when no renderer is active, otherwise whatever AddLight returns. Resources are made
// first, so the shader set is in place before the light is handled.
bool OfferLightToCoLighting(const ISceneLight& light) {
  CoLightingRenderer* active = CoLightingRenderer::Active();
  if (active == nullptr) return true;
  active->EnsureResources();
  return active->AddLight(light);
}

// Takes effect only between Update and Render's colour pass; at other times the value is dropped.
void SetLightIntensityScaleIfActive(float x) {
  if (CoLightingRenderer::Active() != nullptr) LightRenderer::SetLightIntensityScale(x);
}

// May be called repeatedly: a pass whose mask is already set is left alone, and one that failed is
// tried again. As each is registered after all existing passes, the order of the three calls sets
// their order in the list.
void CreateLightPasses() {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  // A device made anew has none of the passes an earlier one was given.
  if (g_lightPasses.deviceSerial != device->GetDeviceSerial()) {
    g_lightPasses = {};
    g_lightPasses.deviceSerial = device->GetDeviceSerial();
  }
  if (g_lightPasses.otherMask == 0)
    g_lightPasses.other = MakePass(*device, kOtherPassSort, kOtherPassFunctions, &g_lightPasses.otherMask);
  if (g_lightPasses.lowResColorMask == 0)
    g_lightPasses.lowResColor = MakePass(*device, kLightPassSort, kLightPassFunctions, &g_lightPasses.lowResColorMask);
  if (g_lightPasses.separateMask == 0)
    g_lightPasses.separate = MakePass(*device, kLightPassSort, kLightPassFunctions, &g_lightPasses.separateMask);
}

}  // namespace zyn
