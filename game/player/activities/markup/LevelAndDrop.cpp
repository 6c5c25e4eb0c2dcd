/*
 * Hands back control before anything moves: the input and message steps come first, then the
 * levelling turn, then a ground ray whose miss cancels just the final move.
 */
#include "game/player/activities/markup/LevelAndDrop.h"

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/input/PlayerInputControls.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace level_and_drop {

constexpr int32_t kActionTypesOn[] = {11, 17, 7};
constexpr int32_t kActionTypeOn = 1;
constexpr EventId kLetGoMessage = 0x1682AE6Bu;
constexpr float kDropReach = 1000.0f;

}  // namespace level_and_drop

void LevelAndDrop_Exit(StateControl* ctx) {
  using namespace level_and_drop;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  for (int32_t type : kActionTypesOn) GetPlayerInputControls().SetActionTypeState(type, kActionTypeOn);
  if (Instance* linked = player->GetLinkedInstance()) {
    if (EventManager* events = GetEventManager()) events->SendMessage(linked, kLetGoMessage, 0);
  }
  // The turn is the opposite of her x and y angles, so an x of 0.2 asks for -0.2. The zero z asks
  // for no change of heading.
  Euler level = owner.rotation;  // keeps the rotation order
  level.x = -level.x;
  level.y = -level.y;
  level.z = 0.0f;
  player->RotateBy(level, kSourceForces);
  const Vector3 from = owner.position;
  const Vector3 to = {from.x, from.y, from.z - kDropReach, from.w};
  Vector3 ground;
  // Without a hit there is no ground point to use, so she keeps her height, already levelled and
  // with her input restored.
  if (!GetPlayerLocomotionWorld().CastRay(owner, from, to, kTraversalProbeMask, &ground)) return;
  const Vector3 drop = activity::Sub(ground, from);
  // The same vector is booked and applied: from z 250 to ground at z 100, both get -150.
  player->AddSourceVector(drop, kSourceForces);
  player->MoveBy(drop, kSourceForces);
}

}  // namespace zyn
