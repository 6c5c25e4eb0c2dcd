// A local player's entry into the world (the stick response curves, her senses of what is
// already there, and the views) and her leaving it when her instance goes.

#include "game/components/GameplayComponentArrays.h"
#include "game/player/Player.h"
#include "game/player/PlayerList.h"
#include "game/player/PlayerOperations.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/senses/PlayerSenses.h"

namespace zyn {

void Player::EnterWorld() {
  InitResponseCurves();
  if (senses != nullptr) {
    ForEachOtherSensibleOwner(
        instance, [](void* user, Instance& owner) { static_cast<PlayerSenses*>(user)->OnInstanceAdded(&owner); },
        senses.get());
  }
  GetPlayerList().AssignViews();
}

void Player::LeaveWorld() {
  for (PlayerInfo* info = GetPlayerInfoList().FindByPlayer(this); info != nullptr; info = GetPlayerInfoList().FindByPlayer(this))
    info->SetPlayer(nullptr);
  SetView(kNoView);
}

}  // namespace zyn
