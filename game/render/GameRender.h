#pragma once
// The game render object: the game's per-frame render update and its draw step. For now
// it counts its steps; the event system creates it on first need and runs its update
// inside the event step (engine/core/events/EventSystem.h).
//
//   zyn::InitEventSystem();            // creates and initialises it
//   zyn::UpdateEventSystem(dt, t);     // ... after the queued events: GameRender::Update
//   zyn::DrawGameRender();             // GameRender::DrawViews

#include <cstdint>

namespace zyn {

class GameRender {
 public:
  /// Views the object draws at most.
  static constexpr int kViewCount = 9;

  GameRender() = default;
  virtual ~GameRender() = default;
  /// Prepares the object for its first frame.
  void Initialize() { initialized = true; }
  /// The per-frame update with the event step's two values.
  virtual void Update(float frameTime, float secondValue);
  /// Draws the views; returns the number of draws so far.
  int32_t DrawViews() { return ++drawCount; }
  /// The level-start set-up.
  void OnLevelStart() { ++levelStarts; }
  /// The level reset after a level change or a restore.
  void LevelReset() { ++levelResets; }
  /// The in-game frame's set-up of the frame to draw.
  virtual void SetUpFrame() { ++frameSetUps; }

  bool viewInUse[kViewCount] = {true};  ///< the views that draw; the first by default
  uint32_t frameSlot = 0;               ///< the frame slot stream releases wait for
  float currentFieldOfView = 1.0f;      ///< radians, of the current camera
  uint32_t frameSetUps = 0;

  bool initialized = false;
  uint32_t updateCount = 0;
  int32_t drawCount = 0;
  float lastFrameTime = 0.0f;
  float lastSecondValue = 0.0f;
  uint32_t levelStarts = 0;
  uint32_t levelResets = 0;
};

/// The game render object, or null before the event system created it.
GameRender* GetGameRender();
/// The game render object, created and initialised when missing.
GameRender& CreateGameRender();
/// Installs an object (tests; null forgets it, so the next use creates one). The caller
/// keeps it alive.
void SetGameRender(GameRender* render);

}  // namespace zyn
