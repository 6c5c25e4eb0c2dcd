/*
 * Turns threat stimuli into two running amounts, the lasting level and the transient, together
 * with a remembered position and a blamed source. An event passes from the listener to
 * OnThreatenNpc, which scales it, then to AddThreatFrom for the blame, AddThreatAt for the
 * position and Rise for the amount; a stimulus that lacks a source or a position enters further
 * down that chain. Setup has to come first, because without an owner and a state a stimulus is
 * dropped. The amounts also gather in frameDelta, channelA and channelB, which the code here only
 * adds to.
 */
#include "game/npc/threat/NpcThreat.h"

#include <cmath>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/values/ScriptConstants.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/npc/threat/RecentThreats.h"
#include "game/npc/threat/ThreatObstaclePool.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"

namespace {

constexpr int32_t kEasyDifficulty = 0;
constexpr int32_t kHardDifficulty = 2;
/// The awareness time at creation lies this far in the past.
constexpr uint32_t kAwareAtCreationMs = 1000;
/// A vector shorter than this on every axis has no direction.
constexpr float kNoDirection = 1.0f / 16384.0f;
/// A new threat position within this angle of the old one (seen from the NPC) is adopted.
constexpr float kAdoptAngle = 0.5235988f;
/// ... and so is one within the spread plus this distance.
constexpr float kAdoptMargin = 100.0f;
constexpr float kPi = 3.14159265f;

bool HasDirection(const zyn::Vector3& v) {
  return std::fabs(v.x) >= kNoDirection || std::fabs(v.y) >= kNoDirection || std::fabs(v.z) >= kNoDirection;
}

// The lower bound is applied last and so wins when the bounds cross: 5 clamped to 3 and 2 gives 3.
// A value that is not a number comes out as the upper bound when the bounds are in order.
float Clamp(float value, float lower, float upper) { return std::fmax(lower, std::fmin(upper, value)); }

}  // namespace

// One listener for every "threatenNpc" sent anywhere: a second one bound to the NPC's own
// instance would hear the events sent there twice.
class NpcThreat::Listener final : public zyn::EventListener {
 public:
  explicit Listener(NpcThreat& threat) : threat_(threat) {
    global = 1;
    Register(zyn::MakeEventId(kThreatenNpcEvent), 0, nullptr, kUnsetUserWord, kUnsetUserWord,
             kRegistered | kImmediate);
  }
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override {
    if (id != eventId || msg == nullptr) return;
    const auto* payload = static_cast<const ThreatStimulus*>(msg->GetPayload());
    if (payload == nullptr) return;
    // The sender is looked up afresh for each event and used only during the call. An id of 0
    // means that the event names no instance.
    const zyn::Instance* sender =
        msg->instanceId != 0 ? zyn::GetEventInstances().FindInstanceByIntroID(msg->instanceId) : nullptr;
    threat_.OnThreatenNpc(*payload, sender);
  }

 private:
  NpcThreat& threat_;
};

NpcThreat::NpcThreat() {
  const uint32_t now = NpcNow();
  stateChangeTime = lastRiseTime = secondStampTime = lastSourceTime = lastThreatTime = now;
  // The subtraction wraps when the clock is below 1000, yet an unsigned difference from the clock
  // still gives 1000 ms.
  awareTime = now - kAwareAtCreationMs;
  GetThreatObstaclePool().AddTracker();
}

// The listener goes first because it holds a reference to this record, and no event may reach it
// while the rest is taken down. The obstacle is let go while the record is still counted as a
// tracker.
NpcThreat::~NpcThreat() {
  listener_.reset();
  ReleaseObstacle();
  GetThreatObstaclePool().RemoveTracker();
  ReleaseProbes();
}

