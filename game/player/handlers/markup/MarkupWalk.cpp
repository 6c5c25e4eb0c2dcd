/*
 * Sets up a cursor from the player's attach state and runs a ledge search from it.
 */
#include "game/player/handlers/markup/MarkupWalk.h"

#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"

namespace zyn {

bool InitMarkupCursor(const Player& player, LedgeContext* cursor) {
  *cursor = LedgeContext{};
  cursor->subject = player.instance;
  cursor->markup = activity::TargetMarkup(player);
  cursor->parameter = player.attachParameter;
  cursor->position = player.attachPoint;
  return cursor->markup != nullptr;
}

uint32_t WalkMarkupCursor(LedgeContext& cursor, float distance, uint32_t mask, LedgeQuery* walk) {
  // The walk keeps a pointer to the cursor, so the cursor must outlive any use of the walk's
  // context.
  walk->context = &cursor;
  walk->reach = distance;
  walk->typeMask = mask;
  return walk->WalkMarkup();
}

}  // namespace zyn
