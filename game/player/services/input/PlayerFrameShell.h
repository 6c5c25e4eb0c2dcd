#pragma once
// What the player's frame asks of the game shell above it: the player's time-scale scope
// around its steps, the shell's step of the player's linked instance, the analog axes of
// the player's input device, and the input device that takes the player's control axes. The
// least shell scales nothing, steps nothing and has no input devices.
//
//   zyn::PlayerFrameShell& shell = zyn::GetPlayerFrameShell();
//   shell.BeginPlayerTimeScope();  ...  shell.EndPlayerTimeScope();

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerFrameShell {
 public:
  virtual ~PlayerFrameShell() = default;
  /// Scales the global clock by the time-scale manager's player factor (unless paused or in
  /// a cinematic); EndPlayerTimeScope puts the stored rate back.
  virtual void BeginPlayerTimeScope() = 0;
  virtual void EndPlayerTimeScope() = 0;
  /// The shell's per-frame step of the player's linked instance.
  virtual void LinkedInstanceStep(Instance& player) = 0;
  /// Hands the two control axes (and a zero third) to the input device of the player's slot;
  /// false when the player has no input device.
  virtual bool SetControlAxes(Instance& player, const Vector3& first, const Vector3& second) = 0;
  /// The analog axes 0 to 3 of the player's input device (x and y of her two sticks) into
  /// `axes`; false (axes untouched) when her input binding is not active.
  virtual bool ReadStickAxes(Instance& player, float axes[4]) = 0;
};

// Not final: the game's shell keeps these answers where it has nothing of its own to give.
class LeastPlayerFrameShell : public PlayerFrameShell {
 public:
  void BeginPlayerTimeScope() override {}
  void EndPlayerTimeScope() override {}
  void LinkedInstanceStep(Instance&) override {}
  bool SetControlAxes(Instance&, const Vector3&, const Vector3&) override { return false; }
  bool ReadStickAxes(Instance&, float[4]) override { return false; }
};

ServiceSlot<PlayerFrameShell>& PlayerFrameShellSlot();
inline PlayerFrameShell& GetPlayerFrameShell() { return PlayerFrameShellSlot().Get(); }

}  // namespace zyn
