/*
 * Turns scene lights into deferred draws and tells the scene which lights it must still handle
 * itself. AddLight counts the offer and RouteLight picks a draw by mode; in the versions here,
 * each draw builds a LightDrawContext and hands it to DrawLight. DrawLight chooses the material,
 * fills the constants, marks the lit region in the stencil or bounds it by depth, then draws the
 * lighting box or a full-screen quad. The shader set must be in place before lights are offered,
 * or they all stay with the scene. The intensity scale and the totals are shared by all renderers
 * in the process.
 */
#include "game/render/lights/LightRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/render/scene/CurrentSceneCamera.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/world/lights/LightScene.h"
#include "game/render/screen/ScreenRenderMgr.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

// The process-wide intensity scale of the lighting draws (1 / the render front's factor).
float g_intensityScale = 1.0f;

// Shadow depth bias of the lighting draws: one value on Direct3D 11, else by type and range.
constexpr float kD3D11ShadowBias = 8.0f;
// Equals 1 / 8192, the bias that DrawLight's range rule would give a light of range 8192.
constexpr float kFullScreenShadowBias = 0.00012207031f;
constexpr float kMinBiasRange = 1024.0f;
constexpr float kMaxBiasRange = 65536.0f;
constexpr float kShadowSlopeBias = 2.2f;
// Depth bounds of a full-screen light where the device tests them.
constexpr float kFullScreenDepthMax = 0.98f;
// The quad's depth: just short of the far plane (more so on NVIDIA adapters).
constexpr float kNvidiaQuadDepthShare = 0.95f;
constexpr float kQuadDepthShare = 0.99f;
constexpr float kQuadDepthPullIn = 0.01f;
// The player-in-spot test: the distance beyond reach that rules a light out, and the convex
// test's budget.
constexpr int32_t kPlayerTestIterations = 20;
// The wet pass: before pass 10 in list 0, sorted by kind 2 with parameter 5.
constexpr int32_t kWetPassBefore = 10;
constexpr uint32_t kWetPassOrderOffset = 16;
constexpr uint32_t kWetPassList = 0;
constexpr uint32_t kWetPassSortMode = 2;
constexpr uint32_t kWetPassFunctionSet = 5;
constexpr int32_t kFilteredShadowMode = 2;

bool LightsOnD3D11() { return RenderMode == kRenderModeD3D11; }

Vector3 LightRow(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

float ClampedWeight(float w) { return std::max(w, 0.0f); }

bool FilteredShadows() {
  // Filtering counts as off on the other back ends, and also when the device manager or its
  // settings are absent, so shader selection always gets a definite answer.
  if (!LightsOnD3D11()) return false;
  IPCDeviceManager* manager = GetDeviceManager();
  const RenderDeviceSettings* settings = manager != nullptr ? manager->GetSettings() : nullptr;
  return settings != nullptr && settings->shadowMode == kFilteredShadowMode;
}

// The unit vector of (x, y, near), negated.
void Ray(float* out, float x, float y, float nearDistance) {
  const float length = std::sqrt(x * x + y * y + nearDistance * nearDistance);
  // A zero vector has no direction; the zero factor turns it into a zero ray instead of dividing
  // by zero.
  const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
  out[0] = -x * inverse;
  out[1] = -y * inverse;
  out[2] = -nearDistance * inverse;
}

}  // namespace

LightRenderer::~LightRenderer() {
  ReleaseResources();
  shaderSet = nullptr;
}

void LightRenderer::CreateResources() {
  resourcesCreated_ = true;
  CommonRenderDevice* device = g_renderDevice;
  // A non-zero mask means the wet pass is already registered; going on would register a second one
  // and lose the index needed to release the first.
  if (wetPassMask != 0 || device == nullptr) return;
  const int32_t pass = device->RegisterPass(kWetPassList, device->GetPassOrder(kWetPassBefore) - kWetPassOrderOffset,
                                            kWetPassSortMode, kWetPassFunctionSet);
  // On failure the mask stays 0 and the index is left alone, so ReleaseResources has nothing to
  // unregister and a later call can try again.
  if (pass < 0) return;
  wetPassIndex = pass;
  wetPassMask = 1u << pass;
}

void LightRenderer::ReleaseResources() {
  // The mask, not the index, tells whether a pass is held. Clearing it below makes a second call,
  // such as the destructor's after an explicit release, skip the unregistering.
  if (wetPassMask != 0 && g_renderDevice != nullptr) g_renderDevice->UnregisterPass(wetPassIndex);
  wetPassIndex = -1;
  wetPassMask = 0;
  resourcesCreated_ = false;
}

