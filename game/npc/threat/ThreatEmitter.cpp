/*
 * Turns the state's entries into threat stimuli sent by event from the NPC itself. Enter and
 * Update both go through EmitByMood, which picks the amount by mood, and EmitThreatenNpc, which
 * fills in and sends the stimulus. They share threatTime in the state control's work area: each
 * emission stamps it and Update counts the next period from it, so Enter has to run first.
 */
#include "game/npc/threat/ThreatEmitter.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/script/values/ScriptConstants.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_threat {
namespace {

constexpr uint32_t kMsPerSecond = 1000;

// The active threat record of the state control's NPC, or null.
const NpcThreat* ActiveThreatOf(const zyn::StateControl* ctx) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  return npc != nullptr && npc->threat.IsEnabled() ? &npc->threat : nullptr;
}

// An NPC without an active threat record or a current state counts as calm.
bool Panicking(const NpcThreat* threat) {
  if (threat == nullptr || threat->State() == nullptr) return false;
  const zyn::NameHash mood = threat->State()->moodKey;
  return mood == zyn::kThreatMoodKeys[zyn::kThreatMoodPanicked] ||
         mood == zyn::kThreatMoodKeys[zyn::kThreatMoodAboutToPanic];
}

void EmitByMood(zyn::StateControl* ctx, uint32_t time) {
  const bool panic = Panicking(ActiveThreatOf(ctx));
  const float amount = zyn::activity::ReadFloat(ctx, panic ? kEntryPanicAmount : kEntryCalmAmount, 0.0f);
  const float inner = zyn::activity::ReadFloat(ctx, kEntryInnerRadius, 0.0f);
  const float outer = zyn::activity::ReadFloat(ctx, kEntryOuterRadius, 0.0f);
  // Panic both aims the threat ahead and leaves the source unrecorded; calm does the opposite.
  EmitThreatenNpc(ctx, panic, amount, inner, outer, time, !panic);
}

}  // namespace

void EmitThreatenNpc(zyn::StateControl* ctx, bool aimAhead, float amount, float innerRadius, float outerRadius,
                     uint32_t time, bool recordSource) {
  if (ctx == nullptr || ctx->owner == nullptr) return;
  // Stamped before the checks below, so a state with no amount to send still moves its schedule
  // on.
  ctx->work.threat.threatTime = time;
  if (!(amount > 0.0f) || !(innerRadius + outerRadius > 0.0f)) return;
  zyn::Instance* emitter = ctx->owner;
  ThreatStimulus stimulus = {};
  stimulus.position = emitter->position;
  stimulus.source = emitter;
  stimulus.amount = amount;
  stimulus.outerRadius = outerRadius;
  stimulus.innerRadius = innerRadius;
  stimulus.hasPosition = stimulus.radiusLimit = stimulus.distanceFalloff = 1;
  stimulus.recordSource = recordSource ? 1 : 0;
  stimulus.elevation = stimulus.factorFlags[0] = stimulus.factorFlags[1] = 1;
  stimulus.subtractFloor = stimulus.applyBoost = 1;
  const NpcThreat* threat = ActiveThreatOf(ctx);
  // Without an active threat record the stimulus stays centred on the emitter and keeps it as
  // source.
  if (aimAhead && threat != nullptr) {
    const zyn::Vector3 ahead = zyn::UnitOr(
        {threat->lastThreatPosition.x - emitter->position.x, threat->lastThreatPosition.y - emitter->position.y,
         threat->lastThreatPosition.z - emitter->position.z, 0.0f},
        {});
    // The centre lies innerRadius away toward the last threat: from x 100 with a threat at x 500
    // and a radius of 50, it is x 150.
    stimulus.position = {emitter->position.x + ahead.x * innerRadius, emitter->position.y + ahead.y * innerRadius,
                         emitter->position.z + ahead.z * innerRadius, 0.0f};
    stimulus.source = nullptr;
  }
  if (zyn::EventManager* events = zyn::GetEventManager())
    events->SendByName(kThreatenNpcEvent, emitter, static_cast<int32_t>(sizeof stimulus), &stimulus, 0);
}

void EmitThreat_Enter(zyn::StateControl* ctx) { EmitByMood(ctx, NpcNow()); }

void EmitThreat_Update(zyn::StateControl* ctx) {
  const int32_t period = zyn::activity::ReadInt(ctx, kEntryPeriodFrames, 0);
  if (period <= 0) return;
  // Multiplies before dividing to keep the precision of whole milliseconds: 45 frames at a rate of
  // 30 would give 1,500.
  const uint32_t due = ctx->work.threat.threatTime + static_cast<uint32_t>(period) * kMsPerSecond / kNpcFrameRate;
  // Stamps the due time, not the current one, so late frames cause no drift: due at 1,500 but seen
  // at 1,530, a 500 ms period falls due again at 2,000.
  if (NpcNow() >= due) EmitByMood(ctx, due);
}

}  // namespace npc_threat
