#pragma once
// The cinematic actors of the player characters: which actor id and cinematic slot a
// character variant takes for a key (Player::AssignCineActor), and the player instance an
// actor id of a cinematic names.
//
//   zyn::Instance* veska = zyn::CinematicActorToPlayerInstance(-4);

#include <cstdint>

namespace zyn {

class Instance;

/// The instance of the player whose cinematic slot is the slot of the actor id's table row;
/// null when no row has the id or no player has the slot.
Instance* CinematicActorToPlayerInstance(int32_t actorId);

}  // namespace zyn
