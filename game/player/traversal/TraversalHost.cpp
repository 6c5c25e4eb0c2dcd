#include "game/player/traversal/TraversalHost.h"

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/handlers/ClimbOutProbes.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/traversal/TraversalRecords.h"

namespace zyn {

namespace {

// The game's gravity, units per 30 Hz frame squared.
constexpr float kGameGravity = -1.7888844f;

}  // namespace

float LeastTraversalHost::Gravity() { return kGameGravity; }

const PlayerTraversalData& LeastTraversalHost::ObjectData(Instance&) {
  static const PlayerTraversalData none = {};
  return none;
}

const TraversalData& LeastTraversalHost::GetTraversalData(Instance&, const Markup*) {
  static const TraversalData none = {};
  return none;
}

Vector3 LeastTraversalHost::ComputeLinkPoint(Instance&, const Markup& markup, float position, const Vector3&) {
  return markup.GetPointAt(position);
}

Vector3 LeastTraversalHost::FrameZAt(const Markup& markup, float parameter) { return markup.GetFrameZAt(parameter); }

Vector3 LeastTraversalHost::MarkupMoveDirection(Instance&, const Markup& markup, int32_t segment, const Vector3&) {
  return markup.GetSegmentDirection(segment, 0.0f);
}

void LeastTraversalHost::BuildLedgeFrame(Instance&, Matrix* frame, const Markup&, float, const Vector3& point) {
  frame->BuildTranslation(point);
}

int32_t LeastTraversalHost::ClassifyLedgeFrame(Instance& player, const Matrix& frame, const Markup& markup,
                                               float parameter) {
  const Player* owner = Player::Of(&player);
  const StateControl* first =
      owner != nullptr && owner->stateControl != nullptr ? owner->stateControl->Controller(0) : nullptr;
  return first != nullptr ? Ledge::CornerClimbOutProbe(first, frame, markup, parameter) : Ledge::kClimbOutBlocked;
}

void LeastTraversalHost::SetupContext(TraversalSearchContext& ctx, const PredictionRequest&, Instance& player) {
  ctx.origin = player.position;
  ctx.origin.w = 0.0f;
  ctx.heading = player.rotation.z;
  ctx.trajectory.start = ctx.origin;
  ctx.trajectory.velocity = ctx.velocity;
  ctx.trajectory.gravity = kGameGravity;
}

ServiceSlot<TraversalHost>& TraversalHostSlot() {
  static LeastTraversalHost least;
  static ServiceSlot<TraversalHost> slot(least);
  return slot;
}

}  // namespace zyn
