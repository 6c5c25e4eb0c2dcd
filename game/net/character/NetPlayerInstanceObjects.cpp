/*
 * Returns true with `active` filled from the instance's replicated player; without such a player,
 * the wrapped view's own result comes back unchanged.
 */
#include "game/net/character/NetPlayerInstanceObjects.h"

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"

namespace zyn {

bool NetPlayerInstanceObjects::FindPlayerNetActive(Instance& instance, uint32_t which, bool& active) {
  NetPlayer* player = NetPlayer::OfInstance(instance);
  if (player == nullptr) return others_.FindPlayerNetActive(instance, which, active);
  active = player->ReadStateControlBool(static_cast<int16_t>(which));
  return true;
}

}  // namespace zyn
