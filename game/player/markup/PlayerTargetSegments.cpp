// Her target markup's segments and points as her conditions count and test them.

#include <cmath>

#include "engine/world/markup/Markup.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/services/world/PlayerConditionWorld.h"

namespace zyn {

namespace {

/// A target markup whose points are stepped: she climbs it a step height at a time.
constexpr uint32_t kSteppedMarkup = 0x400000u;
// Her object data's step height and step offset; her record places neither yet.
constexpr float kStepHeight = 25.0f;
constexpr float kStepOffset = 0.0f;
constexpr float kRoundHalf = 0.5f;

}  // namespace

int32_t Player::CountTargetSegments() const {
  const Markup* markup = GetTarget();
  return markup != nullptr ? markup->segmentCount : 0;
}

int32_t Player::StepsToTargetMarkup() const {
  const Markup* markup = GetTarget();
  if (markup == nullptr || (markup->flags & kSteppedMarkup) == 0 || instance == nullptr) return 0;
  // Half a step up or down by the way her state animation carries her.
  const float half = GetPlayerConditionWorld().AnimationVerticalMotion(*instance) < 0.0f ? -kStepHeight / 2.0f
                                                                                           : kStepHeight / 2.0f;
  const float base = instance->position.z + half + kStepOffset;
  return static_cast<int32_t>((markup->GetWorldPoint(0).z - base) / kStepHeight + kRoundHalf);
}

bool Player::TestTargetPointSelector(int32_t selector) const {
  const Markup* markup = GetTarget();
  float parameter = attachParameter;
  if (markup == nullptr) {
    markup = locomotion.grabLink.LiveMarkup();
    parameter = locomotion.grabLink.position;
  }
  switch (selector) {
    case Ledge::kTestCornerB: case Ledge::kTestCornerA: case Ledge::kTestEnd: case Ledge::kTestEitherCorner: break;
    default: return false;
  }
  Vector3 point{};
  return markup != nullptr && Ledge::TestCornerTransfer(*this, *markup, &parameter, selector, &point);
}

}  // namespace zyn