void LightRenderer::DrawStandard(const ISceneLight& light) {
  const LightDrawContext context(&light, CurrentScene());
  DrawLight(context, standardPassMask);
}

void LightRenderer::DrawLowResAlpha(const ISceneLight& light) {
  const LightDrawContext context(&light, CurrentScene());
  DrawLight(context, lowResPassMask);
}

// Draws the light twice, from two contexts whose modes are set by hand while the light's own
// settings stay as they are. The first goes to the low-resolution pass, where secondDraw lets
// SetLightConstants take lowResIntensity for a light with a projection. The second goes to the wet
// pass, and its Wet mode makes LightingStencilFor pick the wet stencil.
void LightRenderer::DrawWet(const ISceneLight& light) {
  LightDrawContext first(&light, CurrentScene());
  first.mode = kLightModeLowResAlpha;
  first.secondDraw = 1;
  DrawLight(first, lowResPassMask);
  LightDrawContext second(&light, CurrentScene());
  second.mode = kLightModeWet;
  DrawLight(second, wetPassMask);
}

void LightRenderer::DrawProbe(const ISceneLight& light) {
  if (probeEnabled == 0) return;
  LightDrawContext context(&light, CurrentScene());
  // Only the context's copy of the mode changes, so the light is still a probe when it is next
  // routed.
  context.mode = kLightModeDeferredOnly;
  DrawLight(context, standardPassMask);
}

void LightRenderer::DrawLowResColor(const ISceneLight& light) {
  LightDrawContext context(&light, CurrentScene());
  context.mode = kLightModeDeferredOnly;
  DrawLight(context, standardPassMask);
}

void LightRenderer::DrawSeparate(const ISceneLight& light) {
  LightDrawContext context(&light, CurrentScene());
  context.mode = kLightModeSeparateBuffer;
  DrawLight(context, standardPassMask);
}

bool LightRenderer::PrepareWetVolumes(const LightDrawContext&, uint32_t) { return false; }

// Fills the constant block in a fixed order: the type's shape constants first, then the shared
// lanes, then the shadow projection in k[3] to k[6] if there is one. The shape step also returns
// the range used here, and the writes to k[1].w and k[2].w must follow it so that they have the
// last word on those lanes.
void LightRenderer::SetLightConstants(LightDrawParams& params, const LightDrawContext& context) {
  const LightSettings& s = *context.settings;
  const LightParams& p = *context.params;
  const LightTypeInfo& info = GetLightTypeInfo(s.type);
  Vector4* k = params.constants;
  const Matrix view = ViewMatrixOf(context.scene);
  const LightCone cone = GetLightCone(p);
  const float rangeValue = std::max(info.setShapeConstants(k, view, context), kMinLightRange);

  float intensity = p.intensity;
  if (s.hasProjection != 0 && context.mode == kLightModeLowResAlpha && context.secondDraw != 0)
    intensity = s.lowResIntensity;
  // These two modes leave out the process-wide scale. With a scale of 0.5, a Standard light of
  // intensity 4 sends 2 in k[1].w, while a LowResAlpha light of the same intensity sends 4.
  const bool unscaled = context.mode == kLightModeLowResAlpha || context.mode == kLightModeSeparateBuffer;
  // The floor keeps the reciprocal in k[2].w finite for very dim lights. It uses the intensity
  // before scaling, so 4 gives 0.25 whatever the scale is; SeparateBuffer lights get exactly 1.
  const float reciprocalBase =
      context.mode == kLightModeSeparateBuffer ? 1.0f : std::max(intensity, kMinLightIntensity);

  k[0] = {p.shadingValue, 1.0f / rangeValue, cone.cosOuter, 1.0f / (cone.cosOuter - cone.cosInner)};
  k[1].w = intensity * (unscaled ? 1.0f : g_intensityScale);
  k[2].w = 1.0f / reciprocalBase;
  // The lanes are rotated: weights 1 to 3 fill x, y and z, and weight 0 goes to w. A light adopted
  // with weights (1, 1, 0, 0) therefore arrives as (1, 0, 0, 1). Negative weights become 0, but
  // weight4 below is passed on unclamped.
  k[7] = {ClampedWeight(s.weight1), ClampedWeight(s.weight2), ClampedWeight(s.weight3), ClampedWeight(s.weight0)};
  k[8] = {s.weight4, 0.0f, 0.0f, 0.0f};

  // Each early return from here on leaves texture slot 1 as it was, which is null in the fresh
  // block DrawLight passes in.
  if (p.shadowMap == nullptr || s.castsShadowMap == 0 || !info.shadowMapped) return;
  const IRenderLight* renderLight = context.light->GetRenderLight();
  if (renderLight == nullptr) return;
  Matrix worldView, inverse;
  MatrixMultiply(&worldView, view, context.world);  // the light's world first, then the view
  // The inverse leads from view space back to the light's space, where the shadow projection
  // starts. A matrix that cannot be inverted means the light is drawn without its shadow map.
  if (!MatrixInverse(&inverse, worldView)) return;
  const Matrix projection = renderLight->GetShadowProjection(inverse, rangeValue);
  // Stores the matrix by columns: k[3] takes the first column, so the dot product of a row vector
  // with k[3] gives the projected x, with k[4] the y, and so on.
  for (int column = 0; column < 4; ++column)
    k[3 + column] = {projection.m[0][column], projection.m[1][column], projection.m[2][column],
                     projection.m[3][column]};
  params.textures[1] = p.shadowMap;
}

