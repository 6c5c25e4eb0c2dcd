#include "game/render/GameRender.h"

#include <cmath>
#include <cstring>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/core/events/EventWorld.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/RenderParams.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/scene/IScene.h"
#include "game/render/LeastSceneView.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

// Every view's near clip distance until a renderer sets its own.
constexpr float kInitialNearPlane = 5.0f;
// The virtual screen ProjectToView scales to without its unit range.
constexpr float kScreenWidth = 512.0f;
constexpr float kScreenHeight = 448.0f;
// The passes view 0's scene draws: every one the device runs.
constexpr uint32_t kEveryPass = 0xFFFFFFFFu;

// The index the accessors read: no view is current outside a render, so a negative index
// and an index of 9 or more select view 0.
int32_t AccessorView(int32_t view) { return view < 0 || view >= GameRender::kViewCount ? 0 : view; }

// The camera a view shows, as the camera system gives it, and the tangent of its half
// field of view.
struct ViewSpace {
  explicit ViewSpace(int32_t view) {
    GetCameraComponentArray().GetViewRenderState(&shown, static_cast<uint32_t>(AccessorView(view)));
    const float halfAngle = shown.fieldOfView * 0.5f;
    tangent = Sin(halfAngle) / Cos(halfAngle);
  }
  // The point in the camera's space: x right, y down the screen, z along the view.
  Vector3 Transform(const Vector3& point) const {
    return TransformPoint({point.x, point.y, point.z, 1.0f}, shown.viewTransform);
  }
  CameraState shown;
  float tangent = 0.0f;
};

// View 0's camera as a scene's view: its depth range, projection and placement.
SceneViewDesc MainSceneView() {
  CameraState shown;
  GetCameraComponentArray().GetViewRenderState(&shown, 0);
  SceneViewDesc view;
  memset(&view, 0, sizeof(view));
  view.nearDistance = kInitialNearPlane;
  view.farDistance = RenderParams::kDefaultFar;
  view.fieldOfView = shown.fieldOfView;
  view.aspect = shown.aspectRatio;
  view.camera = shown.transform;
  view.fogColor.w = 1.0f;
  view.alpha = 1.0f;
  view.passMask = kEveryPass;
  return view;
}

// No renderer: the views keep what they are given (which draw, their viewports) and view 0's
// camera gives the field of view; each draw step opens one device frame with one scene of
// view 0, which lists every active light of the world's scene for the frame and in which the
// world's scene culls view 0 and its drawables draw, and closes them; the draws are counted.
class LeastGameRender final : public GameRender {
 public:
  LeastGameRender() { active_[0] = true; }

