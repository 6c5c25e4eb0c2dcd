#pragma once
// The cinematic handler: the cinematic that plays, as the game flow sees it. The game
// keeps the active one in its game-flow record (null when none plays).
//
//   if (handler && handler->IsActive(false) && !handler->WorldRuns()) skip the world update;
//   handler->TakeNewFrame();     // after the frame timing measured the frame
//   handler->Step();             // once per shell update
//
// The cinematic layer itself is not built yet: this is the least of it that the shell
// calls, doing nothing.

namespace zyn {

class CinematicHandler {
 public:
  virtual ~CinematicHandler() = default;
  /// True while a cinematic is loaded (with `wait`, only once it has started).
  virtual bool IsActive(bool /*wait*/) const { return false; }
  /// True when the world keeps updating while the cinematic plays.
  virtual bool WorldRuns() const { return true; }
  /// Takes the frame that the frame timing has just measured.
  virtual void TakeNewFrame() {}
  /// Advances the playing cinematic; ends it when done.
  virtual void Step() {}
  /// True when the cinematic does not let the status screen open.
  virtual bool RefusesStatusScreen() const { return false; }
};

}  // namespace zyn
