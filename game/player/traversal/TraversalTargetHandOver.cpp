// The player's host hands a chosen traversal contact over to her traversal code: the launch
// toward it is solved, her grab link and candidate record take it as her target, her attach
// measures are published, and the instance carrying the markup becomes her jump target.

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/JumpCommit.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace traversal_hand_over {

// The launch is solved for the contact's time, at least one frame-time unit of flight.
constexpr float kMinimumFlightTime = 1.0f;

}  // namespace traversal_hand_over

bool PlayerTraversalHost::ApplyTarget(Instance& player, MarkupLink& link, const Contact& contact,
                                      const TraversalSearchContext& ctx) {
  using namespace traversal_hand_over;
  using namespace search_math;
  Player* p = Player::Of(&player);
  if (p == nullptr || contact.markup == nullptr) return false;
  Contact launched = contact;
  TraversalLaunchSettings settings;
  settings.flags = TraversalLaunchSettings::kSolve;
  settings.minimumTime = kMinimumFlightTime;
  TraversalSearch::LaunchTowardContact(player, launched, ctx.origin, ctx.aimOffset, settings);

  Markup* markup = contact.markup;
  const InstanceHandle owner = markup->owner != nullptr ? markup->owner->handle : InstanceHandle{0, 0};
  link.markup = markup;
  link.owner = owner;
  link.position = contact.parameter;
  link.point = contact.point;
  link.heading = contact.heading;
  // The link keeps its jump velocity in her own frame, as her take-off reads it.
  link.jumpVelocity = p->forceTable.ToPlayerFrame(launched.launchPath.velocity);
  link.flightTime = launched.time;

  TraversalTargetRecord& record = p->candidateTarget;
  record.markup = markup;
  record.markupOwner = owner;
  record.segment = contact.segment;
  record.parameter = contact.parameter;
  record.point = contact.point;
  record.heading = contact.heading;
  record.flightTime = launched.time;
  record.worldVelocity = launched.launchPath.velocity;
  record.worldPosition = Add(contact.point, contact.markupShift);
  record.attachNodeDifference = record.worldPosition.z - player.position.z;
  record.distanceFromGround = contact.groundDepth;
  record.playerPosition = player.position;
  PublishMarkupAttachVariables(*p, record.attachNodeDifference, record.distanceFromGround);
  // Her targeted jump leaps toward the instance carrying the markup; a world markup has none,
  // so an earlier carrier is no longer her target.
  p->jumpTarget = owner;
  return true;
}

}  // namespace zyn
