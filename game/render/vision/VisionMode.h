#pragma once
// The player's survival-instinct view: entered by the instinct input, by the events
// "evVisionEnterInstinctMode" and "evVisionExitInstinctMode" and by game code; it fades a
// tinted overlay over the screen and highlights the instinct objects around the player.
// Updated once per in-game frame, ticked once per rendered frame, reset when a level loads.
//
//   zyn::GetVisionMode().Create();                 // game start: listeners and colour table
//   zyn::GetVisionMode().Enter(player, 1);         // game code, action graphs
//   per frame: zyn::GetVisionMode().Update();  ...  zyn::GetVisionMode().Tick(seconds);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class VisionMode {
 public:
  /// The state word: off, active, fading out.
  enum State : int32_t { kOff = 0, kActive = 1, kFadingOut = 2 };
  /// The mode word: none, with targets, or a single expanding pulse without any.
  enum Mode : int32_t { kNoMode = 0, kWithTargets = 1, kPulse = 2 };

  virtual ~VisionMode() = default;
  /// The game start's set-up: the event listeners and the colour table (once).
  virtual void Create() = 0;
  /// Enters the mode for the instance; refused while it runs, while the player's instinct is
  /// blocked or her HUD shows a screen that hides it.
  virtual void Enter(Instance* instance, int32_t mode) = 0;
  /// Starts the fade out of an active mode.
  virtual void Exit(Instance* instance) = 0;
  /// Ends an active mode at once.
  virtual void ExitImmediately() = 0;
  /// The per-frame update.
  virtual void Update() = 0;
  /// The per-rendered-frame step of `seconds`: the levels, the targets and the overlay draw.
  virtual void Tick(float seconds) = 0;
  /// Back to the normal vision.
  virtual void Reset() = 0;

  // What the darkness node asks.
  /// True while a vision mode runs (its state word is not 0).
  virtual bool IsRunning() const = 0;
  /// Sets or clears the darkness flag the next vision mode starts with.
  virtual void SetDarkness(bool on) = 0;
  /// While the instinct mode highlights the area around `position`: true with its highlight
  /// weight (0..1) in `weight`.
  virtual bool GetHighlightWeight(const Vector3& position, float* weight) const = 0;
};

/// The slot of the vision-mode state (the game's own from the start).
ServiceSlot<VisionMode>& VisionModeSlot();
/// The vision-mode state in force; never null.
VisionMode& GetVisionMode();

}  // namespace zyn
