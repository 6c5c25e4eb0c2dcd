#pragma once
// The questions the player code asks about players in a session: a downed teammate in reach,
// whether she may spawn on a friend, whether a spawn point is free of other players, who
// holds whom as melee victim, and the two actions that go with them (the local player's
// replicated teleport, the pending respawn). Each walks the player list and the players'
// replicated players afresh; none keeps state. Players are named by their instances.
//
//   if (zyn::Instance* downed = zyn::FindDownedTeammate(*self)) ...   // revive in reach
//   if (zyn::ApplyPendingRespawn(*self)) ...                          // placed and sent

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class NetPlayer;

/// The reach of a revive (world units, exclusive).
inline constexpr float kReviveRange = 270.0f;

/// The squared distance between the two instances is below the revive range squared.
bool IsWithinReviveRange(const Instance& a, const Instance& b);
/// Their characters' alliances are friendly.
bool ArePlayersFriendly(Instance& a, Instance& b);
/// Some listed player's replicated player holds her as its melee victim.
bool IsMeleeVictimOfNetPlayer(const Instance& player);
/// The player character bound to the replicated instance of the handle; null for none.
Instance* GetPlayerOfNetInstanceHandle(uint32_t handle);
/// Her player-info's statistics hold the collectible; false without one.
bool PlayerHasCollectible(Instance* player, uint32_t item);
/// Her replicated player is on a markup (its markup dataset names one).
bool IsOnMarkup(const NetPlayer& player);

/// The first listed player, other than the asker, with a replicated player who is downed,
/// within revive reach, not held as a melee victim and not being revived (and of the
/// asker's alliance in team play); null when none.
Instance* FindDownedTeammate(Instance& asker);
/// The friend is of a friendly alliance, not in the respawn state, nobody's melee victim, not
/// downed, not marked against spawning on, has health, and at least the rules' option ratio
/// of it in percent. False for a missing one.
bool CanSpawnOnFriend(Instance* player, Instance* friendPlayer);
/// "evMultiplayerFinisherDenied" to the local player when her melee victim is the victim.
void DenyLocalFinisherOn(Instance& victim);
/// On her settled master replicated player only: teleports and turns her, resets the
/// duplicas' position and rotation models (they jump) and sends the teleport; false else.
bool TeleportLocalNetPlayer(Instance& player, const Vector3& position, const Euler& rotation);
/// Takes the pending respawn of her settled master replicated player and teleports her there;
/// false without one.
bool ApplyPendingRespawn(Instance& player);
/// No other listed player with a replicated player off any markup stands within her
/// clearance radius of the point (one exactly at the radius blocks it).
bool IsSpawnPointClear(Instance& instance, const Vector3& point);
/// Her carried portable (else her second carried one) is a flag.
bool IsCarryingFlag(Instance& instance);

}  // namespace zyn