// The owner and the configuration are kept by pointer, and the state points into the
// configuration, so both must outlive the record. Old probes are released first, so a second call
// does not pile new ones on top.
void NpcThreat::Setup(NpcComponent& ownerIn, const NpcThreatConfig& configIn) {
  owner = &ownerIn;
  config = &configIn;
  ReleaseProbes();
  if (ownerIn.instance != nullptr && configIn.probes.Get() != nullptr) {
    for (int32_t i = 0; i < configIn.probeCount; ++i) probes_.push_back(GetNpcPresentation().CreateProbe(*ownerIn.instance));
  }
  const ThreatStateDef* states = configIn.states.Get();
  for (int32_t i = 0; states != nullptr && i < configIn.stateCount; ++i) {
    if (states[i].calmer.Get() != nullptr) continue;
    state = &states[i];
    break;
  }
  if (state == nullptr) return;
  enabled = 1;
  listener_ = std::make_unique<Listener>(*this);
}

zyn::Vector3 NpcThreat::OwnerPosition() const {
  return owner != nullptr && owner->instance != nullptr ? owner->instance->position : zyn::Vector3{};
}

zyn::Instance* NpcThreat::Source() const { return lastSource.IsSet() ? zyn::GetInstance(lastSource) : nullptr; }

bool NpcThreat::IsPanicked() const {
  return enabled != 0 && state != nullptr && state->moodKey == zyn::kThreatMoodKeys[zyn::kThreatMoodPanicked];
}

// The position is written only when a source is returned; otherwise the caller's value stays as it
// was.
zyn::Instance* NpcThreat::PanicSource(zyn::Vector3* lastPosition) const {
  if (!IsPanicked()) return nullptr;
  zyn::Instance* source = Source();
  if (source != nullptr && lastPosition != nullptr) *lastPosition = lastThreatPosition;
  return source;
}

// Unlike IsPanicked this does not look at the enabled flag, so a disabled record that still holds
// a carefree state answers true.
bool NpcThreat::IsCarefree() const {
  return state != nullptr && state->moodKey == zyn::kThreatMoodKeys[zyn::kThreatMoodCarefree];
}

// With a levelOffset of 0.5 the base is 1.5, and an easy scale of 0.5 makes it 0.75 before
// clamping. Easy has its own upper bound and hard its own lower one, while any other difficulty
// uses the plain base for both caps.
void NpcThreat::ApplyDifficulty() {
  if (state == nullptr) return;
  const float base = levelOffset + 1.0f;
  const int32_t difficulty = zyn::PlayerProfileManager::GetCurrentProfile().GetDifficulty();
  if (difficulty == kEasyDifficulty) {
    capLow = Clamp(base * state->easyScales[0], state->lowerClamp, state->upperClampEasy);
    capHigh = Clamp(base * state->easyScales[1], state->lowerClamp, state->upperClampEasy);
  } else if (difficulty == kHardDifficulty) {
    capLow = Clamp(base * state->hardScales[0], state->lowerClampHard, state->upperClamp);
    capHigh = Clamp(base * state->hardScales[1], state->lowerClampHard, state->upperClamp);
  } else {
    capLow = capHigh = Clamp(base, state->lowerClamp, state->upperClamp);
  }
}

// The largest flagged factor counts, not their sum or product. With factors 0.5, 2 and 1.5 and the
// first and third flags set, an amount of 10 becomes 15; with no flag set it stays 10.
float NpcThreat::StimulusFactor(float amount, const uint8_t flags[3]) const {
  bool any = false;
  float factor = 0.0f;
  for (uint32_t i = 0; i < 3; ++i) {
    if (flags[i] == 0) continue;
    any = true;
    if (state != nullptr) factor = std::fmax(factor, state->stimulusFactors[i]);
  }
  return (any ? factor : 1.0f) * amount;
}

// The floor comes off before the boost: with a threshold of 5 and a scale of 2, an amount of 8
// gives 6 and an amount of 4 gives 0.
float NpcThreat::AdjustAmount(float x, bool subtractFloor, bool applyBoost) const {
  if (subtractFloor) x = x > proximityThreshold ? x - proximityThreshold : 0.0f;
  if (applyBoost && x > 0.0f) x *= proximityScale;
  return x;
}

void NpcThreat::Rise(float x, bool toLevel) {
  // The signed amount is summed before the clamping below, so frameDelta can show a larger fall
  // than the level or the transient really took.
  frameDelta += x;
  (toLevel ? level : transient) += x;
  if (x > 0.0f) {
    lastRiseTime = NpcNow();
    return;
  }
  level = std::fmax(level, 0.0f);
  transient = std::fmax(transient, 0.0f);
}