uint32_t LightRenderer::SelectShaderEntry(const LightDrawContext& context) const {
  return SelectLightShaderEntry(context.settings->type,
                                GetLightShaderInputs(context, lowResPassMask, wetPassMask, FilteredShadows()));
}

Material* LightRenderer::SelectShader(const LightDrawContext& context) const {
  if (shaderSet == nullptr) return nullptr;
  uint32_t count = 0;
  Material* const* block = shaderSet->Variants(context.settings->type, &count);
  const uint32_t entry = SelectShaderEntry(context);
  // An entry outside the type's block gives null. DrawLight still issues that draw with no
  // material, which shows up as the drawn total running ahead of the shaded one.
  return entry < count ? block[entry] : nullptr;
}

LightTotals& LightRenderer::GetTotals() {
  static LightTotals totals;
  return totals;
}

bool LightRenderer::AddLight(const ISceneLight& light) {
  LightTotals& totals = GetTotals();
  ++totals.offered;
  const bool kept = RouteLight(light);
  if (kept) ++totals.kept;
  return kept;
}

// True leaves the light with the scene, false takes it out. A light this renderer cannot handle,
// for want of a shader set, device, render light, settings, parameters or a known type, answers
// true; one with no range or intensity answers false, as there is nothing to show.
bool LightRenderer::RouteLight(const ISceneLight& light) {
  if (shaderSet == nullptr || g_renderDevice == nullptr) return true;
  const IRenderLight* renderLight = light.GetRenderLight();
  LightSettings* settings = light.GetLightSettings();
  if (renderLight == nullptr || settings == nullptr) return true;
  const LightParams* params = renderLight->GetLightParams();
  if (params == nullptr) return true;
  const int32_t mode = settings->mode;
  // Comes before the type test, so in these views a LowResAlpha light is dropped whatever its
  // type.
  if (mode == kLightModeLowResAlpha &&
      (ScreenRenderMgr::IsReflectionPassActive() || ScreenRenderMgr::IsPostProcessDisabled()))
    return false;
  if (!IsDrawnLightType(settings->type)) return true;
  // The negated tests keep NaN ranges and intensities out too.
  if (!(settings->radius * settings->rangeScale > 0.0f)) return false;
  if (!(params->intensity > 0.0f)) return false;

  // Guards the index into the totals. A mode outside the table is counted as Standard and also
  // takes the default path below, like Standard and DeferredOnly.
  const bool knownMode = mode >= 0 && mode < static_cast<int32_t>(LightTotals::kRoutes);
  ++GetTotals().routed[knownMode ? mode : kLightModeStandard];
  switch (mode) {
    case kLightModeLowResAlpha:
      DrawLowResAlpha(light);
      return false;
    case kLightModeWet:
      DrawWet(light);
      return false;
    case kLightModeProbe:
      DrawProbe(light);
      return false;
    case kLightModeLowResColor:
      DrawLowResColor(light);
      return false;
    case kLightModeSeparateBuffer:
      DrawSeparate(light);
      return false;
    default:
      break;
  }

  const LightTypeInfo& info = GetLightTypeInfo(settings->type);
  const LightDrawContext context(&light, CurrentScene());
  const bool playerInside = PlayerInside(context, *settings);
  bool drawnLowRes = false;
  if (settings->fadeDistanceEnabled != 0 && !info.fullScreen && context.scene != nullptr) {
    Vector4 camera;
    context.scene->GetCameraPosition(&camera);
    const Vector3 position = LightRow(context.world, 3);
    const float dx = camera.x - position.x, dy = camera.y - position.y, dz = camera.z - position.z;
    // Compares squares to avoid a root: with a fade distance of 500, a light 600 away gives 360000
    // > 250000 and is drawn through DrawLowResColor instead of DrawStandard.
    if (dx * dx + dy * dy + dz * dz > settings->fadeDistance * settings->fadeDistance) {
      // A context built inside the call copies its mode from these settings, so they must read
      // LowResColor for its duration. They belong to the light, and without the restore below it
      // would be routed as LowResColor from then on.
      settings->mode = kLightModeLowResColor;
      DrawLowResColor(light);
      settings->mode = mode;
      if (mode == kLightModeStandard) return true;
      drawnLowRes = true;
    }
  }
  if (!drawnLowRes) {
    DrawStandard(light);
    // A Standard light of a forward-lit type is drawn here and still kept by the scene.
    // DeferredOnly lights and types that are not forward lit go on to the player step and leave
    // the scene.
    if (mode != kLightModeDeferredOnly && info.forwardLit) return true;
  }
  Vector3 reference;
  // The point itself is not used; the call checks that player 0 exists, which PlayerInside does
  // not do for a directional light.
  if (playerInside && LightPlayerSlot().Get().GetReferencePoint(&reference)) LightPlayerSlot().Get().AddLightToPlayer(light);
  return false;
}

