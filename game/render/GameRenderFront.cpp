#include "game/render/GameRenderFront.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/RenderStateBlock.h"
#include "engine/render/models/LodFactor.h"
#include "engine/render/params/RenderParams.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/scene/TransformPointByMatrix.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "engine/scene/IScene.h"
#include "engine/world/WorldCamera.h"
#include "game/components/DynObj.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRenderHost.h"
#include "game/render/GlobalRenderColours.h"
#include "game/render/HairProfileFeed.h"
#include "game/render/LeastSceneView.h"
#include "game/render/ProbeTints.h"
#include "game/render/ShaderConstants.h"
#include "game/render/ViewUnits.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/render/vision/VisionMode.h"

namespace zyn {
namespace {

// The virtual screen ProjectToView scales to without its unit range.
constexpr float kScreenWidth = 512.0f;
constexpr float kScreenHeight = 448.0f;
// The passes a view's scene draws: every one the device runs.
constexpr uint32_t kEveryPass = 0xFFFFFFFFu;
// The fixed camera of the dynamic light rig's scene.
constexpr float kLightRigCameraBack = -250.0f;
constexpr float kLightRigFar = 25000.0f;
// The world draw advances the global colours by the scaled frame time in seconds.
constexpr float kGlobalColourSecondsPerFrame = 0.033f;

bool IsSideBySide(int32_t view) { return view == 5 || view == 6; }
bool IsStacked(int32_t view) { return view == 7 || view == 8; }

// What the device is told of a view's scene.
SceneViewDesc SceneViewOf(const GameViewParams& params) {
  SceneViewDesc desc;
  memset(&desc, 0, sizeof(desc));
  desc.offsetX = params.projectionOffsetX;
  desc.offsetY = params.projectionOffsetY;
  desc.nearDistance = params.nearPlane;
  desc.farDistance = params.farPlane;
  desc.fieldOfView = params.fieldOfView;
  desc.aspect = params.aspectRatio;
  desc.orthoWidth = params.orthoWidth;
  desc.orthoHeight = params.orthoHeight;
  desc.camera = params.viewMatrix;
  desc.passMask = kEveryPass;
  desc.clipPlane = params.clipPlaneOn != 0 ? params.clipPlane : Vector4{};
  desc.fogColor.w = 1.0f;
  desc.alpha = 1.0f;
  return desc;
}

// A view's parameters for the scenes after its own: the set-up flags off, the overlay mode.
GameViewParams OverlayParamsOf(const GameViewParams& params) {
  GameViewParams overlay = params;
  overlay.flags &= ~GameViewParams::kViewSetUpFlags;
  overlay.modeWord = GameViewParams::kOverlayMode;
  return overlay;
}

// The camera a view shows as the camera system gives it now (9 or more: view 0).
CameraState LiveCamera(int32_t view) {
  CameraState shown;
  const int32_t key = view < 0 || view >= GameRender::kViewCount ? 0 : view;
  GetCameraComponentArray().GetViewRenderState(&shown, static_cast<uint32_t>(key));
  return shown;
}

/// The global texture slots a frame starts with nothing bound to.
constexpr uint32_t kClearedGlobalTextureSlots = 4;

// Cleared by the drawing side as it starts the frame: the previous frame may still be drawing
// with its textures while this one is built.
class ClearGlobalTexturesDrawable final : public IRenderDrawable {
 public:
  explicit ClearGlobalTexturesDrawable(DeviceRenderStates& states) : states_(states) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    for (uint32_t slot = 0; slot < kClearedGlobalTextureSlots; ++slot) states_.SetGlobalTexture(slot, nullptr);
  }

 private:
  DeviceRenderStates& states_;
};

void QueueGlobalTextureClear(CommonRenderDevice& device) {
  void* memory = device.AllocFrame(sizeof(ClearGlobalTexturesDrawable), 0);
  if (memory != nullptr) device.QueuePreDraw(new (memory) ClearGlobalTexturesDrawable(device.GetRenderStates()));
}

}  // namespace

GameRenderFront& GameRenderFront::Get() {
  static GameRenderFront front;
  return front;
}

