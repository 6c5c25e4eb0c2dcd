/*
 * Takes the player out of the advertiser table, doing nothing while the table or her instance is
 * missing.
 */
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/player/Player.h"

namespace zyn {

void Player::RemoveFromAdvertisements() {
  AdvertiseProfileTable* table = InteractComponentManager::AdvertiseTable();
  if (table != nullptr && instance != nullptr) table->RemoveAdvertiser(*instance);
}

}  // namespace zyn
