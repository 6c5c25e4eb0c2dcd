// Stimuli: the battle conductor passes each one to every fighting NPC, and each NPC decides by
// its kind whether it cares, whether it notices it and what it remembers; and the event the
// conductor sends to its individuals.

#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavMover.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcFacing.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/npc/threat/NpcStimuli.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/npc/threat/StimulusReactionDelays.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/player/senses/SenseWorld.h"
#include "platform/processor/PortableMath.h"

namespace {

// Spreads stimuli from the battle conductor to its living NPCs and lets each decide what to make
// of them. Stimuli raised elsewhere come in through the sink at the end and reach
// BroadcastStimulus, which calls OnStimulus for one NPC after another. There the kind fills in a
// KindRule, the rule and CanSense filter the stimulus, and what is left becomes a heard entry in
// sense memory, puts the NPC on high alert and may raise its reaction delay. The explosive and
// friend-signal kinds leave early and make no heard entry.
enum StimulusKind : int32_t {
  kGunshot = 1,
  kAlarm = 2,
  kCommanded = 3,
  kAlerted = 4,
  kFriendKilled = 5,
  kEnemySighted = 6,
  kCallForHelp = 7,
  kDamagedByHostile = 8,
  kExplosive = 9,
  kNoise = 10,
  kFriendSignal = 11,
  kFriendSignalB = 12,
  kExplosiveNoticed = 13,
  kNoiseNearAlert = 14,
};

constexpr float kHeardSeconds = 5.0f;
constexpr float kAlertedSeconds = 7.5f;
/// A heard spot already investigated within this distance (squared) is not heard again.
constexpr float kInvestigatedRadiusSquared = 10000.0f;
/// A noise this near (squared) an NPC on high alert becomes an alert for it and those after it.
constexpr float kAlertNoiseRadiusSquared = 40000.0f;
constexpr float kExplosiveFlight = 250.0f;
constexpr uint32_t kExplosiveBlockMs = 5000;
constexpr uint8_t kNoticeBySenses = 0x2;

// What one kind asks of the listener before it records the stimulus.
struct KindRule {
  zyn::Instance* entity = nullptr;  ///< what the heard entry is about
  // Set when the entry is about the stimulus's `other`; it turns on the tests for an entity
  // already seen or a spot already investigated.
  bool entityIsSubject = false;
  bool sourceChecks = false;  ///< the source must be present, hostile and not yet seen
  float seconds = kHeardSeconds;
  bool alert = true;  ///< the reaction delay is computed
};

}  // namespace

// The stimulus is a copy, but the listeners share it by reference, so a kind changed by one NPC is
// what the NPCs after it receive. The caller's own stimulus stays as it was.
void BattleConductor::BroadcastStimulus(zyn::BattleStimulus stimulus) {
  if (stimulus.kind == kAlarm && stimulus.source != nullptr) {
    alarmUntil = NpcNow() + NpcMsOf(AlarmSeconds());
    // The shift runs from the end so no entry is overwritten before it is copied; the oldest drops
    // out and slot 0 takes the newest.
    for (uint32_t i = kRecentAlarms - 1; i > 0; --i) recentAlarms_[i] = recentAlarms_[i - 1];
    recentAlarms_[0] = {NpcNow(), stimulus.source->handle};
    SendNpcStatus(stimulus.source, kNpcStimulus, nullptr);
  }
  for (uint32_t i = 0; i < individualCount_; ++i) {
    NpcComponent* npc = GetInstanceNpcComponent(GetIndividualAt(i));
    if (npc != nullptr && !npc->dead) npc->OnStimulus(stimulus);
  }
}

// A null point reaches the individuals regardless of distance. Individuals without an NPC
// component are sent the event too; only dead NPCs are passed over.
void BattleConductor::SendEventToIndividuals(const char* eventName, const zyn::Vector3* point, float radius) const {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr || eventName == nullptr) return;
  for (uint32_t i = 0; i < individualCount_; ++i) {  // the count is read again: an answer may change it
    zyn::Instance* individual = GetIndividualAt(i);
    if (individual == nullptr) continue;
    const NpcComponent* npc = GetInstanceNpcComponent(individual);
    if (npc != nullptr && npc->dead) continue;
    // The limit is strict: with a radius of 250, an individual exactly 250 away gets nothing.
    if (point != nullptr && !(zyn::DistanceSquared3(individual->position, *point) < radius * radius)) continue;
    events->SendWithoutPayloadByName(eventName, individual, 0);
  }
}

