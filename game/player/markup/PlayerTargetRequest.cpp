/*
 * Describes the player's hold on a markup as a target request, either for her own target or for
 * the replicated one. Both go through one helper, so only the markup and its flags can differ.
 */
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/traversal/search/TargetRequest.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace {

// One request from her hold on a markup, whichever station chose the markup.
void FillRequestOn(const Player& player, Markup* target, TargetRequest* request) {
  // A null target still fills the request, with flags 0.
  request->instance = player.instance;
  request->markup = target;
  request->position = player.attachParameter;
  request->attachPoint = player.attachPoint;
  request->attachNormal = player.locomotion.attachNormal;
  request->markupFlags = target != nullptr ? target->flags : 0;
}

}  // namespace

void Player::FillTargetRequest(TargetRequest* request) const { FillRequestOn(*this, GetTarget(), request); }

void Player::FillTargetRequestFromNet(TargetRequest* request) const {
  if (instance == nullptr) return;
  PlayerLinkNetwork& network = GetPlayerLinkNetwork();
  // On this return the request keeps whatever the caller had in it.
  if (!GetPlayerNetwork().HasNetPlayer(*instance)) return;
  FillRequestOn(*this, network.ReplicatedTarget(*instance), request);
}

}  // namespace zyn