// With near 100 and far 300, a distance of 150 gives f = 0.25 and, without a curve, three quarters
// of the rate. Each wounded distance replaces its normal one only when it is positive,
// independently of the other.
float NpcThreat::ProximityRate(float d) const {
  if (enabled == 0 || state == nullptr) return 0.0f;
  float nearD = state->nearDistance;
  float farD = state->farDistance;
  if (wounded != 0 && state->woundedNearDistance > 0.0f) nearD = state->woundedNearDistance;
  if (wounded != 0 && state->woundedFarDistance > 0.0f) farD = state->woundedFarDistance;
  if (d <= nearD) return state->proximityRate;
  if (d > farD) return 0.0f;
  // d lies in (near, far], so far > near and the band has width.
  const float f = (d - nearD) / (farD - nearD);
  const zyn::LinearCurve* curve = state->proximityCurve.Get();
  return (curve != nullptr ? curve->Evaluate(f) : 1.0f - f) * state->proximityRate;
}

// The first free or stale slot is preferred, else the farthest live source beyond d. With 10, 40,
// 25 and 30 held, a source at 20 replaces the 40 and one at 50 is refused.
bool NpcThreat::RecordSource(zyn::Instance& source, float d) {
  if (d <= 0.0f) d = zyn::Distance(OwnerPosition(), source.position);
  int32_t chosen = -1;
  bool chosenFree = false;
  for (uint32_t i = 0; i < kSources; ++i) {
    const zyn::Instance* held = sourceHandles[i].IsSet() ? zyn::GetInstance(sourceHandles[i]) : nullptr;
    if (held == &source) {
      closestSourceDistance = std::fmin(closestSourceDistance, d);
      return true;
    }
    if (held == nullptr) {
      // The scan goes on after a free slot is found, because the same source may sit in a later
      // slot and must not be entered twice.
      if (!chosenFree) chosen = static_cast<int32_t>(i);
      chosenFree = true;
    } else if (!chosenFree && sourceDistances[i] > d && (chosen < 0 || sourceDistances[i] > sourceDistances[chosen])) {
      chosen = static_cast<int32_t>(i);
    }
  }
  if (chosen < 0) return false;
  sourceHandles[chosen] = source.handle;
  sourceDistances[chosen] = d;
  return true;
}

void NpcThreat::AddThreatAt(float x, const zyn::Vector3& p, bool toLevel, bool elevation, bool force) {
  if (state == nullptr) return;
  const uint32_t now = NpcNow();
  const zyn::Vector3 npcAt = OwnerPosition();
  const zyn::Vector3 toOld = {lastThreatPosition.x - npcAt.x, lastThreatPosition.y - npcAt.y,
                              lastThreatPosition.z - npcAt.z, 0.0f};
  const zyn::Vector3 toNew = {p.x - npcAt.x, p.y - npcAt.y, p.z - npcAt.z, 0.0f};
  // The angle stays 0 when either position coincides with the NPC's, which passes the angle test
  // below and lets the new position be adopted.
  float angle = 0.0f;
  if (HasDirection(toOld) && HasDirection(toNew)) {
    const float cosine = zyn::Dot3(toOld, toNew) / (toOld.Length() * toNew.Length());
    // Rounding can push the cosine slightly past 1, where acos has no result, hence the clamp.
    angle = std::acos(Clamp(cosine, -1.0f, 1.0f));
  }
  const float gap = zyn::Distance(p, lastThreatPosition);

  if (elevation) {
    const zyn::LinearCurve* curve = state->elevationCurve.Get();
    if (curve != nullptr) {
      const float length = toNew.Length();
      const float e = HasDirection(toNew) && length > 0.0f ? std::asin(Clamp(toNew.z / length, -1.0f, 1.0f)) : 0.0f;
      // Straight down maps to 0, level to 0.5 and straight up to 1. Because of the doubling below,
      // a curve value of 0.5 leaves the amount unchanged.
      const float input = std::fmin(1.0f, e / kPi + 0.5f);
      x = x * 2.0f * curve->Evaluate(input > 0.0f ? input : 0.0f);
    }
  }
  // Both stamps use the amount after the elevation weighting and come before the position test, so
  // a strong threat whose position is refused still counts for them.
  if (state->awarenessAmount > 0.0f && x >= state->awarenessAmount) awareTime = now;
  if (state->secondStampAmount > 0.0f && x >= state->secondStampAmount) secondStampTime = now;

  if (state->memory > NpcSecondsSince(lastThreatTime)) {
    // While the old threat is remembered, any one of these reasons is enough. With lastB at 50, a
    // position 140 away is adopted for being within 150. A refused one still raises the amount but
    // leaves the position, its time and channelA alone.
    if (!(force || smoothedA < x || gap <= lastB + kAdoptMargin || angle <= kAdoptAngle)) {
      Rise(x, toLevel);
      return;
    }
    channelB += gap;
  }
  channelA += x;
  lastThreatPosition = p;
  lastThreatTime = now;
  threatPlaced = true;
  Rise(x, toLevel);
}

