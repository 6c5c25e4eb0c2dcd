#pragma once
// The steps of an instance's birth that belong to other subsystems (the game notifier, the
// object references, the engine components the instance layer does not own, families,
// collision, effects, markup, action graphs, animation, the network and the birth
// waiters), called by the birth paths in their fixed order. Until those subsystems install
// theirs, the least steps do nothing and generate ids from a counter of their own.
//
//   zyn::ScopedService<zyn::InstanceBirthSteps> use(zyn::InstanceBirthStepsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct IntroPlacement;

class InstanceBirthSteps {
 public:
  virtual ~InstanceBirthSteps() = default;
  /// The game-state record's next generated unique id (post-increment).
  virtual uint32_t NextGeneratedId() = 0;
  /// Raises the next generated id to `floor` when it is lower (ids a loaded record already holds).
  virtual void RaiseNextGeneratedId(uint32_t floor) = 0;
  /// Takes a use of the instance's object data.
  virtual void TakeObjectUse(Instance& instance) = 0;
  /// The game notifier, before the components exist.
  virtual void OnInstanceCreated(Instance& instance) = 0;
  /// Creates the engine components of a new slot (transform, collide, hierarchy, rigid body,
  /// mesh with its model index, effects, the ballistic record and the drawable).
  virtual void CreateEngineComponents(Instance& instance, const IntroPlacement* placement, uint32_t modelIndex) = 0;
  /// Creates the engine components a spawn makes before its block: transform, hierarchy and
  /// effects (the others come from the component block).
  virtual void CreateSpawnEngineComponents(Instance& instance, uint32_t modelIndex) = 0;
  /// The game notifier, after the common initialisation.
  virtual void OnInstanceBirth(Instance& instance) = 0;
  /// Creates what the object data asks for (sound, animation, cloth, IK, soft body).
  virtual void CreateDataComponents(Instance& instance) = 0;
  /// Registers the instance with the collision world.
  virtual void EnterCollisionWorld(Instance& instance) = 0;
  /// The effects component's set-up from the object data.
  virtual void SetUpEffects(Instance& instance) = 0;
  /// The markup component and the action graphs of the placement and of the object.
  virtual void SetUpMarkupAndGraphs(Instance& instance) = 0;
  /// The game notifier, at the end of the post-birth set-up.
  virtual void OnInstanceInitialised(Instance& instance) = 0;
  /// Asks the network manager to create the replicated object with creation flags.
  virtual void CreateNetObject(Instance& instance, uint32_t flags) = 0;
  /// The network manager runs the instance's queued callbacks.
  virtual void RunNetCallbacks(Instance& instance) = 0;
  /// Starts the animated component.
  virtual void StartAnimation(Instance& instance) = 0;
  /// Calls the birth waiters of the instance's unique id.
  virtual void NotifyBirthWaiters(Instance& instance) = 0;
  /// Registers (unique id, instance) with the action-graph manager.
  virtual void RegisterWithActionGraphs(Instance& instance) = 0;
};

/// The steps in force.
ServiceSlot<InstanceBirthSteps>& InstanceBirthStepsSlot();

}  // namespace zyn
