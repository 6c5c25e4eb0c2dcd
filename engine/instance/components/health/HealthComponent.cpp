/*
 * Does the arithmetic behind health: scales maximum and starting values by difficulty, cuts the
 * maximum into state bands, and works out how much damage, healing or regeneration takes effect.
 * BandFloor and BandTop read both the table chosen by the injured bit and maximumHealth, so
 * changing either one moves the bands. ClampDamage and ClampHeal return the accepted part and
 * leave currentHealth alone, but may move pendingState, which the next clamp then starts from.
 * Damage records are also matched to a response, stored and queued here.
 */
#include "engine/instance/components/health/HealthComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math/Truncate.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthHost.h"

namespace zyn {

namespace {

constexpr float kMsPerSecond = 1000.0f;
constexpr float kNearlyZero = 1.0e-6f;

uint32_t Now() { return DamageServicesSlot().Get().GameTimeMs(); }
int32_t Difficulty() { return DamageServicesSlot().Get().Difficulty(); }

// A value scaled by the difficulty's factor (none on normal), truncated toward zero.
int32_t ScaleByDifficulty(int32_t value, float easyFactor, float hardFactor) {
  switch (Difficulty()) {
    case DamageServices::kEasy:
      return TruncateSaturated(static_cast<float>(value) * easyFactor);
    case DamageServices::kHard:
      return TruncateSaturated(static_cast<float>(value) * hardFactor);
    // Skipping the float round trip also keeps values above 2^24 exact.
    default:
      return value;
  }
}

}  // namespace

EventId HealthTransitionEvent(int32_t number) {
  char name[32];
  // "ObjTrans_" takes 9 characters and an int32_t at most 11, so 32 bytes hold the name and its
  // terminator.
  std::snprintf(name, sizeof name, "ObjTrans_%d", number);
  return MakeEventId(name);
}

HealthComponent::HealthComponent() = default;

int32_t HealthComponent::UnbonusedMaximum() const {
  return data != nullptr ? ScaleByDifficulty(data->baseMaximum, data->maximumFactor0, data->maximumFactor2) : 0;
}

int32_t HealthComponent::StartingHealthFromData() const {
  return data != nullptr ? ScaleByDifficulty(data->startingHealth, data->startingFactor0, data->startingFactor2) : 0;
}

int32_t HealthComponent::MaximumFromData() const {
  if (data == nullptr) return 0;
  int32_t maximum = UnbonusedMaximum();
  if (owner == nullptr || (owner->flags & Instance::kPlayerFlag) == 0) return maximum;
  DamageServices& game = DamageServicesSlot().Get();
  for (uint32_t i = 0; i < data->traitBonusCount; ++i) {
    const HealthTraitBonus& bonus = data->traitBonuses.Get()[i];
    if (game.CharacterHasTrait(*owner, bonus.trait)) {
      // Each bonus is scaled and truncated by itself before it is added: two bonuses of 15 at
      // factor 0.5 give 7 + 7 = 14, not 15. The 64-bit sum saturates instead of overflowing.
      maximum = SaturateToInt32(int64_t{maximum} + ScaleByDifficulty(bonus.bonus, bonus.factorDifficulty0,
                                                                      bonus.factorDifficulty2));
    }
  }
  return maximum;
}

void HealthComponent::RecomputeMaximum() {
  // Kept before the overwrite because the growth is passed on to health: 40 of 100 becomes 60 when
  // the maximum rises to 120. Health at 0 stays at 0, and a smaller maximum only caps health.
  const int32_t old = maximumHealth;
  maximumHealth = MaximumFromData();
  if (currentHealth > 0 && maximumHealth > old) {
    SetHealth(SaturateToInt32(int64_t{currentHealth} + (int64_t{maximumHealth} - old)));
  } else if (currentHealth > maximumHealth) {
    SetHealth(maximumHealth);
  }
}

float HealthComponent::HealthFraction() const {
  if (currentHealth <= 0 || maximumHealth <= 0) return 0.0f;
  return static_cast<float>(currentHealth) / static_cast<float>(maximumHealth);
}

const HealthState* HealthComponent::StateTable() const {
  if (data == nullptr) return nullptr;
  // StateCount tests the same bit; the two must agree, or an index would be bounded by the wrong
  // table's length.
  return (flagWord & kInjured) != 0 ? data->alternateStates.Get() : data->states.Get();
}

uint32_t HealthComponent::StateCount() const {
  if (data == nullptr) return 0;
  return (flagWord & kInjured) != 0 ? data->alternateStateCount : data->stateCount;
}

const HealthState* HealthComponent::StateRecord(uint32_t s) const {
  const uint32_t count = StateCount();
  // An empty table is ruled out first because count - 1 would wrap around in unsigned arithmetic.
  if (count == 0 || StateTable() == nullptr) return nullptr;
  return &StateTable()[std::min(s, count - 1)];
}

int32_t HealthComponent::BandFloor(uint32_t s) const {
  const HealthState* state = StateRecord(s);
  if (state == nullptr) return 0;
  return TruncateSaturated(std::floor(static_cast<float>(maximumHealth) * state->threshold));
}

int32_t HealthComponent::BandTop(uint32_t s) const {
  const uint32_t count = StateCount();
  if (count == 0) return maximumHealth;
  const uint32_t state = std::min(s, count - 1);  // beyond the table: its last state
  if (state == 0) return maximumHealth;
  return std::max(SaturateToInt32(int64_t{BandFloor(state - 1)} - 1), 0);
}

float HealthComponent::FractionInState() const {
  if (StateCount() == 0) {
    if (maximumHealth <= 0) return 1.0f;
    return std::max(static_cast<float>(currentHealth) / static_cast<float>(maximumHealth), 0.0f);
  }
  const float low = static_cast<float>(BandFloor(currentState));
  const float top = static_cast<float>(BandTop(currentState));
  const float above = static_cast<float>(currentHealth) - low;
  const float band = top - low;
  // A band of zero width with health exactly on it counts as full; the division below would be 0 /
  // 0.
  if (std::fabs(above) < kNearlyZero && std::fabs(band) < kNearlyZero) return 1.0f;
  if (above < 0.0f || band <= 0.0f) return 0.0f;
  return above / band;
}

// Finds the first stop state the hit would reach and holds health at its floor. With maximum 100,
// thresholds 0.5, 0.25 and 0, and a stop on state 1, a hit of 70 at health 80 aims for 10, is held
// at 25 and returns 55. A preview takes the same path without writing pendingState or stateFlags.
int32_t HealthComponent::ClampDamage(int32_t amount, bool preview) {
  int32_t next = SaturateToInt32(int64_t{currentHealth} - amount);
  const uint32_t count = StateCount();
  if (count == 0) return amount;
  uint32_t target = pendingState;
  // A new target is chosen only when no transition is pending and stateTime has been reached.
  // Otherwise target stays at pendingState, and its floor limits the hit.
  if (pendingState == currentState && Now() >= stateTime) {
    uint32_t landing = count - 1;
    bool landed = false;
    bool stopped = false;
    for (uint32_t i = currentState; i < count; ++i) {
      const int32_t low = BandFloor(i);
      const int32_t top = i == 0 ? maximumHealth : BandFloor(i - 1);
      if (!landed && low <= next && next < top) {
        landing = i;
        landed = true;
      }
      // The current state's own stop is not tested, so a later hit can carry health out of a stop
      // state.
      if (i != currentState && next < top && StateRecord(i)->stop != 0) {
        target = i;
        stopped = true;
        break;
      }
    }
    if (!stopped) {
      if (!preview) pendingState = landing;
      return amount;
    }
  }
  const int32_t low = BandFloor(target);
  // Health already below the floor is not lifted to it; the hit then counts in full.
  if (currentHealth >= low) {
    next = std::max(next, low);
    if (!preview) stateFlags |= kStoppedAtFloor;
  }
  if (!preview) pendingState = target;
  return SaturateToInt32(int64_t{currentHealth} - next);
}

// Walks pendingState towards 0 as far as the healed value reaches, then caps the result just under
// the next healthier floor. With thresholds 0.5, 0.25 and 0 of 100, a heal of 30 at health 10
// moves state 2 to 1 and returns 30; while stateTime is still ahead, state 2 is kept, the cap is
// 24 and 14 is returned. State 0 sets no cap here.
int32_t HealthComponent::ClampHeal(int32_t amount) {
  int32_t next = SaturateToInt32(int64_t{currentHealth} + amount);
  if (pendingState == currentState && Now() >= stateTime && pendingState != 0) {
    while (pendingState != 0 && BandFloor(pendingState - 1) <= next) --pendingState;
  }
  if (pendingState != 0) next = std::min(next, SaturateToInt32(int64_t{BandFloor(pendingState - 1)} - 1));
  return SaturateToInt32(int64_t{next} - currentHealth);
}

bool HealthComponent::TraitApplies(const HealthState& state) const {
  if (state.traitApplies == 0 || owner == nullptr) return false;
  return DamageServicesSlot().Get().CharacterHasTrait(*owner, state.trait);
}

float HealthComponent::RegenerationDelay(uint32_t s) const {
  const HealthState* state = StateRecord(s);
  if (state == nullptr) return -1.0f;
  // The trait replaces the delay outright, whereas in RegenerationTime it multiplies the time.
  return TraitApplies(*state) ? state->traitRegenerationDelay.For(Difficulty())
                              : state->regenerationDelay.For(Difficulty());
}

float HealthComponent::RegenerationTime(uint32_t s) const {
  const HealthState* state = StateRecord(s);
  if (state == nullptr) return 0.0f;
  const float time = state->regenerationTime.For(Difficulty());
  return TraitApplies(*state) ? time * state->traitRegenerationTimeFactor : time;
}

void HealthComponent::StartRegenerationWait(uint32_t s) {
  const float delay = RegenerationDelay(s);
  // A start of 0 means no wait was set, which is how a negative delay turns regeneration off. A
  // delay of 0 is different: it starts at the current time.
  regenerationStart = StateCount() == 0 || delay < 0.0f ? 0 : Now() + SecondsToMsSaturated(delay);
  lastRegenerationStep = 0;
  regenerationCarry = 0.0f;
}

float HealthComponent::RegenerationAmount(uint32_t elapsedMs) const {
  if (StateCount() == 0 || RegenerationDelay(currentState) < 0.0f) return 0.0f;
  const auto band = static_cast<float>(int64_t{BandTop(currentState)} - BandFloor(currentState));
  const float time = RegenerationTime(currentState);
  if (time <= 0.0f) return band;
  // A time below one millisecond truncates to 0 and returns the whole band, which avoids dividing
  // by zero. Otherwise the band is spread evenly: 50 points over 5 seconds give 1 point per 100
  // ms.
  const int32_t wholeMs = TruncateSaturated(time * kMsPerSecond);
  if (wholeMs <= 0) return band;
  return band / static_cast<float>(wholeMs) * static_cast<float>(elapsedMs);
}

uint32_t HealthComponent::DamageResponse(const DamageInfo& damage) const {
  if ((damage.flags & DamageInfo::kKeepsResponse) != 0) return damage.response;
  if (data == nullptr || data->responsesEnabled == 0) return 0;
  const HealthResponse* exact = nullptr;
  const HealthResponse* any = nullptr;
  const auto amount = static_cast<float>(damage.amount);
  for (uint32_t i = 0; i < data->responseCount; ++i) {
    const HealthResponse& entry = data->responses.Get()[i];
    // The low bound is exclusive and the high one inclusive, so entries 0..10 and 10..20 don't
    // overlap: an amount of 10 matches only the first.
    if (!(amount > entry.lowBound && amount <= entry.highBound)) continue;
    if (entry.damageType == damage.damageType) {
      // The loop runs on after a match, so the last fitting entry of the exact type wins, and it
      // beats an any-type entry wherever that stands.
      exact = &entry;
    } else if (entry.damageType == kAnyDamageType && exact == nullptr) {
      any = &entry;
    }
  }
  if (exact != nullptr) return exact->response;
  if (any != nullptr) return any->response;
  return data->defaultResponse;
}

bool HealthComponent::AcceptsDamageType(int32_t type) const {
  if (data == nullptr || data->acceptedTypesEnabled == 0) return false;
  const int32_t* types = data->acceptedTypes.Get();
  return std::find(types, types + data->acceptedTypeCount, type) != types + data->acceptedTypeCount;
}

void HealthComponent::StoreLastDamage(const DamageInfo& damage) {
  lastDamage = damage;
  lastDamage.response = DamageResponse(damage);
  if ((damage.flags & DamageInfo::kKeepsLastHit) == 0) lastHit = LastHitRecord{};
}

void HealthComponent::QueueDamage(const DamageInfo& damage) {
  // The ignore list is consulted only on queueing; a source added later does not remove records
  // already waiting.
  if (std::find(ignoreList.begin(), ignoreList.end(), damage.source) != ignoreList.end()) return;
  pendingDamage.push_back(damage);
}

}  // namespace zyn
