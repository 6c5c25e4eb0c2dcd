#pragma once
// The game's parts for a placed rope: an attached end finds its marker in the holder's
// collision sets, and the attach instance's body is put in its authored pose while the rope is
// set up and given back its own afterwards. The records, the grab markup and the choice of the
// attach instance are still the least parts'.
//
//   zyn::InstallGameHangingRopeParts();   // start-up, once

#include "game/physics/families/ropes/HangingRopeParts.h"

namespace zyn {

class GameHangingRopeParts final : public LeastHangingRopeParts {
 public:
  /// Remembers the rigid body's pose, then places the instance at the position and Euler
  /// rotation of its parent's placement (its own without a parent) and its body there. An
  /// instance without a body is left where it is.
  RememberedBodyPose PoseForSetup(Instance& attach) override;
  /// The body back in the remembered pose and the instance onto it.
  void RestorePose(Instance& attach, const RememberedBodyPose& pose) override;
  /// The first marker primitive with the id in the holder's collision sets, in set order.
  bool FindMarker(Instance& holder, uint16_t id, Vector3* point) override;
};

/// Puts the game's parts in force for good.
void InstallGameHangingRopeParts();

}  // namespace zyn
