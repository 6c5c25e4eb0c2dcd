/*
 * Measures how far the ledge runs to either side of the player and publishes that, and the bend of
 * a corner, as animation variables. MeasureDistancesToEnds walks the markup both ways from one
 * cursor and passes the pair to PublishDistancesToEnds, which reaches the same kind of record
 * through the instance's controller 0. That record holds both the frame stamp that limits the
 * walks and the last published pair. PublishCornerBendAngle works independently and also leaves
 * its angle in the controller's work data.
 */
#include "game/player/traversal/targets/LedgeEndMeasures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/core/time/Clock.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupWalk.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/targets/LedgeMeasureState.h"

namespace zyn {

namespace ledge_end_measures {

/// The walk's mask word.
constexpr uint32_t kEndWalkMask = 0x4a000000;
constexpr float kStraightAngle = 180.0f, kFullTurn = 360.0f;
constexpr const char* kLeftEnd = "markup_distfromattachtoleftend";
constexpr const char* kRightEnd = "markup_distfromattachtorightend";
constexpr const char* kBendAngle = "markup_cornerbendangle";

// The nearest result of the walk that is not a joint with another markup; the reach without.
float NearestEnd(LedgeContext& cursor, float distance) {
  // The reach is the starting minimum, so results can only shorten it. With a reach of 100, a
  // joint at 12 and an end at 35 give 35, since the joint is skipped. The sign of distance only
  // selects the direction.
  float nearest = std::fabs(distance);
  LedgeQuery walk;
  const uint32_t n = WalkMarkupCursor(cursor, distance, kEndWalkMask, &walk);
  for (uint32_t i = 0; i < n; ++i) {
    if (walk.results[i].approach != kWalkJoint) nearest = std::min(nearest, std::fabs(walk.results[i].distance));
  }
  return nearest;
}

}  // namespace ledge_end_measures


LedgeMeasureState* GetLedgeMeasures(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->ledgeMeasures : nullptr;
}

void Ledge::MeasureDistancesToEnds(StateControl* ctx) {
  using namespace ledge_end_measures;
  const Player* player = activity::PlayerOf(ctx);
  LedgeMeasureState* state = GetLedgeMeasures(ctx);
  if (player == nullptr || state == nullptr || ctx->owner == nullptr) return;
  const uint32_t frame = GetFrameNumber();
  // The separate flag is needed because a frame number alone cannot tell a record that was never
  // measured from one measured in that frame. A second call in the same frame changes nothing,
  // even if the player has moved in between.
  if (state->measured != 0 && state->measuredFrame == frame) return;
  state->measured = 1;
  state->measuredFrame = frame;
  // Without a target the cursor has no markup and both walks find nothing.
  LedgeContext cursor;
  InitMarkupCursor(*player, &cursor);
  const float left = NearestEnd(cursor, -kEndWalkReach);
  const float right = NearestEnd(cursor, kEndWalkReach);
  PublishDistancesToEnds(*ctx->owner, left, right);
}

void Ledge::PublishDistancesToEnds(Instance& instance, float left, float right) {
  using namespace ledge_end_measures;
  const Player* player = Player::Of(&instance);
  StateControl* controller = player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(0)
                                                                                  : nullptr;
  LedgeMeasureState* state = GetLedgeMeasures(controller);
  if (state == nullptr) return;
  // The comparison is exact and covers the pair, so a change on one side sends both variables
  // again.
  if (left == state->publishedLeft && right == state->publishedRight) return;
  state->publishedLeft = left;
  state->publishedRight = right;
  activity::SetOwnerFloat(instance, kLeftEnd, left);
  activity::SetOwnerFloat(instance, kRightEnd, right);
}

// The variable is set before the reflex step, so the two outputs can differ. A cosine of 0.5 gives
// 60 degrees and, mirrored, 120; with reflex the graph still gets 120 while the controller keeps
// 240. Without an owner only the controller's value is written.
void Ledge::PublishCornerBendAngle(StateControl* ctx, float cosine, bool mirrored, bool reflex) {
  using namespace ledge_end_measures;
  if (ctx == nullptr) return;
  float angle = SafeAcos(cosine) * activity::kDegreesPerRadian;
  if (mirrored) angle = kStraightAngle - angle;
  if (ctx->owner != nullptr) activity::SetOwnerFloat(*ctx->owner, kBendAngle, angle);
  if (reflex) angle = kFullTurn - angle;
  ctx->work.markup.distanceValue = angle;
  ctx->work.markup.distanceValid = 1;
}

}  // namespace zyn
