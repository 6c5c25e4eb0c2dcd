/*
 * Carries the consequences of a hit to events, scripts, reports, the HUD and the network.
 * NotifyReceiveDamage tells everyone about the damage and, when the victim's health is below 1,
 * passes control to OnKilled, so the health must already be reduced when it is called. AfterHit is
 * a separate path that applies the hit to region cells and sends a hit reaction. Game-specific
 * effects go through the service slots, and the order of the notices matters because death is
 * judged after the damage events.
 */
#include "engine/core/events/EventWorld.h"
#include "engine/instance/damage/DamageDefinition.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/components/health/DamageReports.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/health/HealthHost.h"
#include "engine/instance/components/health/HealthNetwork.h"
#include "engine/instance/components/health/HealthReplication.h"
#include "engine/instance/components/health/NetworkDeath.h"
#include "engine/instance/components/health/PlayerDamageHud.h"

namespace zyn {

namespace {

// Damage types that count as kills of the victim's own.
constexpr int32_t kFirstKillType = 16;
constexpr int32_t kLastKillType = 19;
constexpr uint32_t kHitReactionResponse = 1;
// The collision group of a critical hit.
constexpr int32_t kCriticalGroup = 1;
// Damage types whose kills the game rules are asked about.
constexpr int32_t kKillHookTypes[] = {40, 42};
constexpr const char kDeadeyeAward[] = "Deadeye";
constexpr const char kFumbleAward[] = "Epic_Fumble";
// The projectile's value that marks its first fumbled kill.
constexpr const char kKillCountValue[] = "KillCount";

// The payload of the damage-received event.
struct DamageReceivedPayload {
  float amount;
  int32_t damageType;
  uint32_t victimIntroId;
  uint32_t attackerIntroId;
  uint32_t unused[2];
};
// The payload is sent with its size as raw bytes, so its layout of six four-byte fields must not
// shift.
static_assert(sizeof(DamageReceivedPayload) == 24);

// The payload of "Notify_Message_ReceiveDamage": the address of the damage record.
struct DamageRecordPayload {
  const DamageInfo* record;
};

EventId CollideForceEvent() {
  static const EventId id = MakeEventId("evCollideForce");
  return id;
}

EventId HitReactEvent() {
  static const EventId id = MakeEventId("NPCOnHitReact");
  return id;
}

}  // namespace

void HealthComponent::AfterHit(DamageInfo& damage) {
  ArmourHit destroyed;
  ApplyRegionCells(damage, destroyed, nullptr);
  // A deferred hit stops here: its record is stored after the cells had their turn, and no
  // reaction is sent.
  if (damage.kind == DamageInfo::kDeferred) {
    StoreLastDamage(damage);
    return;
  }
  // The flag is a latch that nothing here clears. While it is set, further hits still reach the
  // cells above but cause no reaction.
  if ((stateFlags & kHitReactionSent) != 0 || owner == nullptr) return;
  stateFlags |= kHitReactionSent;
  HealthHost& host = HealthHostSlot().Get();
  // When the ring has no room only the feedback message is dropped; the hit reaction below still
  // goes out.
  if ((damage.flags & DamageInfo::kHitFeedback) != 0 && QueryScratchBuffer::Fits(sizeof(HitFeedbackMessage))) {
    HitFeedbackMessage* message = PushHitFeedbackMessage(GetInstance(damage.source), damage.impulse);
    if ((owner->flags & Instance::kPlayerFlag) != 0) {
      Instance::SendMessage(owner, CollideForceEvent(), message);
    } else {
      host.SendEvent(*owner, CollideForceEvent(), message, sizeof *message);
    }
  }
  // The time stamp limits the reaction to one per game millisecond, whatever happens to the latch.
  const uint32_t now = DamageServicesSlot().Get().GameTimeMs();
  if (now != lastDownedHitReaction) {
    host.SendEvent(*owner, HitReactEvent(), nullptr, 0);
    lastDownedHitReaction = now;
  }
}

namespace {

bool PlayerSideObject(const Instance* instance) {
  return instance != nullptr && instance->objectData != nullptr &&
         (instance->objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

bool IsPlayerInstance(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

// A critical hit: the head group, with the critical condition and neither exclusion.
bool CriticalHit(const DamageInfo& damage) {
  // With the default flags 0x200 a hit on group 1 is critical; adding kNotCritical makes them
  // 0x300 and it is not.
  return damage.collisionGroup == kCriticalGroup && (damage.flags & DamageInfo::kCriticalHit) != 0 &&
         (damage.flags & (DamageInfo::kNotCritical | DamageInfo::kKeepsLastHit)) == 0;
}

}  // namespace

void NotifyReceiveDamage(Instance* attacker, Instance* victim, const DamageInfo& damage) {
  // Hits of zero or negative amount end here, so they raise no event and cannot start the death
  // path.
  if (damage.amount < 1 || victim == nullptr) return;
  HealthHost& host = HealthHostSlot().Get();
  DamageReports& reports = DamageReportsSlot().Get();
  Instance* responsible = ResponsibleInstance(damage);
  // A hit with no responsible instance also counts as not coming from the player's side, so the
  // notice is given.
  if (PlayerSideObject(victim) && !PlayerSideObject(responsible)) reports.NpcDamageNotice(*victim, damage.amount);
  if ((damage.flags & DamageInfo::kHitFeedback) != 0) {
    Instance::SendMessage(victim, CollideForceEvent(), PushHitFeedbackMessage(attacker, damage.impulse));
  }
  Player* player = reports.ResponsiblePlayer(damage);
  if (player != nullptr && HealthNetworkSlot().Get().InNetworkGame() && HealthNetworkSlot().Get().IsSessionHost()) {
    reports.HostDamageReport(*player, damage);
  }
  // A hit without a damage type skips the award, evObjectDamaged and the reaction, but the script
  // hook and the received event below still run.
  if (damage.damageType != kNoDamageType) {
    if (player != nullptr && reports.IsLocal(*player) && reports.SinglePlayer() && reports.DeadeyeTarget(*victim)) {
      reports.AddAwardProgress(*player, kDeadeyeAward, 1);
    }
    static const EventId damaged = MakeEventId("evObjectDamaged");
    Instance::SendMessage(victim, damaged, &damage);
    if (damage.response == kHitReactionResponse) host.SendEvent(*victim, HitReactEvent(), nullptr, 0);
  }
  HealthComponent* health = FindHealthComponent(victim);
  // Both ends are included, and the type alone decides: the count does not look at the victim's
  // remaining health.
  if (health != nullptr && damage.damageType >= kFirstKillType && damage.damageType <= kLastKillType) {
    ++health->killCount;
  }
  host.ScriptDamageHook(attacker, *victim, damage.amount, damage.damageType);
  static const EventId received = HealthTransitionEvent(HealthComponent::kDamagedTransition);
  const DamageReceivedPayload payload{static_cast<float>(damage.amount), damage.damageType,
                                      IntroIdOfInstance(victim), IntroIdOfInstance(attacker), {0, 0}};
  host.SendEvent(*victim, received, &payload, sizeof payload);
  static const EventId notify = MakeEventId("Notify_Message_ReceiveDamage");
  // The payload holds the address of the caller's record, not its fields, so it is good only while
  // that record lives.
  const DamageRecordPayload record{&damage};
  host.SendEvent(*victim, notify, &record, sizeof record);
  // The attacker gets the same payload, with the victim's id first, and must not read it as damage
  // to itself.
  if (attacker != nullptr) host.SendEvent(*attacker, received, &payload, sizeof payload);
  // Read after the events above, so health changed by then counts. A victim without a health
  // component is never treated as killed.
  const bool killed = health != nullptr && health->currentHealth < 1;
  if (player != nullptr && reports.IsLocal(*player)) {
    reports.ProgressionHit(*player, *victim, CriticalHit(damage), killed);
  }
  reports.NetworkDamageReport(attacker, *victim, damage);
  // Without the game's players (the single-player reports) a hurt player is this machine's.
  if (const Player* hurt = IsPlayerInstance(victim) ? reports.PlayerOf(*victim) : nullptr;
      IsPlayerInstance(victim) && (hurt == nullptr || reports.IsLocal(*hurt))) {
    // Self-inflicted damage is shown without a source.
    GetPlayerDamageHud().ReportDamage(*victim, responsible == victim ? nullptr : responsible, damage.amount, damage.damageType);
  }
  if (killed) {
    health->OnKilled(player, damage);
    if (IsPlayerInstance(victim)) reports.PlayerKilled(*victim);
  }
}

void HealthComponent::OnKilled(Player* player, const DamageInfo& damage) {
  // Where this machine may not write the net state, the whole death path is skipped: no reports,
  // no death message and no script hook.
  if (owner == nullptr || !CanWriteNetState()) return;
  DamageReports& reports = DamageReportsSlot().Get();
  HealthHost& host = HealthHostSlot().Get();
  const bool online = HealthNetworkSlot().Get().InNetworkGame();
  const bool ownPlayer = IsPlayerInstance(owner);
  // The caller may pass null, so the player is looked up from the damage record before the kill
  // reports.
  if (player == nullptr) player = reports.ResponsiblePlayer(damage);
  bool instant = false;
  if (ownPlayer && online) {
    // Only a network player's death can be instant, and only with a duplicate counter above 0 and
    // a damage type the component does not accept.
    instant = HealthReplicationSlot().Get().DuplicateCounter(netHandle) > 0 && !AcceptsDamageType(damage.damageType);
  }
  if (player != nullptr) {
    const bool killType = damage.damageType == kKillHookTypes[0] || damage.damageType == kKillHookTypes[1];
    if (killType) reports.KillDamageHook(*player, *owner, damage);
    const bool property = ownPlayer && reports.DeathPropertySet(*player);
    // A kill type or a set death property overrides instant: type 40 runs the hook above and then
    // reports the kill with false.
    reports.OnKill(player, *owner, damage, instant && !killType && !property);
  }
  if (ownPlayer && reports.SinglePlayer()) {
    const Instance* killer = ResponsibleInstance(damage);
    reports.RecordPlayerDeath(*owner, killer != nullptr && (killer->flags & Instance::kNpcFlag) != 0);
  }
  // A networked player's death goes through the network death service in place of evActionDie; all
  // other victims get the message directly.
  if (ownPlayer && online) {
    GetNetworkDeath().ReportDeath(*owner);
  } else {
    static const EventId die = MakeEventId("evActionDie");
    Instance::SendMessage(owner, die, nullptr);
  }
  host.ScriptDeathHook(*owner);
  static const EventId killed = HealthTransitionEvent(kKilledTransition);
  host.SendEvent(*owner, killed, nullptr, 0);
  Instance* source = GetInstance(damage.source);
  if (!ownPlayer && source != nullptr && reports.FumbleKill(*source, *owner)) {
    // The first fumbled kill finds no 1 and writes it; the next one from the same source finds it
    // and advances the award. The value stays 1, so later ones advance it too.
    if (host.ReadNamedValue(*source, kKillCountValue).GetInt() == 1) {
      if (Player* local = reports.LocalPlayer()) reports.AddAwardProgress(*local, kFumbleAward, 1);
    } else {
      host.WriteNamedValue(*source, kKillCountValue, VariableSlot::Int(1));
    }
  }
  if (player != nullptr) {
    // The two report words are passed in swapped order, index 1 before index 0, and as zeros when
    // the component has no data.
    reports.ProgressionKill(*player, *owner, CriticalHit(damage), damage, data != nullptr ? data->killReportWords[1] : 0,
                            data != nullptr ? data->killReportWords[0] : 0);
  }
}

}  // namespace zyn
