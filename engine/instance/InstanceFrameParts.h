#pragma once
// What the per-frame instance pass reads and runs of subsystems the instance layer sits
// below: the game shell's mode, freeze flag, frame time scale and level floor; the NPC,
// modifiable and uber-animation steps (the spline's is InstanceSplineParts'); the animation jobs; the saved-state pool.
// Until those subsystems install theirs, the least parts answer "mode 0, not frozen, the
// time scale as it stands, no floor, offline", run no component step and have no job in
// flight.
//
//   zyn::ScopedService<zyn::InstanceFrameParts> use(zyn::InstanceFramePartsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class TransformComponent;

class InstanceFrameParts {
 public:
  /// The game mode under which only objects whose header asks for it get their update.
  static constexpr int32_t kRestrictedGameMode = 2;

  /// Groups of per-instance questions below. A parts object whose Features() lacks a group
  /// answers "no" for every instance, so the pass need not ask.
  /// DrawsNearOnly:
  static constexpr uint32_t kNearDrawingFeature = 0x1;
  /// IsAnimationJobInFlight:
  static constexpr uint32_t kAnimationJobFeature = 0x2;
  static constexpr uint32_t kAllFeatures = 0x3;

  virtual ~InstanceFrameParts() = default;

  /// The groups this parts object may answer "yes" to for some instance (all unless it
  /// says less); read once per pass.
  virtual uint32_t Features() { return kAllFeatures; }

  // The game shell.
  /// The game mode.
  virtual int32_t GameMode() = 0;
  /// True while the game's world-freeze flag is set.
  virtual bool IsWorldFrozen() = 0;
  /// The frame's time scale.
  virtual float FrameScale() = 0;
  /// The current level's minimum height: instances below it fall out of the world.
  virtual float LevelMinimumHeight() = 0;
  /// True in an online game.
  virtual bool IsOnline() = 0;
  /// The time-scale manager's slowed scale of a listed instance (offline); false when the
  /// instance runs at the plain scale.
  virtual bool FindSlowedScale(Instance& instance, float& scale) = 0;

  // Components of other subsystems.
  /// True when the drawable is drawn near only (its flags have both 0x1 and 0x2).
  virtual bool DrawsNearOnly(Instance& instance) = 0;
  /// The NPC component's per-frame hook.
  virtual void UpdateNpc(Instance& instance, TransformComponent* transform) = 0;
  /// The modifiable component's update, when it has data.
  virtual void UpdateModifiable(Instance& instance, void* frameTiming) = 0;
  /// The player's cinematic step.
  virtual void RunPlayerCinematicStep(Instance& instance) = 0;
  /// The animated component's update at the time scale and the layered animation
  /// component's update with its layers (uber instances).
  virtual void UpdateUberAnimation(Instance& instance, float timeScale, void* frameTiming) = 0;
  /// True while the instance's animation job runs on a worker.
  virtual bool IsAnimationJobInFlight(Instance& instance) = 0;
  /// Waits for the animation system's pending work.
  virtual void FlushAnimation() = 0;
  /// Saves the instance's state with its unit into the saved-state pool.
  virtual void SaveDespawnedState(Instance& instance, uint16_t unitId) = 0;
};

/// The parts in force.
ServiceSlot<InstanceFrameParts>& InstanceFramePartsSlot();

}  // namespace zyn
