#include "game/render/GameRender.h"

#include <cmath>

#include "engine/core/events/EventWorld.h"
#include "engine/world/lights/WorldLightManager.h"
#include "game/render/GameRenderFront.h"
#include "game/render/lights/DeferredLightManager.h"

namespace zyn {
namespace {

// The deferred light manager from start-up to the process's end (never destroyed: the
// process ends without exit handlers, and the world's light manager outlives it).
DeferredLightManager* g_deferredLightManager = nullptr;

// Half the view in unit range, around its centre.
constexpr float kHalfView = 0.5f;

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

DeferredLightManager& GameRender::CreateDeferredLightManager() {
  if (g_deferredLightManager == nullptr) g_deferredLightManager = new DeferredLightManager(CreateWorldLightManager());
  return *g_deferredLightManager;
}

DeferredLightManager* GameRender::GetDeferredLightManager() { return g_deferredLightManager; }

bool GameRender::ProjectBeyondNearPlane(Vector3* out, const Vector3& point, int32_t view) const {
  return ProjectToView(out, point, view, true) && GetNearPlane(0) <= out->z;
}

void GameRender::ProjectToScreenEdge(Vector3* out, bool* visible, int32_t view, const Vector3& point,
                                     float radius) const {
  Vector3 projected;
  if (ProjectBeyondNearPlane(&projected, point, view)) {
    *visible = IsPointInView(view, point, radius);
  } else {
    *visible = false;
    projected = {};
  }
  *out = ClampToViewBorder(projected);
}

Vector3 ClampToViewBorder(const Vector3& projected) {
  float c = projected.x - kHalfView;
  float d = projected.y - kHalfView;
  // The larger coordinate decides which border the offset is pushed onto.
  const float beyond = std::fabs(c) < std::fabs(d) ? std::fabs(d) : std::fabs(c);
  if (beyond > kHalfView) {
    c *= kHalfView / beyond;
    d *= kHalfView / beyond;
  }
  return {c, d, projected.z, 0.0f};
}

ServiceSlot<GameRender>& GameRenderSlot() {
  static ServiceSlot<GameRender> slot(GameRenderFront::Get(), ServiceDefault::kReal);
  return slot;
}

GameRender& GetGameRender() { return GameRenderSlot().Get(); }

}  // namespace zyn
