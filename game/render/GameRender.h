#pragma once
// The game render object: the game's per-frame render update and its draw step. The render
// front (GameRenderFront.h) is the object in force; tests put fakes in its slot. The event
// system runs its update inside the event step (engine/core/events/EventSystem.h).
//
//   zyn::UpdateEventSystem(dt, t);     // ... after the queued events: GameRender::Update
//   zyn::DrawGameRender();             // GameRender::DrawViews
//
// The player code makes split views draw and stop drawing, and projects points through a
// view's camera:
//
//   render.EnableView(3, zyn::GetViewRect(3));
//   if (render.ProjectToView(&screen, point, 3, false)) ...   // 512 x 448, origin top left
//   render.ProjectToScreenEdge(&marker, &visible, 3, point, radius);   // -0.5..0.5 each way

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class DeferredLightManager;
struct GameRenderView;

/// A view's rectangle as fractions of the render target.
struct ViewRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

/// What a view shows from: the world-to-camera matrix (x right, y down the screen, z along the
/// view), the vertical field of view in radians, the aspect ratio and the camera's position.
struct GameView {
  Matrix worldToCamera;
  float fieldOfView = 0.0f;
  float aspect = 1.0f;
  Vector3 position;
};

/// The rectangle of a view layout (0-8: full screen, four quarters, two halves side by side,
/// two halves one above the other); any other layout gives the full screen.
ViewRect GetViewRect(int32_t layout);

class GameRender {
 public:
  /// Views the object draws at most.
  static constexpr int kViewCount = 9;

  virtual ~GameRender() = default;
  /// The per-frame update with the event step's two values.
  virtual void Update(float frameTime, float secondValue) = 0;
  /// Draws the views; returns the number of draws so far.
  virtual int32_t DrawViews() = 0;
  /// The level-start set-up.
  virtual void OnLevelStart() = 0;
  /// The level reset after a level change or a restore.
  virtual void LevelReset() = 0;
  /// The in-game frame's set-up of the frame to draw.
  virtual void SetUpFrame() = 0;
  /// True when view `view` (below kViewCount) draws.
  virtual bool IsViewInUse(int view) const = 0;
  /// The frame slot that stream releases wait for.
  virtual uint32_t FrameSlot() const = 0;
  /// The current camera's field of view, in radians.
  virtual float CurrentFieldOfView() const = 0;
  /// Views 1-8 stop drawing and view 0 draws.
  virtual void ResetSplitViews() = 0;
  /// Stores a split view's viewport and makes it draw; view 0 changes nothing.
  virtual void EnableView(int32_t view, const ViewRect& viewport) = 0;
  /// The view (0-8) stops drawing; with no view left drawing, view 0 draws again.
  virtual void DeactivateView(int32_t view) = 0;
  /// The viewport a view (9 or more: view 0) was given; view 0's is the full screen.
  virtual ViewRect GetViewport(int32_t view) const = 0;
  /// The near clip distance of a view (negative: the current view; 9 or more: view 0).
  virtual float GetNearPlane(int32_t view) const = 0;
  /// Projects a world point through the camera and projection a view was last drawn with (9
  /// or more: view 0): x and y from 0 to 1 with `unitRange`, else on a 512 x 448 screen, the
  /// origin top left; z the view depth. False (x and y untouched) when the projection's w is 0.
  virtual bool ProjectToView(Vector3* out, const Vector3& point, int32_t view, bool unitRange) const = 0;
  /// True when the point projects beyond view 0's near plane and a sphere of the radius at it
  /// passes the frustum planes of the view's camera (9 or more: view 0).
  virtual bool IsPointInView(int32_t view, const Vector3& point, float radius) const = 0;
  /// The camera of a view (negative or 9 or more: view 0) as it is drawn.
  virtual GameView GetView(int32_t view) const = 0;
  /// The record of view `view` (0-8) that scripts change; null outside 0-8 or when the
  /// object keeps no records.
  virtual GameRenderView* FindViewRecord(int32_t view) = 0;

  /// Makes the one deferred light manager over the world's light manager (made if missing)
  /// and keeps it until shutdown; a second call keeps the first. Start-up, main thread.
  static DeferredLightManager& CreateDeferredLightManager();
  /// The deferred light manager, or null before CreateDeferredLightManager.
  static DeferredLightManager* GetDeferredLightManager();

  /// ProjectToView in unit range, true only when the point lies at or beyond view 0's near
  /// plane.
  bool ProjectBeyondNearPlane(Vector3* out, const Vector3& point, int32_t view) const;
  /// The point's offset from the view's centre kept on the view (ClampToViewBorder), z its
  /// depth; `visible` from IsPointInView. A point nearer than the near plane is not visible
  /// and gives (-0.5, -0.5, 0, 0), the offset of the projection's origin.
  void ProjectToScreenEdge(Vector3* out, bool* visible, int32_t view, const Vector3& point, float radius) const;
};

/// A unit-range projection's offset from the view's centre, (x - 0.5, y - 0.5, z, 0); an offset
/// beyond the view is scaled along its direction until its larger coordinate is -0.5 or 0.5.
Vector3 ClampToViewBorder(const Vector3& projected);

/// The game render object in force.
ServiceSlot<GameRender>& GameRenderSlot();
/// GameRenderSlot().Get().
GameRender& GetGameRender();

}  // namespace zyn
