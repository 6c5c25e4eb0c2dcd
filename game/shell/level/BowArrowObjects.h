#pragma once
// The bow practice's fired arrow objects: with each shot of the bow the practice also looses a
// family-21 arrow object from the bow at the post, then follows it: whether it stuck in the
// post, and whether it has gone since (its lifetime after sticking runs out).
//
//   LooseArrowObject(player, bow, aim);       // with each shot
//   FollowArrowObjects(post);                 // each frame
//   const ArrowObjectCounts counts = CountArrowObjects();

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The object id of the fired arrow.
inline constexpr uint32_t kFiredArrowObject = 44;

struct ArrowObjectCounts {
  uint32_t launched = 0;
  uint32_t stuck = 0;  ///< stuck in the post
  uint32_t gone = 0;   ///< left the world since
};

/// Forgets earlier arrows (the practice's start).
void ResetArrowObjects();
/// Launches one from the bow at the aim point; false when none could be launched.
bool LooseArrowObject(Instance& player, Instance& bow, const Vector3& aim);
/// Notes the arrows stuck in the post and those gone; answers whether one still flies.
bool FollowArrowObjects(InstanceHandle post);
ArrowObjectCounts CountArrowObjects();

}  // namespace zyn