GameRenderFront::GameRenderFront() {
  globalProjection_.SetIdentity();
  InitViews();
  SetNeutralProbeTints();
}

GameRenderFront::~GameRenderFront() {
  if (g_renderDevice != nullptr && g_renderDevice->GetRenderEventCallback(renderEventHandle_) == this)
    g_renderDevice->UnregisterRenderEventCallback(renderEventHandle_);
}

void GameRenderFront::InitViews() {
  current_ = kNoView;
  frameTime_ = 0.0f;
  for (GameRenderView& view : views_) {
    view.active = false;
    view.applyCameraEffects = true;
    view.params.nearPlane = GameViewParams::kDefaultNear;
    view.params.farPlane = GameViewParams::kDefaultFar;
    view.ClearLighting();
  }
  ResetViewEffects();
  GameRenderView& full = views_[0];
  full.viewport = GetViewRect(0);
  full.active = true;
  full.params.previousViewMatrix.SetIdentity();
  full.aspectOffset = 0.0f;
  full.fieldOfViewOffset = 0.0f;
  SetupViews();
}

void GameRenderFront::ResetViewEffects() {
  for (GameRenderView& view : views_) {
    view.cameraEffects.StopAllNow();
    view.cameraEffects.globalScale = 1.0f;
    view.applyCameraEffects = true;
    view.overrides.Reset();
  }
}

void GameRenderFront::ReleaseScreenEffects() {
  for (GameRenderView& view : views_) view.screenEffects.reset();
}

void GameRenderFront::Update(float frameTime, float secondValue) {
  frameTime_ = frameTime;
  frameSeconds_ = secondValue;
  for (GameRenderView& view : views_) {
    view.overrides.Advance(frameTime);
    if (view.active && view.applyCameraEffects) view.cameraEffects.Step(frameTime, secondValue);
  }
}

int32_t GameRenderFront::ViewIndex(int32_t view) const {
  if (view < 0) view = current_;
  return view >= 0 && view < kViewCount ? view : 0;
}

GameRenderView* GameRenderFront::FindViewRecord(int32_t view) {
  return view >= 0 && view < kViewCount ? &views_[view] : nullptr;
}

bool GameRenderFront::IsViewInUse(int view) const {
  if (view < 0 || view >= kViewCount || !views_[view].active) return false;
  return view == 0 || !views_[0].active;
}

float GameRenderFront::CurrentFieldOfView() const { return LiveCamera(current_).fieldOfView; }

void GameRenderFront::ResetSplitViews() {
  for (int view = 1; view < kViewCount; ++view) views_[view].active = false;
  views_[0].active = true;
}

void GameRenderFront::EnableView(int32_t view, const ViewRect& viewport) {
  if (view < 0) view = current_;
  // View 0 always covers the screen; indices past the split views name no view.
  if (view <= 0 || view >= kViewCount) return;
  GameRenderView& record = views_[view];
  record.viewport = viewport;
  record.active = true;
  record.params.previousViewMatrix.SetIdentity();
  record.aspectOffset = 0.0f;
  record.fieldOfViewOffset = 0.0f;
}

void GameRenderFront::ActivateView(int32_t view) {
  if (view < 0 || view >= kViewCount) return;
  views_[view].active = true;
  views_[0].active = false;
}

void GameRenderFront::DeactivateView(int32_t view) {
  if (view < 0) view = current_;
  if (view < 0 || view >= kViewCount) return;
  views_[view].active = false;
  for (const GameRenderView& record : views_)
    if (record.active) return;
  views_[0].active = true;
}

const CameraState* GameRenderFront::GetCurrentCameraSettings() const {
  if (current_ < 0 || current_ >= kViewCount) return nullptr;
  const GameRenderView& view = views_[current_];
  return view.camera != nullptr ? &view.cameraSettings : nullptr;
}

CameraComponent* GameRenderFront::GetCurrentCamera() {
  if (current_ >= 0 && current_ < kViewCount) return views_[current_].camera;
  return GetCameraComponentArray().Find(0);
}

