#pragma once
// What the player's views ask of the game render above her: which split views draw, and the
// projection of a world point through a view's camera. The game render installs the real
// one; the least one has no view: it changes nothing and projects nothing, so the indicator
// projection takes its "behind the camera" answer.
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
};

ServiceSlot<PlayerViewRender>& PlayerViewRenderSlot();
inline PlayerViewRender& GetPlayerViewRender() { return PlayerViewRenderSlot().Get(); }

}  // namespace zyn
