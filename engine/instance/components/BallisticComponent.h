#pragma once
// The ballistic record of an instance (held at Instance::ballistic): the velocity and
// acceleration of its flight per 30 Hz frame, and a third vector the gameplay code keeps
// (the game's birth set-up gives it 640 on every axis). Nothing of it is saved.
//
//   auto* flight = static_cast<zyn::BallisticComponent*>(instance.ballistic);
//   if (flight != nullptr) flight->velocity = {0, 0, 0, 0};

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class BallisticComponent final : public ISavableComponent {
 public:
  Vector3 velocity = {};
  Vector3 acceleration = {};
  Vector3 third = {};
};

}  // namespace zyn