float GameRenderFront::ComputeFieldOfView(int32_t view, bool useDefault) const {
  if (view < 0) view = current_;
  if (view >= kViewCount) return CameraState::kDefaultFieldOfView;
  const GameRenderView& record = views_[view];
  if (IsSideBySide(view)) return kSideBySideFieldOfView + record.fieldOfViewOffset;
  if (IsStacked(view)) return kStackedFieldOfView + record.fieldOfViewOffset;
  const float camera = useDefault ? CameraState::kDefaultFieldOfView : record.cameraSettings.fieldOfView;
  return camera + record.fieldOfViewOffset;
}

float GameRenderFront::ComputeAspectRatio(int32_t view) const {
  const int32_t index = ViewIndex(view);
  float layout = 1.0f;
  if (IsSideBySide(index)) layout = 0.5f;
  if (IsStacked(index)) layout = 2.0f;
  return GetGameRenderHost().AspectRatio() * layout + views_[index].aspectOffset;
}

float GameRenderFront::ComputeLodScale(int32_t view) {
  const int32_t index = ViewIndex(view);
  // A match keeps every machine's models at most as fine as the default.
  const bool match = GetGameRenderHost().GameMode() != 0;
  LodFactor = match ? std::fmin(DefaultLodFactor, 1.0f) : DefaultLodFactor;
  if (match) return 1.0f;
  // The first player's unit sets the detail, blended toward the neighbours near its portals.
  PlayerList& players = GetPlayerList();
  const StreamUnit* unit = players.Count() > 0 ? LoadedUnitOf(players.At(0).instance) : nullptr;
  float scale = unit != nullptr ? BlendedUnitLodValue(*unit) : 1.0f;
  const OverrideLayers layers = views_[index].overrides.GetLayers(kOverrideLODScale);
  for (int32_t layer = kOverrideLayerCount - 1; layer >= 0; --layer) {
    if (!(layers.weights[layer] > 0.0f)) continue;
    float layerScale = 0.0f;
    memcpy(&layerScale, layers.data[layer], sizeof(layerScale));
    scale += (layerScale - scale) * layers.weights[layer];
  }
  // A zoomed camera sees farther: its models keep their detail for longer.
  const float fieldOfView = views_[index].params.fieldOfView;
  if (fieldOfView > 0.0f) {
    const float reference = ComputeFieldOfView(index, true);
    if (reference == 0.0f) return 1.0f;
    const float referenceTangent = std::tan(reference * 0.5f);
    if (referenceTangent != 0.0f)
      scale = std::fmin(scale * std::fabs(std::tan(fieldOfView * 0.5f) / referenceTangent), 1.0f);
  }
  return scale;
}

void GameRenderFront::SetupViews() {
  CameraComponentArray& cameras = GetCameraComponentArray();
  for (int32_t i = 0; i < kViewCount; ++i) {
    GameRenderView& view = views_[i];
    if (!view.active) continue;
    GameViewParams& params = view.params;
    params.flags |= GameViewParams::kViewSetUpFlags;
    params.previousViewMatrix = params.viewMatrix;
    const uint32_t key = static_cast<uint32_t>(i);
    view.camera = cameras.Find(key);
    // The camera system's render state carries its cameras' shakes; the view adds its own
    // once, to this copy, so neither set is applied twice.
    cameras.GetViewRenderState(&view.cameraSettings, key);
    if (view.applyCameraEffects && view.cameraEffects.HasActiveSlots())
      view.cameraSettings.Finalize(&view.cameraEffects);
    params.viewMatrix = view.cameraSettings.transform;
    params.fieldOfView = ComputeFieldOfView(i, false);
    params.lodScale = ComputeLodScale(i);
    params.projectionOffsetX = 0.0f;
    params.projectionOffsetY = 0.0f;
    params.aspectRatio = ComputeAspectRatio(i);
    params.clearAlphaOff = 1;
    if (view.screenEffects == nullptr) view.screenEffects = std::make_unique<ScreenRenderMgr>();
    // The pooled dynamic objects hear of the main view's camera.
    if (i == 0) {
      DynObj::OnCamera(&view.cameraSettings);
      break;
    }
  }
}

