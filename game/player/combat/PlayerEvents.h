#pragma once
// The player's event handler: what her state control hands back of a message (an event record
// {id, data}) she acts on herself, among them the melee hit of her attack volume on another
// instance.
//
//   if (DeferredPlayerMessage* back = player.stateControl->HandleMessage(player, &message))
//     HandlePlayerEvent(player, back);

#include <cstdint>

namespace zyn {

class Player;
struct DeferredPlayerMessage;
struct OffensiveContactPayload;

/// Acts on an event record; null when handled, else the record unchanged.
DeferredPlayerMessage* HandlePlayerEvent(Player& player, DeferredPlayerMessage* record);
/// The melee hit reaction: whether the hit of her current attack counts, and its damage,
/// reaction direction and events. Nothing without a hit record or a current attack.
void ReactToMeleeHit(Player& player, const OffensiveContactPayload* hit);

}  // namespace zyn
