#pragma once
// The multibody client until physics-driven components are built: it does nothing.

#include "game/physics/VN9MultibodyClient.h"

namespace zyn {

class LeastMultibodyClient final : public VN9MultibodyClient {
 public:
  void Initialise() override {}
  void OnInitialised() override {}
  void PreStep() override {}
  void Step(float, int) override {}
  void BodyStep(float) override {}
  void JointStep(float) override {}
  void PostStep() override {}
  void Reset() override {}
  void ResetBodies(int) override {}
};

}  // namespace zyn