void GameRenderFront::SetCurrentView(int32_t view) {
  current_ = view;
  const GameRenderView& record = ViewAt(view);
  if (g_renderDevice != nullptr) {
    const RenderFogOverride& fog = record.fogRange;
    g_renderDevice->SetFogOverride(fog.start, fog.end, fog.red, fog.green, fog.blue, fog.enabled);
    g_renderDevice->SetLightVectors(record.lightVectors[0], record.lightVectors[1], record.lightVectors[2]);
  }
  UploadAmbient(record);
  UploadSky(record);
  UploadAmbientCoefficients(record);
  UploadLightDirection(record);
  // View 0 keeps the whole target; a split view draws into its rectangle.
  if (g_renderDevice != nullptr && ViewIndex(view) != 0) {
    const ViewRect& rect = record.viewport;
    g_renderDevice->SetViewport({rect.x, rect.y, rect.width, rect.height});
  }
}

bool GameRenderFront::BeginParamsScene(CommonRenderDevice& device, const GameViewParams& params, uint32_t flags,
                                       IRenderSurface* colourTarget, IRenderSurface* depthTarget) {
  const SceneViewDesc desc = SceneViewOf(params);
  if (device.BeginScene(&desc, colourTarget, depthTarget, 0, 0, flags) == nullptr) return false;
  ++totals_.scenes;
  return true;
}

void GameRenderFront::SetSceneDrawMasks(int32_t set) {
  if (set < 0 || set >= kSceneDrawMaskSetCount) return;
  IScene& scene = GetScene();
  drawMaskSet_ = set;
  const SceneDrawMaskSet& masks = kSceneDrawMaskSets[set];
  // The scene's culling jobs read the filters: a set the scene already holds is not written
  // again. The scene's own filters decide, so a new scene (even at a freed one's address)
  // always takes its set.
  if (scene.LightFilterMask() == masks.lights && scene.LightFilterValue() == masks.lights &&
      scene.DrawFilterMask() == masks.draws && scene.DrawFilterValue() == masks.draws) {
    return;
  }
  scene.SetLightFilterMask(masks.lights);
  scene.SetLightFilterValue(masks.lights);
  scene.SetDrawFilterMask(masks.draws);
  scene.SetDrawFilterValue(masks.draws);
}

void GameRenderFront::SetWorldCameraFromSettings(const GameRenderView& view) {
  // The settings' transform is already in the view convention the scene takes (second axis
  // down the screen), as the view's own matrix is.
  worldCamera_.matrix = view.cameraSettings.transform;
  worldCamera_.nearPlane = views_[0].params.nearPlane;
  worldCamera_.farPlane = views_[0].params.farPlane;
  worldCamera_.fieldOfView = view.cameraSettings.fieldOfView;
  worldCamera_.aspectRatio = GetGameRenderHost().AspectRatio();
}

bool GameRenderFront::BeginViewScene(CommonRenderDevice& device, const GameRenderView& view) {
  // A view's world scene is the one its occlusion queries measure in (and, on Direct3D 9, one
  // whose letterbox bands are drawn while letterboxing is on).
  if (!BeginParamsScene(device, view.params, OcclusionQueryDrawable::kSceneQueriesFlag)) return false;
  reflection_.view = &view;
  SetWorldCameraFromSettings(view);
  SetSceneDrawMasks(0);
  int32_t width = 0;
  int32_t height = 0;
  device.GetBackBufferSize(&width, &height);
  if (width > 0 && height > 0) SetScreenSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  return true;
}

void GameRenderFront::FinishView(CommonRenderDevice& device, GameRenderView& view, bool sceneOpen) {
  GameRenderHost& host = GetGameRenderHost();
  if (sceneOpen) {
    if (const IRenderScene* scene = device.GetCurrentScene()) view.projection = *scene->GetProjectionMatrix();
    globalProjection_ = view.projection;
    ApplyFog(view);
    CountPostProcessDrawables(device);
    host.RenderFlashPass(GameRenderHost::kFlashPassView);
    RenderReflection(device, view);
    device.EndScene();
  }
  if (BeginParamsScene(device, OverlayParamsOf(view.params))) {
    SetSceneDrawMasks(0);
    SelectPlayerViews();
    host.FlushDebugText(0);
    host.RunStreamingCallback();
    device.EndScene();
  }
}