// Tests whether the light can touch a sphere of kPlayerReach around player 0's reference point. A
// cheap distance test rules out far lights first, and only spots go on to the convex cone test.
// The context must hold valid parameters, which RouteLight has checked by then.
bool LightRenderer::PlayerInside(const LightDrawContext& context, const LightSettings& settings) const {
  if (!LightSceneSlot().Get().IsOffline()) return false;
  const int32_t type = settings.type;
  if (type == kLightDirectional) return true;
  if (type != kLightPoint && type != kLightSpot) return false;
  Vector3 reference = {0.0f, 0.0f, 0.0f, 0.0f};
  // Without player 0 nothing is listed, whatever the test says.
  if (!LightPlayerSlot().Get().GetReferencePoint(&reference)) return false;
  const LightParams& p = *context.params;
  const float halfAngle = std::max(p.innerAngle, p.outerAngle) * 0.5f;
  float reach = std::max(context.range, kMinLightRange);
  // The rim of a spot's cone lies farther from the tip than its range. At a half angle of 45
  // degrees and range 1000, the reach becomes about 1414 and the base radius below 1000.
  if (type == kLightSpot) reach /= Cos(halfAngle);
  const Vector3 position = LightRow(context.world, 3);
  if (std::sqrt(DistanceSquared3(reference, position)) > reach + kPlayerReach) return false;
  if (type != kLightSpot) return true;
  const Vector3 z = LightRow(context.world, 2);
  const Vector3 base = {position.x + z.x * context.range, position.y + z.y * context.range,
                        position.z + z.z * context.range, 0.0f};
  const GeomCone cone(base, position, std::tan(halfAngle) * context.range);
  const GeomSphere sphere(reference, kPlayerReach);
  return MprIntersect(PlacedGeom(cone), PlacedGeom(sphere), kMprBooleanTolerance, kPlayerTestIterations);
}

// Agrees with RouteLight's answers: a light without settings or of an undrawn type is forward, and
// otherwise only a Standard light of a forward-lit type is.
bool LightRenderer::IsForwardLight(const ISceneLight& light) {
  const LightSettings* settings = light.GetLightSettings();
  if (settings == nullptr || !IsDrawnLightType(settings->type)) return true;
  return settings->mode == kLightModeStandard && GetLightTypeInfo(settings->type).forwardLit;
}

const StencilRecord& LightRenderer::LightingStencilFor(int32_t mode) const {
  return mode == kLightModeWet ? kWetLightingStencil : kLightingStencil;
}

