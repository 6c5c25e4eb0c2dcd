/*
 * Answers how many segments the player's target markup has, 0 without one.
 */
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"

namespace zyn {

int32_t Player::CountTargetSegments() const {
  const Markup* markup = GetTarget();
  return markup != nullptr ? markup->segmentCount : 0;
}

}  // namespace zyn
