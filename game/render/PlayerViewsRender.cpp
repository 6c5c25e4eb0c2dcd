#include "game/render/PlayerViewsRender.h"

#include <algorithm>
#include <cmath>

#include "game/render/GameRender.h"

namespace zyn {
namespace {

// The half extent of the view in unit range, around its centre.
constexpr float kHalfView = 0.5f;

class GameRenderPlayerViews final : public PlayerViewRender {
 public:
  void ResetViews() override { GetGameRender().ResetSplitViews(); }
  void DropView(int32_t view) override { GetGameRender().DeactivateView(view); }
  // A split view draws in its layout's rectangle.
  void EnableView(int32_t view) override { GetGameRender().EnableView(view, GetViewRect(view)); }
  float GetNearPlane(int32_t view) override { return GetGameRender().GetNearPlane(view); }
  bool ProjectToView(Vector3* out, const Vector3& point, int32_t view) override {
    return GetGameRender().ProjectToView(out, point, view, false);
  }
  Vector3 ProjectToViewOffset(bool* visible, const Vector3& point, int32_t view, float margin) override {
    GameRender& render = GetGameRender();
    *visible = false;
    Vector3 projected;
    if (!render.ProjectToView(&projected, point, view, true) || !(projected.z >= render.GetNearPlane(view))) return {};
    Vector3 offset = {projected.x - kHalfView, projected.y - kHalfView, projected.z, 0.0f};
    const float largest = std::max(std::fabs(offset.x), std::fabs(offset.y));
    if (largest > kHalfView) {
      offset.x *= kHalfView / largest;
      offset.y *= kHalfView / largest;
    }
    *visible = render.IsPointInView(view, point, margin);
    return offset;
  }
};

struct InstallPlayerViews {
  InstallPlayerViews() { PlayerViewRenderSlot().Install(GetGameRenderPlayerViews()); }
} gInstallPlayerViews;

}  // namespace

PlayerViewRender& GetGameRenderPlayerViews() {
  static GameRenderPlayerViews views;
  return views;
}

}  // namespace zyn
