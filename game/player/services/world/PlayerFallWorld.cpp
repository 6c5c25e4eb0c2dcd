/*
 * Works out the least fall world's jump heading and lethal height, and holds its slot.
 */
#include "game/player/services/world/PlayerFallWorld.h"

#include <limits>

#include "engine/core/math/Angles.h"

namespace zyn {

float LeastPlayerFallWorld::JumpHeading(Instance&, const TraversalTargetRecord&, const Vector3& launch, float heading,
                                        bool) {
  // A purely vertical launch has no heading of its own, so her current one stays.
  return launch.HasLengthXY() ? HeadingOf(launch) : heading;
}

// No finite fall height reaches infinity.
float LeastPlayerFallWorld::LethalFallHeight(Instance&, float) { return std::numeric_limits<float>::infinity(); }

ServiceSlot<PlayerFallWorld>& PlayerFallWorldSlot() {
  static LeastPlayerFallWorld least;
  static ServiceSlot<PlayerFallWorld> slot(least);
  return slot;
}

}  // namespace zyn
