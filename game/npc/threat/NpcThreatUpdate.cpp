// The threat record's frame: caps, vision, proximity threat of the recorded sources,
// forgetting the source, the head and the obstacle toward a remembered threat, wounds, decay
// and smoothing, then the choice of the threat state.

#include <cmath>

#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/npc/threat/NpcThreat.h"
#include "game/npc/threat/NpcThreatCounts.h"

namespace {

// Half a turn, the widest heading there is; Update publishes it as 180 degrees when no source adds
// proximity threat.
constexpr float kNoCharge = 3.14159265f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kMostSmoothingPerFrame = 0.5f;
constexpr const char* kReplanReason = "Threat State Changed";

/// A random delay below `seconds`, in milliseconds (0 for none).
uint32_t RandomDelayMs(float seconds) {
  const auto range = NpcMsOf(seconds);
  return range > 0 ? zyn::RandomBelow(range) : 0;
}

}  // namespace

// Returns the heading, in radians, of the threatening source closest to straight ahead. A state
// without a proximity rate returns early and leaves the recorded distances as they were.
float NpcThreat::UpdateProximity(float dt) {
  float charge = kNoCharge;
  if (state->proximityRate <= 0.0f) return charge;
  closestSourceDistance = kNoSourceDistance;
  zyn::Instance* self = owner->instance;
  for (uint32_t i = 0; i < kSources; ++i) {
    zyn::Instance* source = sourceHandles[i].IsSet() ? zyn::GetInstance(sourceHandles[i]) : nullptr;
    if (source == nullptr || self == nullptr) continue;
    const float d = zyn::Distance(self->position, source->position);
    const float rate = ProximityRate(d) * dt;
    // The threshold is taken from this frame's amount, after the multiplication by dt: 0.5 against
    // a threshold of 0.2 at scale 2 gives 0.6.
    float amount = rate > proximityThreshold ? (rate - proximityThreshold) * proximityScale : 0.0f;
    if (amount > 0.0f) {
      const float heading = zyn::YawDifferenceToPoint(self->position, GetInstanceForward(*self), source->position);
      if (std::fabs(heading) < std::fabs(charge)) charge = heading;
    }
    // Compares with the distance kept from the last pass, so it must run before that is
    // overwritten below.
    if (d > sourceDistances[i]) amount *= state->recedingFactor;
    closestSourceDistance = std::fmin(closestSourceDistance, d);
    sourceDistances[i] = d;
    if (amount != 0.0f) AddThreatAt(amount, source->position, false, true, true);
  }
  return charge;
}

// False only for a dead NPC, which makes Update stop before smoothing and the choice of state.
// Without a health component the wound fields stay untouched.
bool NpcThreat::UpdateWounds() {
  const zyn::HealthComponent* health = zyn::FindHealthComponent(owner->instance);
  if (health == nullptr) return true;
  if (health->currentHealth <= 0) {
    level = transient = 0.0f;
    enabled = 0;
    return false;
  }
  // The wounded flag lets the wound threat rise once per injury rather than every frame, and fall
  // once at full health.
  if (health->currentHealth < health->maximumHealth && wounded == 0) {
    wounded = 1;
    Rise(state->woundThreat, true);
    woundFactor = state->woundFactor;
  } else if (health->currentHealth >= health->maximumHealth && wounded != 0) {
    woundFactor = 1.0f;
    wounded = 0;
    Rise(-state->woundThreat, true);
  }
  return true;
}

void NpcThreat::EnterState(const ThreatStateDef* next) {
  const float oldWound = state->woundThreat;
  state = next;
  pendingState = nullptr;
  ++GetNpcThreatCounts().stateChanges;
  stateChangeTime = NpcNow();
  // Keeps the wound threat in step with the state, so that healing takes away what was added:
  // wounded at 10, moving to a state with 25 adds 15, and healing there removes 25.
  if (wounded != 0 && next->woundThreat - oldWound != 0.0f) Rise(next->woundThreat - oldWound, true);
}