void NpcComponent::OnStimulus(zyn::BattleStimulus& s) {
  if (dead || instance == nullptr || QueuedForRemoval(*instance)) return;
  zyn::Vector3 at;
  // A set position wins over the source's; a stimulus with neither has no place and is dropped.
  if ((s.flags & zyn::BattleStimulus::kPositionSet) != 0) at = s.position;
  else if (s.source != nullptr) at = s.source->position;
  else return;
  const uint32_t now = NpcNow();
  const float d2 = zyn::DistanceSquared3(instance->position, at);
  zyn::Instance* source = s.source;
  zyn::Instance* subject = s.other;
  // False when the NPC is its own source, so kinds that need a friendly source ignore what the NPC
  // raised itself.
  const bool friendlySource = source != nullptr && source != instance && IsFriendlyTo(source);

  if (s.kind == kExplosive) {
    // The block is set by the kExplosiveNoticed case below, so an NPC that has noticed an
    // explosive does not react to this kind until the block ends.
    if (!(d2 < s.radius * s.radius) || now < stimulusMarks.explosiveReactionBlockedUntil) return;
    if (locomotion.mover == nullptr) return;
    const float angle = GetFacingAngleTo(at);
    const float away = zyn::HeadingOfForward(*instance) + angle;
    const zyn::Vector3 flight = {-zyn::Sin(away), zyn::Cos(away), 0.0f, 0.0f};
    bfx::AreaHandle area;
    locomotion.mover->GetCurrentArea(&area);
    const bfx::AreaFilter filter;
    // A blocked probe ends the reaction before the alert, the variable and the event.
    if (zyn::GetNavigationQueries().Probe(area, instance->position, flight, kExplosiveFlight, filter).blocked) return;
    SetHighAlert(true);
    // Stored in degrees, so an angle of about 1.571 radians becomes 90. It is written before the
    // event goes out, so a handler can read the angle of this explosive.
    zyn::VariableRef(instance->handle, "npc_angle_to_explosive").SetFloat(angle / zyn::kRadiansPerDegree);
    if (zyn::EventManager* events = zyn::GetEventManager())
      events->SendWithoutPayloadByName("NpcExplosiveNearby", instance, 0);
    return;
  }
  // A noise 150 units away gives 22500, below 40000, so an alerted NPC changes the shared kind.
  // Later listeners then follow the alert rules, even if they are calm or farther off.
  if (s.kind == kNoise && highAlert && d2 < kAlertNoiseRadiusSquared) s.kind = kNoiseNearAlert;

  KindRule rule;
  zyn::Instance* senseSource = source;
  switch (s.kind) {
    case kGunshot:
      // The source's friendship is known already unless the NPC fired the shot itself.
      if (source != nullptr && (source != instance ? friendlySource : IsFriendlyTo(source))) return;
      rule.entity = source;
      stimulusMarks.gunshotHeardTime = now;
      break;
    case kAlarm:
    case kAlerted:
    case kNoiseNearAlert:
      // Only the alarm itself needs a friendly source; the other two kinds go straight to the
      // subject test.
      if (s.kind == kAlarm && !friendlySource) return;
      if (subject != nullptr && subject != source && !IsHostileTo(subject)) return;
      // A subject equal to the source counts as no subject, and the entry is then about the
      // source.
      rule.entityIsSubject = subject != nullptr && subject != source;
      rule.entity = rule.entityIsSubject ? subject : source;
      rule.seconds = kAlertedSeconds;
      break;
    case kCommanded:
      rule.entity = source;
      rule.sourceChecks = true;
      // Without the alert step the NPC remembers the source and goes on high alert, but no
      // reaction delay is computed.
      rule.alert = false;
      break;
    case kFriendKilled:
      if (!friendlySource || (subject != nullptr && !IsHostileTo(subject))) return;
      rule.entityIsSubject = subject != nullptr;
      rule.entity = subject != nullptr ? subject : source;
      stimulusMarks.friendKilledTime = now;
      break;
    case kEnemySighted:
    case kCallForHelp:
    case kDamagedByHostile:
      // Here `other` is the friend who calls out and the source is the enemy, so the entry is
      // about the source.
      if (subject == nullptr || subject == instance || !IsFriendlyTo(subject)) return;
      rule.entity = source;
      rule.sourceChecks = true;
      break;
    case kNoise:
      if (subject != nullptr) {
        if (IsFriendlyTo(subject)) return;
        rule.entity = subject;
        rule.entityIsSubject = true;
        // A noise with a subject is sensed by its place alone, with no source given to CanSense. A
        // neutral subject is accepted, while a noise without a subject needs a hostile source.
        senseSource = nullptr;
      } else {
        rule.entity = source;
        rule.sourceChecks = true;
      }
      break;
    case kFriendSignal:
    case kFriendSignalB:
      if (!friendlySource) return;
      // Friend signals leave only these two marks: no sense test, no entry, no high alert.
      stimulusMarks.friendSignalTime = now;
      stimulusMarks.friendSignaller = source->handle;
      return;
    case kExplosiveNoticed:
      if (source == nullptr || IsFriendlyTo(source)) return;
      if (!CanSense(at, s.radius, s.value, nullptr, (s.flags & kNoticeBySenses) != 0, s.kind)) return;
      // Noticed at 20000, this blocks the kExplosive reaction up to 24999; from 25000 the NPC can
      // react again.
      stimulusMarks.explosiveReactionBlockedUntil = now + kExplosiveBlockMs;
      stimulusMarks.explosiveSource = source->handle;
      return;
    default:
      return;
  }

  const auto seen = [&](const zyn::Instance* who) { return senses.FindEntry(who, SenSys::kSenseSeen, 0) != nullptr; };
  if (rule.sourceChecks && (source == nullptr || !IsHostileTo(source) || seen(source))) return;
  if (rule.entityIsSubject) {
    if (seen(rule.entity)) return;
    // The lookup uses the kind as sub-id, so an investigated noise does not silence an alarm about
    // the same entity. Within one kind, a new spot 60 units from the old one gives 3600, below
    // 10000, and is ignored.
    const SenSys::SenseMemoryEntry* heard = senses.FindEntry(rule.entity, SenSys::kSenseHeard, s.kind);
    if (heard != nullptr && (heard->entryFlags & SenSys::SenseMemoryEntry::kInvestigated) != 0 &&
        zyn::DistanceSquared3(heard->position, at) < kInvestigatedRadiusSquared)
      return;
  }
  if (!CanSense(at, s.radius, s.value, senseSource, (s.flags & kNoticeBySenses) != 0, s.kind)) return;

  SenSys::SenseMemoryEntry* entry = senses.Sense(rule.entity, SenSys::kSenseHeard, rule.seconds, &at, 0, false, false,
                                                 static_cast<int16_t>(s.kind & 0xFFFF));
  // High alert follows even if no entry came back; the count and the delay need one.
  SetHighAlert(true);
  if (entry != nullptr) GetNpcThreatCounts().NoteHeard(s.kind);
  if (entry == nullptr || !rule.alert) return;

  float delay = std::sqrt(d2) * kStimulusDelaySecondsPerUnit;
  bool friendNearer = false;
  BattleConductor& conductor = BattleConductor::Get();
  zyn::SenseWorld& relations = zyn::GetSenseWorld();
  for (uint32_t i = 0; i < conductor.GetNumIndividuals() && !friendNearer; ++i) {
    // Only NPCs count, then the distance: together they rule most individuals out before
    // their component is looked up.
    const zyn::Instance* other = conductor.GetIndividualAt(i);
    if (other == nullptr || (other->flags & zyn::Instance::kNpcFlag) == 0 ||
        !(zyn::DistanceSquared3(other->position, at) < d2))
      continue;
    const NpcComponent* npc = GetInstanceNpcComponent(other);
    friendNearer = npc != nullptr && npc != this && !npc->dead && relations.AreAlliancesFriendly(alliance, npc->alliance);
  }
  // Read before the last step may change the sub-id, so all the choices below rest on the same
  // answer.
  const bool reacts = ReactsToStimulus(entry->subId);
  if (friendNearer) delay += kStimulusNearerFriendDelay;
  else if (s.kind == kFriendKilled && !reacts) delay = 0.0f;
  if (!reacts) {
    zyn::Vector3 reachable;
    const float most = npcData->heardReachDistance;
    // The extra delay applies if no navigable point is found near the spot, or if the nearest one
    // is farther from it than the NPC's reach distance.
    if (!zyn::GetNavigationQueries().NearestNavigablePoint(entry->position, QueryLayer(), kStimulusReachSearchRadius,
                                                           &reachable) ||
        zyn::DistanceSquared3(reachable, entry->position) > most * most)
      delay += kStimulusOffNavigationDelay;
  }
  GetNpcPlanning().RaiseReactionDelay(*this, delay);
  // Moves a first time that is not yet past to the end of the delay: at 20000 with a delay of 1500
  // ms it becomes 21499. With no delay it becomes 19999, already past.
  if (entry->firstTime >= now) entry->firstTime = now + static_cast<uint32_t>(static_cast<int64_t>(delay * kNpcSecondsToMs)) - 1;
  // The entry may carry another kind's sub-id; a killed friend takes it over unless the NPC reacts
  // to the old one.
  if (s.kind == kFriendKilled && entry->subId != kFriendKilled && !reacts) entry->subId = kFriendKilled;
}

namespace {

// The conductor hears every stimulus raised below the NPC layer.
class ConductorStimulusSink final : public zyn::BattleStimulusSink {
 public:
  void Broadcast(const zyn::BattleStimulus& stimulus) override { BattleConductor::Get().BroadcastStimulus(stimulus); }
};

}  // namespace

void InstallConductorStimulusSink() {
  // Static, so the sink outlives this call and stays usable through the slot.
  static ConductorStimulusSink sink;
  zyn::BattleStimulusSinkSlot().Install(sink);
}