// Every scene the device begins is a common scene.
void GameRenderFront::CountPostProcessDrawables(const CommonRenderDevice& device) {
  const auto* scene = static_cast<const CommonScene*>(device.GetCurrentScene());
  const PassDrawableLists* lists = scene != nullptr ? scene->GetPassLists() : nullptr;
  if (lists == nullptr) return;
  const auto count = [lists](int32_t pass) -> uint64_t {
    return pass >= 0 && lists->HasPass(static_cast<uint32_t>(pass)) ? lists->BucketOf(static_cast<uint32_t>(pass)).count
                                                                     : 0;
  };
  totals_.depthPostProcessDrawables += count(ScreenRenderMgr::GetDepthPass());
  totals_.colourPostProcessDrawables += count(ScreenRenderMgr::GetColourPass());
}

JobChain& GameRenderFront::FrameJobChain() {
  if (frameJobs_ == nullptr) frameJobs_ = std::make_unique<JobChain>();
  return *frameJobs_;
}

void GameRenderFront::RegisterRenderEvents(CommonRenderDevice& device) {
  // The device may have been made again since (at the same address, too): its own table says.
  if (device.GetRenderEventCallback(renderEventHandle_) == this) return;
  renderEventHandle_ = device.RegisterRenderEventCallback(this);
}

// The scene is current when its event is raised: its own state block is the device's state.
void GameRenderFront::OnRenderEvent(IRenderScene* scene) {
  if (scene == nullptr) return;
  Vector4* registers = scene->GetStateBlock()->vectorRegisters;
  const Matrix& view = *scene->GetViewMatrix();
  for (uint32_t column = 0; column < kViewColumnsCount; ++column)
    registers[kViewColumnsRegister + column] = {view.m[0][column], view.m[1][column], view.m[2][column],
                                                view.m[3][column]};
  Matrix inverse;
  if (!MatrixInverse(&inverse, *scene->GetProjectionMatrix())) return;
  registers[kInverseProjectionRegister] = {inverse.m[0][0], inverse.m[1][1], inverse.m[2][2], inverse.m[2][3]};
}

void GameRenderFront::Render() {
  SetupViews();
  current_ = kNoView;
  ++renders_;
  CommonRenderDevice* device = g_renderDevice;
  if (device != nullptr) RegisterRenderEvents(*device);
  // A device without a usable back end skips the frame.
  if (device == nullptr || !device->BeginFrame(frameSeconds_)) return;
  ++totals_.frames;
  QueueGlobalTextureClear(*device);
  GameRenderHost& host = GetGameRenderHost();
  bool visionTicked = false;
  for (int32_t i = 0; i < kViewCount; ++i) {
    GameRenderView& view = views_[i];
    if (!view.active) continue;
    // The world streams and places its markers around the camera this view draws from.
    if (view.camera != nullptr) UpdateWorldCamera(view.cameraSettings.transform);
    SetCurrentView(i);
    ++totals_.views;
    totals_.overrideLayers += view.overrides.CountActive();
    const bool sceneOpen = BeginViewScene(*device, view);
    if (sceneOpen && view.camera != nullptr) {
      view.screenEffects->Update(frameTime_, view.camera, view.cameraSettings);
      device->SetStateVectorComponent(kLightScaleRegister, 3, kViewLightScale);
      SubmitActiveSceneLights(*device);
      GetScene().ComputeVisibility(RenderParamsOfSceneView(*device->GetSceneViewData()), nullptr, 0, nullptr);
      UpdateGlobalColours(view.camera->GetInstance(), frameTime_ * kGlobalColourSecondsPerFrame);
      host.DrawGameWorld(view.cameraSettings);
      ++totals_.worldDraws;
      view.screenEffects->Render(frameTime_, view.camera, view.cameraSettings);
      // The instinct view steps and draws its overlay once per rendered frame, in the first view.
      if (!visionTicked) GetVisionMode().Tick(frameSeconds_);
      visionTicked = true;
    }
    FinishView(*device, view, sceneOpen);
    if (i != 0) device->LinkPendingDrawables();
    current_ = kNoView;
    if (i == 0) break;
  }
  // The overlays cover the whole screen, whichever views drew before them.
  device->ResetViewport();
  RenderOverlays(*device);
  current_ = kNoView;
  // The lighting code accumulates each frame's fog before the frame is drawn: once drawn, it
  // starts again from nothing.
  for (GameRenderView& view : views_) view.ClearFog();
}

