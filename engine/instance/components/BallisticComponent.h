#pragma once
// The ballistic record of an instance (held at Instance::ballistic): the velocity and
// acceleration of its flight per 30 Hz frame, and a third vector the gameplay code keeps
// (the game's birth set-up gives it 640 on every axis). Nothing of it is saved. The ordinary
// birth makes it with the engine components; removal (or the slot's end) frees it.
//
//   zyn::CreateBallisticComponent(*instance);   // the birth's engine components
//   auto* flight = static_cast<zyn::BallisticComponent*>(instance.ballistic);
//   if (flight != nullptr) flight->velocity = {0, 0, 0, 0};

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

class BallisticComponent final : public ISavableComponent {
 public:
  Vector3 velocity = {};
  Vector3 acceleration = {};
  Vector3 third = {};
};

/// The instance's record, made zeroed when it has none.
BallisticComponent& CreateBallisticComponent(Instance& instance);
/// Frees the record and clears the pointer (nothing without one).
void DestroyBallisticComponent(Instance& instance);

}  // namespace zyn
