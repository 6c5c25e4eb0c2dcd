#include "game/player/activities/weapon/ThreatenNpc.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace threaten_npc {

constexpr int16_t kEntryStrength = 309, kEntryStickScales = 310, kEntryCoverFactor = 311;
constexpr int16_t kEntryFarDistance = 313, kEntryNearDistance = 314, kEntryInterval = 315;
constexpr uint32_t kThreatMsPerSecond = 1000, kThreatFramesPerSecond = 30;

bool InCover(const Player& player) {
  const PlayerCombat* combat = player.combat.get();
  return player.cover.IsCrouchCover() || player.cover.IsStandingExplorationCover() ||
         player.cover.IsCrouchForced(combat != nullptr ? &combat->status : nullptr,
                                     combat != nullptr ? combat->flags : 0);
}

// The broadcast with due time t; at the Enter the far distance moves only when it lies beyond
// the near one, at the Update always.
void Broadcast(StateControl* ctx, uint32_t t, bool fromUpdate) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // Values the state does not give read 0, so nothing is sent.
  float s = activity::ReadFloat(ctx, kEntryStrength, 0.0f);
  float far = activity::ReadFloat(ctx, kEntryFarDistance, 0.0f);
  const float near = activity::ReadFloat(ctx, kEntryNearDistance, 0.0f);
  float factor = 1.0f;
  uint8_t exposed = 1;
  if (InCover(*player)) {
    factor = activity::ReadFloat(ctx, kEntryCoverFactor, factor);
    exposed = 0;
  }
  if (activity::ReadBool(ctx, kEntryStickScales, false)) {
    const float m = ReadControl(*ctx->owner, kControlStickMagnitude).value;
    factor *= m;
    if (fromUpdate || far > near) far = near + m * (far - near);
  }
  s *= factor;
  if (!(s > 0.0f) || !(far + near > 0.0f)) return;
  ctx->work.threat.threatTime = t;
  // Her position and instance, the strength, the near distance as the outer radius and the
  // far one as the inner; her exposure makes the threat lasting. The fixed bytes are those of
  // an NPC's own threat: weighed by distance within the radius, by elevation and by factors
  // F1 and F2, the listener's floor taken off and its boost applied.
  ThreatStimulus stimulus = {};
  stimulus.position = ctx->owner->position;
  stimulus.source = ctx->owner;
  stimulus.amount = s;
  stimulus.outerRadius = near;
  stimulus.innerRadius = far;
  stimulus.toLevel = exposed;
  stimulus.hasPosition = stimulus.radiusLimit = stimulus.distanceFalloff = stimulus.recordSource = 1;
  stimulus.elevation = stimulus.factorFlags[0] = stimulus.factorFlags[1] = 1;
  stimulus.subtractFloor = stimulus.applyBoost = 1;
  SendThreatStimulus(nullptr, stimulus);
}

}  // namespace threaten_npc

using namespace threaten_npc;

void ThreatenNpc_Enter(StateControl* ctx) { Broadcast(ctx, GetShellNeighbour().GameClockMs(), false); }

void ThreatenNpc_Update(StateControl* ctx) {
  const int32_t interval = activity::ReadInt(ctx, kEntryInterval, 0);
  if (interval < 1) return;
  const uint32_t due =
      ctx->work.threat.threatTime + static_cast<uint32_t>(interval) * kThreatMsPerSecond / kThreatFramesPerSecond;
  if (GetShellNeighbour().GameClockMs() >= due) Broadcast(ctx, due, true);
}

}  // namespace zyn