void GameRenderFront::RenderOverlays(CommonRenderDevice& device) {
  GameRenderHost& host = GetGameRenderHost();
  const GameViewParams overlay = OverlayParamsOf(views_[0].params);
  if (BeginParamsScene(device, overlay)) {
    SetDepthParams(1.0f, 0.0f, 0.0f);
    host.DrawOverlayEntries();
    device.EndScene();
  }
  // The dynamic light rig's scene looks at the world's origin from a fixed camera.
  GameViewParams rig = overlay;
  rig.viewMatrix = {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, kLightRigCameraBack, 0, 1}}};
  rig.previousViewMatrix = rig.viewMatrix;
  rig.nearPlane = GameViewParams::kDefaultNear;
  rig.farPlane = kLightRigFar;
  rig.lodScale = 1.0f;
  rig.modeWord = GameViewParams::kDynamicLightMode;
  if (BeginParamsScene(device, rig)) {
    DynamicLightRig::Get().Render();
    device.EndScene();
  }
  host.RenderFlashPass(GameRenderHost::kFlashPassOverlay);
  if (BeginParamsScene(device, overlay)) {
    host.FlushDebugText(1);
    host.RunStreamingCallback();
    device.EndScene();
  }
  FeedHairProfiles(device);
  // What the frame's jobs write, the frame draws: they finish before the device has it.
  if (frameJobs_ != nullptr) frameJobs_->WaitAll();
  device.EndFrame();
  host.EndFrameText();
}

void GameRenderFront::RenderViewToTarget(const GameViewParams& params, IRenderSurface* target) {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  const SceneViewDesc desc = SceneViewOf(params);
  if (device->BeginScene(&desc, target, nullptr, 0, 0, 0) == nullptr) return;
  ++totals_.scenes;
  const int32_t previousSet = drawMaskSet_;
  SetSceneDrawMasks(kTargetViewDrawMaskSet);
  GetScene().ComputeVisibility(RenderParamsOfSceneView(desc), nullptr, 0, nullptr);
  device->EndScene();
  SetSceneDrawMasks(previousSet);
}

int32_t GameRenderFront::DrawViews() {
  Render();
  return renders_;
}

// The camera settings' view matrix, then the projection the view's scene was drawn with;
// the camera's second axis points down the screen.
bool GameRenderFront::ProjectToView(Vector3* out, const Vector3& point, int32_t view, bool unitRange) const {
  const GameRenderView& record = ViewAt(view);
  const Vector4 inCamera = TransformPointByMatrix(record.cameraSettings.viewTransform, {point.x, point.y, point.z, 1.0f});
  out->z = inCamera.z;
  const Vector4 clip = TransformPointByMatrix(record.projection, inCamera);
  if (clip.w == 0.0f) return false;
  out->x = 0.5f * clip.x / clip.w + 0.5f;
  out->y = 0.5f * clip.y / clip.w + 0.5f;
  if (!unitRange) {
    out->x *= kScreenWidth;
    out->y *= kScreenHeight;
  }
  return true;
}

bool GameRenderFront::IsPointInView(int32_t view, const Vector3& point, float radius) const {
  Vector3 projected;
  if (!ProjectBeyondNearPlane(&projected, point, view)) return false;
  const CameraState& camera = ViewAt(view).cameraSettings;
  return camera.IsSphereVisible(camera.frustumPlanes, point, radius, nullptr);
}

GameView GameRenderFront::GetView(int32_t view) const {
  const CameraState camera = LiveCamera(view);
  GameView out;
  out.worldToCamera = camera.viewTransform;
  out.fieldOfView = camera.fieldOfView;
  out.aspect = camera.aspectRatio;
  out.position = camera.transform.GetTranslation();
  out.position.w = 1.0f;
  return out;
}

}  // namespace zyn
