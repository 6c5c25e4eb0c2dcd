// A local player's entry into the world (the stick response curves, her senses of what is
// already there, the HUD and the views) and her exit from it.

#include "game/components/GameplayComponentArrays.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/PlayerOperations.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/presentation/PlayerHudService.h"

namespace zyn {

void Player::EnterWorld() {
  InitResponseCurves();
  if (senses != nullptr) {
    ForEachOtherSensibleOwner(
        instance, [](void* user, Instance& owner) { static_cast<PlayerSenses*>(user)->OnInstanceAdded(&owner); },
        senses.get());
  }
  if (instance != nullptr) GetPlayerHudService().AddPlayer(*instance);
  GetPlayerList().AssignViews();
}

void Player::LeaveWorld() {
  SetView(kNoView);
  if (instance == nullptr) return;
  GetPlayerCameraService().RemoveCamera(*instance);
  GetPlayerHudService().RemovePlayer(*instance);
}

}  // namespace zyn
