/*
 * Compares her height with the target markup's ends, then probes along z in the climb direction,
 * and returns both findings as or-ed flags. The margins come through a service slot that starts
 * out with a built-in default.
 */
#include "game/player/handlers/markup/ClimbEndCheck.h"

#include <algorithm>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/LadderHandlers.h"
#include "game/player/handlers/markup/StepOffProbe.h"
#include "game/player/services/world/PlayerClimbMargins.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

ServiceSlot<PlayerClimbMargins>& PlayerClimbMarginsSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static LeastPlayerClimbMargins least;
  static ServiceSlot<PlayerClimbMargins> slot(least);
  return slot;
}

uint32_t Climb_EndCheck(StateControl* ctx, int32_t direction) {
  using namespace ClimbEnd;
  if (direction != Ladder::kStepUp && direction != Ladder::kStepDown) return 0;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || player->instance == nullptr) return 0;
  const Markup* markup = player->GetTarget();
  if (markup == nullptr) return 0;
  Instance& owner = *player->instance;
  const ClimbMargins margins = GetPlayerClimbMargins().Margins(*player, *markup);
  // Taking max and min below makes the markup's drawing direction irrelevant. With ends at 0 and
  // 300 and a top margin of 20, climbing up reports the end from 280.
  const float first = markup->GetWorldPoint(0).z, last = markup->GetWorldPoint(markup->segmentCount).z;
  const float top = std::max(first, last) - static_cast<float>(margins.top);
  const float bottom = std::min(first, last) + static_cast<float>(margins.bottom);
  const bool up = direction == Ladder::kStepUp;
  const float z = owner.position.z;
  uint32_t flags = (up ? z >= top : z <= bottom) ? Ladder::kStepAtEnd : 0;
  const float reach = up ? activity::TuningI16(*player, kReachUp) : -activity::TuningI16(*player, kReachDown);
  // A zero reach turns the probe off; the end flag still counts.
  if (reach == 0.0f) return flags;
  Matrix frame;
  frame.SetIdentity();
  owner.GetWorldMatrix(frame);
  frame.m[3][0] += frame.m[1][0] * kProbeOffset;
  frame.m[3][1] += frame.m[1][1] * kProbeOffset;
  frame.m[3][2] += frame.m[1][2] * kProbeOffset;
  // Getting the full reach back means nothing was met; any other distance counts as blocked.
  if (player->ProbeAlongZ(frame, 0.0f, reach) != reach) {
    flags |= up ? Ladder::kStepBlockedAbove : Ladder::kStepBlockedBelow;
    ProbeStepOffPoint(ctx);
  }
  return flags;
}

}  // namespace zyn