void LightRenderer::DrawLight(const LightDrawContext& context, uint32_t passMask) {
  if (context.light == nullptr || context.settings == nullptr || context.params == nullptr) return;
  ++GetTotals().drawn;
  LightDrawDevice& device = LightDrawDeviceSlot().Get();
  IRenderLight* renderLight = context.light->GetRenderLight();
  device.SetOnlyLight(renderLight);
  const LightTypeInfo& info = GetLightTypeInfo(context.settings->type);
  LightDrawParams params;
  params.material = SelectShader(context);
  if (params.material != nullptr) ++GetTotals().shaded;
  params.passMask = passMask;
  // Off Direct3D 11 the bias shrinks as the range grows, within limits: range 500 is raised to
  // 1024 and gives about 0.00098, while range 4096 gives about 0.00024.
  params.shadowBias = LightsOnD3D11() ? kD3D11ShadowBias
                      : info.fullScreen
                          ? kFullScreenShadowBias
                          : 1.0f / std::clamp(context.range, kMinBiasRange, kMaxBiasRange);
  if (renderLight != nullptr) renderLight->SetShadowBias(true, params.shadowBias, kShadowSlopeBias, 0.0f);
  SetLightConstants(params, context);
  Matrix volumeA, volumeB;
  Vector4 c0 = {0.0f, 0.0f, 0.0f, 0.0f};
  info.buildVolumeTransform(&volumeA, &volumeB, &c0, context);
  const StencilRecord& lighting = LightingStencilFor(context.mode);

  if (info.fullScreen) {
    IPCDeviceManager* manager = GetDeviceManager();
    if (manager != nullptr && manager->IsDepthBoundsTestSupported()) {
      params.depthMin = 0.0f;
      params.depthMax = kFullScreenDepthMax;
    } else {
      // Marks on a copy, because the quad draw overwrites fields of its block and the marking
      // needs its own stencil and material. The lighting block then switches from the default
      // stencil to the lighting one, to test what was marked.
      LightDrawParams mark = params;
      mark.stencil = kFullScreenStencil;
      mark.material = shaderSet != nullptr ? shaderSet->fullScreenMark : nullptr;
      DrawFullScreenQuad(mark, true, passMask);
      params.stencil = lighting;
    }
    // With depth bounds in use nothing has been marked, so the lighting stencil is needed only if
    // this call reports wet volumes.
    if (PrepareWetVolumes(context, passMask)) params.stencil = lighting;
    DrawFullScreenQuad(params, false, passMask);
    return;
  }
  Matrix volumeView;
  MatrixMultiply(&volumeView, ViewMatrixOf(context.scene), volumeB);  // volume first, then the view
  // The volume must reach the stencil before the box is drawn, since the box's lighting stencil
  // tests its marks. Mirroring is judged with the view included, as a flip in either matrix
  // reverses the triangle winding.
  device.DrawVolumeModel(info.volumeModel, volumeB, IsMirrored(volumeView) ? kVolumeStencilMirrored : kVolumeStencil,
                         passMask, c0, 1.0f);
  // The answer is not needed here: the box uses the lighting stencil either way.
  PrepareWetVolumes(context, passMask);
  params.stencil = lighting;
  params.renderState = kBoxRenderState;
  Vector4 corners[kLightBoxCorners];
  info.buildBoundingCorners(corners, context);
  device.DrawLightingBox(params, context.world, corners);
}

void LightRenderer::DrawVolumeModel(const Vector3& extents, const Matrix& matrix, uint32_t passMask) {
  Matrix scaled = matrix;
  // Scaling comes before the mirror test, so a negative extent, which reverses the winding, is
  // taken into account.
  scaled.ScaleRows(extents.x, extents.y, extents.z);
  Matrix scaledView;
  MatrixMultiply(&scaledView, ViewMatrixOf(CurrentScene()), scaled);
  LightDrawDeviceSlot().Get().DrawVolumeModel(kBoxVolumeModel, scaled,
                                              IsMirrored(scaledView) ? kVolumeStencilMirrored : kVolumeStencil,
                                              passMask, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f);
}

void LightRenderer::DrawFullScreenPass(Material* material, const FullScreenPassParams& record, bool marking,
                                       uint32_t passMask) {
  LightDrawParams params;
  for (uint32_t slot = 0; slot < LightDrawParams::kTextureSlots; ++slot) params.textures[slot] = record.textures[slot];
  // Copies the record's whole array, which must therefore fit in the block's kLightConstantCount
  // entries; entries past its end stay zero.
  std::copy(std::begin(record.constants), std::end(record.constants), params.constants);
  params.depthMin = record.depthMin;
  params.depthMax = record.depthMax;
  params.stencil = record.stencil != nullptr ? *record.stencil : kLightDefaultStencil;
  params.material = material;
  DrawFullScreenQuad(params, marking, passMask);
}