  void Update(float /*frameTime*/, float secondValue) override { frameSeconds_ = secondValue; }
  int32_t DrawViews() override {
    CommonRenderDevice* device = g_renderDevice;
    // A device without a usable back end skips the frame.
    if (device != nullptr && device->BeginFrame(frameSeconds_)) {
      const SceneViewDesc view = MainSceneView();
      if (device->BeginScene(&view, nullptr, nullptr, 0, 0, 0) != nullptr) {
        SubmitActiveSceneLights(*device);
        GetScene().ComputeVisibility(RenderParamsOfSceneView(view), nullptr, 0, nullptr);
        device->EndScene();
      }
      device->EndFrame();
    }
    return ++draws_;
  }
  void OnLevelStart() override {}
  void LevelReset() override {}
  void SetUpFrame() override {}
  // A drawing view 0 hides every other view.
  bool IsViewInUse(int view) const override {
    if (view < 0 || view >= kViewCount || !active_[view]) return false;
    return view == 0 || !active_[0];
  }
  uint32_t FrameSlot() const override { return 0; }
  float CurrentFieldOfView() const override {
    CameraState shown;
    GetCameraComponentArray().GetViewRenderState(&shown, 0);
    return shown.fieldOfView;
  }
  void ResetSplitViews() override {
    for (int view = 1; view < kViewCount; ++view) active_[view] = false;
    active_[0] = true;
  }
  void EnableView(int32_t view, const ViewRect& viewport) override {
    if (view <= 0 || view >= kViewCount) return;
    viewports_[view] = viewport;
    active_[view] = true;
  }
  void DeactivateView(int32_t view) override {
    if (view < 0 || view >= kViewCount) return;
    active_[view] = false;
    for (bool drawing : active_)
      if (drawing) return;
    active_[0] = true;
  }
  ViewRect GetViewport(int32_t view) const override { return viewports_[AccessorView(view)]; }
  float GetNearPlane(int32_t /*view*/) const override { return kInitialNearPlane; }
  // The view's camera as the camera system shows it, through a perspective of its field of
  // view and aspect ratio; the camera's second axis points down the screen.
  bool ProjectToView(Vector3* out, const Vector3& point, int32_t view, bool unitRange) const override {
    const ViewSpace space(view);
    const Vector3 v = space.Transform(point);
    if (v.z == 0.0f) return false;
    const float tangent = space.tangent;
    const CameraState& shown = space.shown;
    float x = 0.5f * v.x / (v.z * tangent * shown.aspectRatio) + 0.5f;
    float y = 0.5f * v.y / (v.z * tangent) + 0.5f;
    if (!unitRange) {
      x *= kScreenWidth;
      y *= kScreenHeight;
    }
    *out = {x, y, v.z, 0.0f};
    return true;
  }
  // The sphere against each side plane through the camera: its distance from the plane
  // |v.x| - v.z * h over the plane's normal length sqrt(1 + h^2) may not pass the radius.
  bool IsPointInView(int32_t view, const Vector3& point, float radius) const override {
    const ViewSpace space(view);
    const Vector3 v = space.Transform(point);
    if (!(v.z > GetNearPlane(view))) return false;
    const float w = space.tangent * space.shown.aspectRatio;
    const float h = space.tangent;
    return std::fabs(v.x) - v.z * w <= radius * std::sqrt(1.0f + w * w) &&
           std::fabs(v.y) - v.z * h <= radius * std::sqrt(1.0f + h * h);
  }
  GameView GetView(int32_t view) const override {
    const ViewSpace space(view);
    GameView out;
    out.worldToCamera = space.shown.viewTransform;
    out.fieldOfView = space.shown.fieldOfView;
    out.aspect = space.shown.aspectRatio;
    out.position = space.shown.transform.GetTranslation();
    out.position.w = 1.0f;
    return out;
  }

 private:
  float frameSeconds_ = 0.0f;
  int32_t draws_ = 0;
  bool active_[kViewCount] = {};
  ViewRect viewports_[kViewCount] = {};
};

// The event system's render steps run on the game render object in force.
class GameRenderSteps final : public GameRenderHooks {
 public:
  void Update(float frameTime, float secondValue) override { GetGameRender().Update(frameTime, secondValue); }
  int32_t DrawViews() override { return GetGameRender().DrawViews(); }
};

// Installed before the program's entry, as the library is linked whole.
struct InstallGameRenderSteps {
  InstallGameRenderSteps() {
    static GameRenderSteps steps;
    GameRenderHooksSlot().Install(steps);
  }
} gInstallGameRenderSteps;

}  // namespace

ViewRect GetViewRect(int32_t layout) {
  static constexpr ViewRect kLayouts[GameRender::kViewCount] = {
      {0.0f, 0.0f, 1.0f, 1.0f},  {0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.5f, 0.5f},
      {0.0f, 0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.5f, 1.0f},
      {0.5f, 0.0f, 0.5f, 1.0f},  {0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.5f}};
  return layout >= 0 && layout < GameRender::kViewCount ? kLayouts[layout] : kLayouts[0];
}

ServiceSlot<GameRender>& GameRenderSlot() {
  static LeastGameRender least;
  static ServiceSlot<GameRender> slot(least);
  return slot;
}

GameRender& GetGameRender() { return GameRenderSlot().Get(); }

}  // namespace zyn