// Blame and position are decided separately: a source too weak to take over the blame still adds
// its threat at its own position. A stale current source gives way at once.
void NpcThreat::AddThreatFrom(float x, zyn::Instance& source, bool toLevel, bool elevation, bool force) {
  if (state == nullptr) return;
  const zyn::Instance* current = Source();
  if (NpcSecondsSince(lastSourceTime) > state->memory || force || current == nullptr || current == &source ||
      x > smoothedRise) {
    lastSource = source.handle;
    lastSourceTime = NpcNow();
    RecentThreats::Get().Note(&source);
  }
  AddThreatAt(x, source.position, toLevel, elevation, force);
}

void NpcThreat::OnThreatenNpc(const ThreatStimulus& s, const zyn::Instance* sender) {
  if (enabled == 0 || state == nullptr || owner == nullptr) return;
  // The sender is the source, or for a positional stimulus the instance it was sent from.
  const zyn::Instance* self = owner->instance;
  if (self != nullptr && (s.source != nullptr ? s.source : sender) == self) return;
  if (state->pickyOnly != 0 && s.picky == 0) return;

  // The distance stays 0 when nothing below needs it or the stimulus has no place, so such a
  // stimulus is treated as being at the NPC.
  float d = 0.0f;
  if (s.radiusLimit != 0 || s.distanceFalloff != 0 || s.recordSource != 0) {
    if (s.source != nullptr) d = zyn::Distance(OwnerPosition(), s.source->position);
    else if (s.hasPosition != 0) d = zyn::Distance(OwnerPosition(), s.position);
    // The source is recorded before the radius test, so one out of range can still enter the
    // table.
    if (s.recordSource != 0 && s.source != nullptr) RecordSource(*s.source, d);
    if (s.radiusLimit != 0 && !(d <= capHigh * s.outerRadius)) return;
  }
  float v = StimulusFactor(s.amount, s.factorFlags) * woundFactor * capLow;
  if (s.distanceFalloff != 0 && s.outerRadius > 0.0f) {
    if (s.falloffCurve != nullptr) {
      v *= s.falloffCurve->Evaluate(d / s.outerRadius);
    } else if (d > s.innerRadius) {
      // A band of no width (inner at or beyond outer) is a step: full within, nothing beyond.
      const float band = s.outerRadius - s.innerRadius;
      // With an inner radius of 20 and an outer one of 100, a distance of 60 leaves half the
      // amount.
      v *= band > 0.0f ? 1.0f - (d - s.innerRadius) / band : 0.0f;
    }
  }
  v = AdjustAmount(v, s.subtractFloor != 0, s.applyBoost != 0);
  if (s.source != nullptr) AddThreatFrom(v, *s.source, s.toLevel != 0, s.elevation != 0, false);
  else if (s.hasPosition != 0) AddThreatAt(v, s.position, s.toLevel != 0, s.elevation != 0, false);
  else Rise(v, s.toLevel != 0);
}
