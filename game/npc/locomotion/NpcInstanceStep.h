#pragma once
// The NPC's part of the per-frame instance pass: the body synchronised with its mover through
// the correction log, and the transform marked to be rebuilt. The pass reaches it through the
// instance frame parts: the installer puts an NPC step in front of the parts in force, which
// answer everything else as before.
//
//   InstallNpcInstanceStep();   // the game's start-up, once, after any other frame parts

namespace zyn {
class Instance;
class TransformComponent;
}  // namespace zyn

/// The step for one instance that carries the NPC flag (nothing without an NPC component).
void UpdateNpcInstance(zyn::Instance& instance, zyn::TransformComponent* transform);
/// Installs the step in front of the instance frame parts in force.
void InstallNpcInstanceStep();
