#include "game/player/statecontrol/PlayerStateControlOwner.h"

#include "engine/core/math/Angles.h"
#include "game/player/Player.h"
#include "game/player/services/LayeredStateAnimLayer.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

StateControl* PlayerStateControlOwner::Controller(Instance& owner, uint32_t n) {
  const Player* player = Player::Of(&owner);
  return player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(n) : nullptr;
}

StateAnimLayer* PlayerStateControlOwner::Layer(Instance& owner, uint32_t index) {
  return LayeredStateAnimLayer::Of(owner, index);
}

bool PlayerStateControlOwner::InputHeading(Instance& owner, float& heading) {
  const Player* player = Player::Of(&owner);
  if (player == nullptr) return false;
  // Her stick feed keeps the stick's heading against her own heading (the reference it sets
  // each frame), which is the frame the heading sectors are measured in.
  heading = WrapAnglePi(player->stickHeadingOffset);
  return true;
}

}  // namespace zyn
