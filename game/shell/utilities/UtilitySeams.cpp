#include "game/shell/utilities/GroundContacts.h"
#include "game/shell/utilities/PlayerMoves.h"

namespace zyn {

ServiceSlot<PlayerMoves>& PlayerMovesSlot() {
  static LeastPlayerMoves least;
  static ServiceSlot<PlayerMoves> slot(least);
  return slot;
}

ServiceSlot<GroundContacts>& GroundContactsSlot() {
  static LeastGroundContacts least;
  static ServiceSlot<GroundContacts> slot(least);
  return slot;
}

}  // namespace zyn
