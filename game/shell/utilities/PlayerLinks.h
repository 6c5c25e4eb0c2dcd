#pragma once
// The links of players and carried instances to what carries them: the stored-object link
// query, and the release of an instance's links when it leaves the ground it stood on.
//
//   if (zyn::Instance* held = zyn::GetLinkedInstanceIfValid(player->link)) ...
//   zyn::ReleaseInstanceLinks(rider);   // off the cart: the cart no longer marked held

#include "game/player/Player.h"

namespace zyn {

class Instance;

/// The link's stored object when its handle is empty ({0, 0}) or still names a live
/// instance; null otherwise and when no object is stored.
Instance* GetLinkedInstanceIfValid(const PlayerLink& link);
/// For a player: releases the script-side handle of a valid link's instance, runs the
/// player's link release and clears its target record when it has no target. For every
/// instance: the live instance born from the intro id its hierarchy names loses its held
/// flag, and the hierarchy forgets the intro id.
void ReleaseInstanceLinks(Instance& instance);
/// True for an instance of object 50 or one with a portable component.
bool IsPortableInstance(const Instance& instance);

}  // namespace zyn#include "game/player/Player.h"

