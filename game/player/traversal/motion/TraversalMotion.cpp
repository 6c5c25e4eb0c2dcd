#include "game/player/traversal/motion/TraversalMotion.h"

#include "engine/core/math/Angles.h"
#include "game/player/Player.h"
#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

namespace traversal_motion {

// Below this speed (units per frame) she is at rest: a jump then takes off by its tuning
// alone, and her path and scores follow the take-off or the heading rather than a drift.
constexpr float kRestSpeed = 0.01f;

Vector3 UnitOrZero(const Vector3& v) {
  const float length = v.Length();
  if (!(length > 0.0f)) return Vector3{};
  return Vector3{v.x / length, v.y / length, v.z / length, 0.0f};
}

}  // namespace traversal_motion

TraversalMotion TraversalSearch::PredictMotion(const Vector3& velocity, float heading, const JumpTuning* jump) {
  using namespace traversal_motion;
  TraversalMotion motion;
  motion.heading = heading;
  motion.velocity = Vector3{velocity.x, velocity.y, velocity.z, 0.0f};
  if (jump != nullptr && !(motion.velocity.Length() >= kRestSpeed)) motion.velocity = LaunchAlongHeading(*jump, heading);
  motion.direction = motion.velocity.Length() >= kRestSpeed ? UnitOrZero(motion.velocity) : DirectionFromHeading(heading);
  return motion;
}

void TraversalSearch::SetupMotion(Instance& player, const PredictionRequest&, float heading) {
  Player* owner = Player::Of(&player);
  if (owner == nullptr) return;
  const StateControl* first = owner->stateControl != nullptr ? owner->stateControl->Controller(0) : nullptr;
  owner->traversalMotion = PredictMotion(owner->GetTotalVelocity(), heading, JumpTuningOf(first));
}

}  // namespace zyn
