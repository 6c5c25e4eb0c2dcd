/*
 * Judges again whether the player can hold a markup at a given point and stores the verdict on
 * her, moving the old verdict aside first. The markup's flags and slope choose the test, so
 * callers compare the two stored results instead of taking a return value.
 */
#include "game/player/handlers/markup/MarkupContactRetest.h"

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/world/MarkupContactProbes.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn {

namespace markup_contact_retest {
constexpr uint32_t kLedgeMarkup = 0x40000000u;
/// Contact results: she holds on; a ledge that does not hold her; out of reach.
constexpr int32_t kHolds = 0, kLedgeFails = 1, kOutOfReach = 2;
}  // namespace markup_contact_retest

void MarkupContact::RetestContact(StateControl* ctx, const Markup* markup, const Vector3& point, float position,
                                  bool standingLedge) {
  using namespace markup_contact_retest;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || markup == nullptr || !markup->IsActive()) return;
  Instance& owner = *ctx->owner;
  TraversalHost& host = GetTraversalHost();
  // Saved only after the guards, so an early return leaves both results as they were.
  player->previousContactResult = player->contactResult;
  // The ledge flag is checked before the slope, so a steep markup carrying it still has to pass
  // the ledge test.
  if ((markup->flags & kLedgeMarkup) != 0) {
    player->contactResult = host.TestLedge(owner, *markup, point, position, standingLedge) ? kHolds : kLedgeFails;
  } else if (MarkupGeometry::IsVerticalEnough(*markup)) {
    player->contactResult = kHolds;
  } else {
    player->contactResult = GetMarkupContactProbes().CanReach(owner, *markup, point) ? kHolds : kOutOfReach;
  }
}

}  // namespace zyn
