#include "game/render/PlayerViewsRender.h"

#include "game/render/GameRender.h"

namespace zyn {
namespace {

class GameRenderPlayerViews final : public PlayerViewRender {
 public:
  void ResetViews() override { GetGameRender().ResetSplitViews(); }
  void DropView(int32_t view) override { GetGameRender().DeactivateView(view); }
  // A split view draws in its layout's rectangle.
  void EnableView(int32_t view) override { GetGameRender().EnableView(view, GetViewRect(view)); }
  float GetNearPlane(int32_t view) override { return GetGameRender().GetNearPlane(view); }
  // The game render gives the depth even when it projects nothing; the player's views leave
  // out untouched then.
  bool ProjectToView(Vector3* out, const Vector3& point, int32_t view) override {
    Vector3 projected;
    if (!GetGameRender().ProjectToView(&projected, point, view, false)) return false;
    *out = projected;
    return true;
  }
  // The screen edge's offset, except that the player's senses take a point nearer than the
  // near plane as no offset at all.
  Vector3 ProjectToViewOffset(bool* visible, const Vector3& point, int32_t view, float margin) override {
    const GameRender& render = GetGameRender();
    Vector3 projected;
    if (!render.ProjectBeyondNearPlane(&projected, point, view)) {
      *visible = false;
      return {};
    }
    *visible = render.IsPointInView(view, point, margin);
    return ClampToViewBorder(projected);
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