// Builds the corners in strip order, with (0, 0) at the top left. With a 90 degree field of view,
// near distance 10 and aspect 1.6, h is 1, left is -16, top is 10, width 32 and height 20. The
// first ray is then (-16, 10, 10) normalised and negated, about (0.75, -0.47, -0.47).
void LightRenderer::BuildFullScreenQuad(LightQuadVertex* vertices) {
  const SceneCamera camera = GetCurrentSceneCamera();
  const float h = std::tan(camera.fieldOfView * 0.5f);
  IPCDeviceManager* manager = GetDeviceManager();
  const float share = manager != nullptr && manager->IsNvidiaAdapter() ? kNvidiaQuadDepthShare : kQuadDepthShare;
  const float z = camera.farDistance * share - kQuadDepthPullIn;
  const float n = camera.nearDistance;
  const float top = n * h;
  const float left = -n * h * camera.aspect;
  const float height = 2.0f * n * h;
  const float width = 2.0f * n * h * camera.aspect;
  const float corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    const float u = corners[i][0], v = corners[i][1];
    LightQuadVertex& out = vertices[i];
    out.position[0] = u;
    out.position[1] = v;
    out.position[2] = z;
    out.texcoord[0] = u;
    out.texcoord[1] = v;
    Ray(out.ray, left + u * width, top - v * height, n);
  }
}

void LightRenderer::DrawFullScreenQuad(LightDrawParams& params, bool marking, uint32_t passMask) {
  LightQuadVertex vertices[4];
  BuildFullScreenQuad(vertices);
  // Replaces whatever render state and pass mask the caller had put in the block.
  params.renderState = marking ? kMarkQuadRenderState : kLightingQuadRenderState;
  params.passMask = passMask;
  LightDrawDeviceSlot().Get().DrawQuad(params, vertices);
}

float LightRenderer::EvaluateLightAtPoint(const ISceneLight& light, const Vector3& point, Vector4* colour,
                                          Vector3* direction) {
  const LightDrawContext context(&light, CurrentScene());
  // The context clears its light for undrawn types and missing data; the result is then 0, and
  // colour and direction are left unwritten.
  if (context.light == nullptr || context.params == nullptr) return 0.0f;
  return GetLightTypeInfo(context.settings->type).evaluateAtPoint(context, point, colour, direction);
}

// Stores the reciprocal, so a factor of 2 halves the scaled lights. Zero, negative and NaN factors
// fail the comparison and count as 1.
void LightRenderer::SetLightIntensityScale(float x) { g_intensityScale = 1.0f / (x > 0.0f ? x : 1.0f); }
float LightRenderer::GetLightIntensityScale() { return g_intensityScale; }

bool LightRenderer::IsMirrored(const Matrix& matrix) {
  const float d = MatrixDeterminant3x3(matrix);
  // The two back ends wind their triangles the opposite way.
  return LightsOnD3D11() ? d >= 0.0f : d < 0.0f;
}

const IRenderScene* LightRenderer::CurrentScene() {
  return g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr;
}

// Falls back to identity without a scene or view matrix, so callers can multiply without a check.
Matrix LightRenderer::ViewMatrixOf(const IRenderScene* scene) {
  const Matrix* view = scene != nullptr ? scene->GetViewMatrix() : nullptr;
  if (view != nullptr) return *view;
  Matrix identity;
  identity.SetIdentity();
  return identity;
}

// Gathers what a draw needs from the light. If settings or parameters are missing or the type is
// not drawn, light and settings are null, which DrawLight takes as its sign to do nothing.
// Otherwise mode, world and range are copies, so changing the context's mode does not touch the
// light. A radius of 300 with scale 0.5 gives range 150, or kMinLightRange if that is larger.
LightDrawContext::LightDrawContext(const ISceneLight* sceneLight, const IRenderScene* currentScene)
    : scene(currentScene), light(sceneLight) {
  LightSettings* s = sceneLight != nullptr ? sceneLight->GetLightSettings() : nullptr;
  const IRenderLight* renderLight = sceneLight != nullptr ? sceneLight->GetRenderLight() : nullptr;
  params = renderLight != nullptr ? renderLight->GetLightParams() : nullptr;
  if (s == nullptr || !IsDrawnLightType(s->type) || params == nullptr) {
    light = nullptr;
    settings = nullptr;
    if (s != nullptr) mode = s->mode;
    return;
  }
  settings = s;
  mode = s->mode;
  world = params->world;
  range = std::max(s->radius * s->rangeScale, kMinLightRange);
}

}  // namespace zyn
