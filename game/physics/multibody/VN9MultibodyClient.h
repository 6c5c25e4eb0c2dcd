#pragma once
// The game's multibody client: the one client of the program, in force from the start. It
// adds the game's collision-class rules once initialised and its answers to the two hooks.
//
//   zyn::GetMultibodyClient().Initialise();  zyn::GetMultibodyClient().OnInitialised();

#include "game/physics/multibody/MultibodyClient.h"

namespace zyn {

class VN9MultibodyClient final : public MultibodyClient {
 public:
  /// Installs the game's collision-class rules in the world.
  void OnInitialised() override;
  /// The game always answers true.
  bool GameHookA() override { return true; }
  /// The debug colour of a static collision item: none yet (0).
  uint32_t GameHookB(const void*) override { return 0; }
};

}  // namespace zyn
