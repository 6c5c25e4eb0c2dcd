#pragma once
// The per-frame pass over every live instance (used-list order, newest first): activation
// by distance to the streaming focus, despawn into saved state, the family and component
// updates, the late lists (InstanceLateLists.h), the fall out of the level, and the world
// transforms rebuilt from the roots of the attachment tree down, deferring instances whose
// animation job is still running.
//
//   per in-game frame:
//   zyn::UpdateInstances();
//   zyn::RunLateInstanceUpdates();  zyn::RunLateInstanceHooks();
//   zyn::UpdateRootTransforms(zyn::FirstUsedInstance());
//
// Main thread only.

#include <cstdint>

namespace zyn {

class Instance;

/// Answers whether the instance should be disabled; replaces the distance decision.
using ActivationOverride = bool (*)(Instance& instance);

/// Bit of the object header's first flag word: the object is updated in the restricted
/// game mode too.
inline constexpr uint32_t kHeaderUpdatesInRestrictedMode = 0x800;
/// Bit of the object header's second flag word: the object never falls out of the level.
inline constexpr uint32_t kObjectStaysBelowLevel = 0x20;

/// The pass (see above).
void UpdateInstances();
/// The per-frame step of an uber instance (object kind 2 or 3): its spline, modifiable and
/// animation updates and family callback, then the fall out of the level (a kill).
void UpdateUberInstance(Instance& instance);
/// From `first` to the end of the used list, the transform update with children of every
/// instance without a parent.
void UpdateRootTransforms(Instance* first);

/// What the passes have done since the counts were last reset.
struct InstanceUpdateCounts {
  uint64_t passes = 0;            ///< UpdateInstances runs
  uint64_t objectUpdates = 0;     ///< instances that got their object update
  uint64_t transformRebuilds = 0; ///< instances whose matrices were rebuilt
};
/// The counts (the main job logs them at the end of its run).
const InstanceUpdateCounts& GetInstanceUpdateCounts();
void ResetInstanceUpdateCounts();

/// Installs (or, with null, removes) the activation override.
void SetActivationOverride(ActivationOverride activationOverride);
/// True while UpdateInstances runs.
bool IsInstanceUpdateRunning();

}  // namespace zyn
