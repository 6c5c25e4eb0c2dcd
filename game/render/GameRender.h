#pragma once
// The game render object: the game's per-frame render update and its draw step. The
// renderer is not built yet: the least object in force until it is draws nothing but
// counts its draws. The event system runs its update inside the event step
// (engine/core/events/EventSystem.h).
//
//   zyn::UpdateEventSystem(dt, t);     // ... after the queued events: GameRender::Update
//   zyn::DrawGameRender();             // GameRender::DrawViews

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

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
};

/// The game render object in force.
ServiceSlot<GameRender>& GameRenderSlot();
/// GameRenderSlot().Get().
GameRender& GetGameRender();

}  // namespace zyn
