/*
 * Holds the two service slots through which the probes reach the player and contact code, with the
 * default player moves that forward to the Player itself.
 */
#include "game/shell/utilities/GroundContacts.h"
#include "game/shell/utilities/PlayerMoves.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {

void PlayerCharacterMoves::MoveBy(Player& player, const Vector3& displacement, int kind) {
  player.MoveBy(displacement, static_cast<uint32_t>(kind));
}

void PlayerCharacterMoves::TurnBy(Player& player, const Vector3& angles, int kind) {
  // The angles carry no rotation order, so the instance's own is used; player.instance must not be
  // null.
  player.RotateBy({angles.x, angles.y, angles.z, player.instance->rotation.order}, static_cast<uint32_t>(kind));
}

void PlayerCharacterMoves::ReleaseLink(Player& player) { player.ReleaseLinkedInstance(); }

ServiceSlot<PlayerMoves>& PlayerMovesSlot() {
  static PlayerCharacterMoves moves;
  static ServiceSlot<PlayerMoves> slot(moves, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<GroundContacts>& GroundContactsSlot() {
  static LeastGroundContacts least;
  // The default is declared first because the slot is built from it on the first call.
  static ServiceSlot<GroundContacts> slot(least);
  return slot;
}

}  // namespace zyn