// A forced change happens at once; otherwise a change becomes pending, waits out a random delay
// and is entered when due. Returns true when the state changed.
bool NpcThreat::ChooseState(bool forced, bool mayChange, bool noTransient, uint32_t now) {
  const ThreatStateDef& s = *state;
  const ThreatStateDef* calmer = s.calmer.Get();
  const ThreatStateDef* moreAlert = s.moreAlert.Get();
  const bool downPossible = !owner->despawnRequested && calmer != nullptr && level < s.downThreshold;
  const float total = level + transient;
  if (forced) {
    const bool quiet = now - lastRiseTime > NpcMsOf(s.memory);
    if (downPossible && (moreAlert == nullptr || smoothedRise <= 0.0f || quiet || noTransient)) {
      // Asks for a total just under the threshold: 27 against 20 gives a rise of -8, to 19.
      if (total > s.downThreshold) Rise(s.downThreshold - total - 1.0f, false);
      EnterState(calmer);
      return true;
    }
    if (moreAlert != nullptr) {
      if (total <= s.upThreshold) Rise(s.upThreshold - total + 1.0f, false);
      EnterState(moreAlert);
      return true;
    }
  } else if (downPossible && mayChange && (noTransient || (total < s.downThreshold && smoothedRise <= s.maxRiseDown))) {
    // The delay is drawn once, when the change first becomes pending; drawing it every frame would
    // keep moving the due time.
    if (pendingState != calmer) {
      pendingState = calmer;
      pendingTime = now + RandomDelayMs(s.downDelay);
    }
  } else if (moreAlert != nullptr) {
    if (mayChange && total > s.upThreshold && smoothedRise >= s.minRiseUp) {
      if (pendingState != moreAlert) {
        pendingState = moreAlert;
        pendingTime = now + RandomDelayMs(s.upDelay);
      }
    } else {
      pendingTime = now;
      pendingState = nullptr;
    }
  } else if (total > s.upThreshold) {
    pendingState = nullptr;
    pendingTime = now;
    // The top state uses upThreshold as a ceiling: a total of 130 against 100 asks for -30.
    Rise(-(total - s.upThreshold), false);
  }
  if (pendingState == nullptr || now < pendingTime) return false;
  EnterState(pendingState);
  // Chained states are climbed at once, at most once each, so a cycle cannot hold the frame.
  const int32_t most = config != nullptr ? config->stateCount : 0;
  for (int32_t climbed = 0; climbed < most; ++climbed) {
    const ThreatStateDef* up = state->moreAlert.Get();
    // Tests the next state's own thresholds, not those of the state just entered, and applies no
    // delay or minimum time. The negated comparisons also end the climb on NaN.
    if (up == nullptr || state->chain == 0 || !(level + transient > up->upThreshold) || !(smoothedRise >= up->minRiseUp))
      break;
    EnterState(up);
  }
  return true;
}

void NpcThreat::Update(float dt) {
  if (enabled == 0 || state == nullptr || owner == nullptr) return;
  ApplyDifficulty();
  UpdateVision(dt);
  const ThreatStateDef& s = *state;
  const uint32_t now = NpcNow();
  // The blend weight of this frame: 0.05 s against a memory of 5 s gives 0.01. Long frames are
  // held to one half, while a memory of 0 takes the frame's value whole.
  const float p = s.memory > 0.0f ? std::fmin(dt / s.memory, kMostSmoothingPerFrame) : 1.0f;
  if (lastSource.IsSet() && Source() != nullptr &&
      now - lastSourceTime > NpcMsOf(s.memory))
    lastSource = {0, 0};

  const float charge = UpdateProximity(dt);
  if (owner->instance != nullptr) {
    const zyn::InstanceHandle self = owner->instance->handle;
    zyn::VariableRef(self, "npc_threatcharge").SetFloat(charge * kDegreesPerRadian);
    zyn::VariableRef(self, "npc_threataware").SetFloat(NpcSecondsSince(awareTime));
  }
  const bool remembered = threatPlaced && NpcSecondsSince(lastThreatTime) < s.memory;
  UpdateHeadTracking(remembered, dt);
  if (!remembered) ReleaseObstacle();
  else if (s.obstacles != 0) UpdateObstacle();
  if (!UpdateWounds()) return;

  const float inState = NpcSecondsSince(stateChangeTime);
  const bool forced = s.maxTime > 0.0f && inState >= s.maxTime;
  const bool mayChange = forced || inState >= s.minTime;
  if (transient > 0.0f && s.decay > 0.0f) Rise(-s.decay * dt, false);

  // The frame's sums are taken over and then zeroed so that none counts twice, before ChooseState
  // tests smoothedRise. With p at 0.1, a frameDelta of 12 moves smoothedRise from 2 to 3.
  smoothedA = smoothedA * (1.0f - p) + channelA * p;
  channelA = 0.0f;
  lastB = channelB;
  channelB = 0.0f;
  smoothedRise = frameDelta * p + smoothedRise * (1.0f - p);
  frameDelta = 0.0f;

  if (ChooseState(forced, mayChange, transient <= 0.0f, now)) GetNpcPlanning().RequestReplan(*owner, false, kReplanReason);
}
