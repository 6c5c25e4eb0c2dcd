#pragma once
// What the player's views ask of the game render above her: which split views draw, and the
// projection of a world point through a view's camera. The game render installs the real
// one; the least one has no view: it changes nothing and projects nothing, so the indicator
// projection takes its "behind the camera" answer and the screen offset is zero and unseen.
//
//   zyn::GetPlayerViewRender().EnableView(3);                      // Player::SetView(3)
//   zyn::Vector3 screen;
//   if (zyn::GetPlayerViewRender().ProjectToView(&screen, point, view)) ...   // 512 x 448

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerViewRender {
 public:
  virtual ~PlayerViewRender() = default;
  /// Only the full-screen view 0 draws.
  virtual void ResetViews() = 0;
  /// The view stops drawing (a player left it).
  virtual void DropView(int32_t view) = 0;
  /// A split view (1-8) draws, in its layout's rectangle; view 0 changes nothing.
  virtual void EnableView(int32_t view) = 0;
  /// The view's near clip distance.
  virtual float GetNearPlane(int32_t view) = 0;
  /// The point through the view's camera on a 512 x 448 screen (origin top left), z its
  /// depth along the camera; false (out untouched) when there is nothing to project through.
  virtual bool ProjectToView(Vector3* out, const Vector3& point, int32_t view) = 0;
  /// The point's offset from the view's centre in view widths and heights, each within -0.5
  /// to 0.5 (a point outside is pushed onto that border keeping its direction), z its depth;
  /// `visible` whether the view shows it, reached within `margin`. A point nearer than the
  /// near plane gives a zero offset and is not visible.
  virtual Vector3 ProjectToViewOffset(bool* visible, const Vector3& point, int32_t view, float margin) = 0;
};

class LeastPlayerViewRender final : public PlayerViewRender {
 public:
  /// The near distance a view has until the renderer gives its own.
  static constexpr float kNearPlane = 5.0f;

  void ResetViews() override {}
  void DropView(int32_t) override {}
  void EnableView(int32_t) override {}
  float GetNearPlane(int32_t) override { return kNearPlane; }
  bool ProjectToView(Vector3*, const Vector3&, int32_t) override { return false; }
  Vector3 ProjectToViewOffset(bool* visible, const Vector3&, int32_t, float) override {
    *visible = false;
    return {};
  }
};

ServiceSlot<PlayerViewRender>& PlayerViewRenderSlot();
inline PlayerViewRender& GetPlayerViewRender() { return PlayerViewRenderSlot().Get(); }

}  // namespace zyn
