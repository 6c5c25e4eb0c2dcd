/*
 * Moves a component's health and the state that follows from it. Changes pass through
 * ApplyHealthChange, which limits them, stores the result, restarts the regeneration wait after a
 * loss, picks the state and reports through OnHealthChanged. Lower state numbers are better, and
 * pendingState can run ahead of currentState until Update catches up. Setup must come first, as it
 * links the owner and data; Update then runs each frame to apply hit history, regenerate and
 * release expired cell holds.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math/Truncate.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthHost.h"

namespace zyn {

namespace {

constexpr float kPercentScale = 100.0f;

// The payload of the health-changed event: word 1 current health, word 2 the percent,
// word 3 the change; the rest carry nothing.
struct HealthChangedPayload {
  uint32_t unused0;
  int32_t health;
  int32_t percent;
  int32_t delta;
  uint32_t unused1[2];
};
static_assert(sizeof(HealthChangedPayload) == 24);

uint32_t GameNow() { return DamageServicesSlot().Get().GameTimeMs(); }

// An id of 0 stands for no event, so states may leave any of their transition events unset.
void SendNamedEvent(Instance* owner, EventId id) {
  if (owner != nullptr && id != 0) HealthHostSlot().Get().SendEvent(*owner, id, nullptr, 0);
}

}  // namespace

void HealthComponent::WriteStateValue(uint32_t s) {
  if (owner == nullptr) return;
  HealthHostSlot().Get().WriteNamedValue(*owner, kStateValue, VariableSlot::Int(static_cast<int32_t>(s)));
}

void HealthComponent::WritePercentValue() {
  if (owner == nullptr) return;
  HealthHostSlot().Get().WriteNamedValue(*owner, kPercentValue, VariableSlot::Float(HealthFraction()));
}

void HealthComponent::Setup(Instance* instance, const HealthData* healthData) {
  owner = instance;
  stateFlags = static_cast<uint8_t>((stateFlags & ~kHitReactionSent) | kSetUp);
  data = healthData;
  if (data != nullptr) {
    const int32_t starting = StartingHealthFromData();
    maximumHealth = MaximumFromData();
    // A start at or above the maximum without bonuses means full health, bonuses included. With an
    // unbonused maximum of 100 and a maximum of 120, a start of 100 becomes 120, while a start of
    // 50 stays 50.
    currentHealth = starting >= UnbonusedMaximum() ? maximumHealth : starting;
  }
  RollCells();
  lastDamage = DamageInfo{};
  stateFlags &= static_cast<uint8_t>(~kStoppedAtFloor);
  currentState = 0;
  pendingState = 0;
  stateAtLastLoss = 0;
  stateTime = 0;
  regenerationStart = 0;
  killCount = 0;
  WriteStateValue(0);
  WritePercentValue();
  RegisterWithNetwork();
}

// A raw change skips the state-based limits. With previewHealth set, the resulting health is
// written there and nothing is stored or reported. The return value is the amount asked for, not
// the amount applied.
int32_t HealthComponent::ApplyHealthChange(int32_t amount, bool raw, int32_t* previewHealth, bool keepAlive) {
  int32_t change = std::max(amount, -std::numeric_limits<int32_t>::max());  // negatable
  const bool preview = previewHealth != nullptr;
  if (!raw && StateCount() != 0) {
    if (change < 0) change = -ClampDamage(-change, preview);
    if (change > 0) change = ClampHeal(change);
  }
  const int32_t old = currentHealth;
  // The sum is made in 64 bits so it cannot overflow. Health is capped at the maximum but may drop
  // below zero here.
  int32_t next = std::min(SaturateToInt32(int64_t{old} + change), maximumHealth);
  if (next <= 0 && keepAlive) {
    next = 1;
    HealthCell* held = lastDamage.heldRegion == DamageInfo::kNoIndex || lastDamage.heldCell == DamageInfo::kNoIndex
                           ? nullptr
                           : GetCell(static_cast<uint32_t>(lastDamage.heldRegion),
                                     static_cast<uint32_t>(lastDamage.heldCell));
    // A hold already running keeps its original end time; a second lethal hit does not extend it.
    if (held != nullptr && held->absorbing == 0 && !preview) {
      held->absorbing = 1;
      held->time = static_cast<int32_t>(GameNow() + lastDamage.holdTimeMs);
    }
    if (!preview) lastDamage.flags |= DamageInfo::kKeptAlive;
  }
  if (preview) {
    *previewHealth = next;
    return amount;
  }
  SetHealth(next);
  const bool loss = next < old;
  if (loss) {
    lastLossTime = GameNow();
    StartRegenerationWait(currentState);
    stateAtLastLoss = pendingState;
  }
  if (StateCount() != 0) {
    const HealthState* pending = StateRecord(pendingState);
    // A raw change picks the state at once. An ordinary loss does so only if the pending state has
    // no delay after being entered from a better one, and an ordinary gain does not do so here.
    if (raw || (loss && !(pending->secondsAfterEnteringFromBetter > 0.0f))) UpdateStateFromHealth();
  }
  if (loss) {
    // Overkill is not counted: falling from 30 to -20 adds 30, not 50.
    lastDamage.damageTotal = SaturateToInt32(int64_t{lastDamage.damageTotal} + old - std::max(next, 0));
  }
  OnHealthChanged(SaturateToInt32(int64_t{next} - old));
  return amount;
}

void HealthComponent::OnHealthChanged(int32_t delta) {
  stateFlags |= kChangedThisFrame;
  if (owner == nullptr) return;
  HealthHost& host = HealthHostSlot().Get();
  host.ScriptHealthHook(*owner, delta);
  HealthChangedPayload payload{};
  payload.health = currentHealth;
  payload.percent = TruncateSaturated(HealthFraction() * kPercentScale);
  payload.delta = delta;
  static const EventId changed = HealthTransitionEvent(kHealthChangedTransition);
  host.SendEvent(*owner, changed, &payload, sizeof payload);
  WritePercentValue();
  if (changedCallback != nullptr) changedCallback(owner);
  if (delta >= 0) return;
  // A loss rearms the notice, so the next regeneration is announced once again.
  stateFlags &= static_cast<uint8_t>(~kRegenerationNoticeSent);
  NotifyReceiveDamage(nullptr, owner, lastDamage);
}

void HealthComponent::UpdateStateFromHealth() {
  const uint32_t count = StateCount();
  if (count == 0) return;
  // Takes the first state whose floor is reached. With floors of 70, 30 and 0, a health of 50
  // gives state 1; health below every floor gives the last state. The pending state is set first
  // because SetState reads it.
  for (uint32_t i = 0; i < count; ++i) {
    if (currentHealth >= BandFloor(i)) {
      pendingState = i;
      SetState(i);
      return;
    }
  }
  pendingState = count - 1;
  SetState(count - 1);
}

void HealthComponent::SetState(uint32_t s) {
  const HealthState* entered = StateRecord(s);
  const HealthState* left = StateRecord(currentState);
  if (entered == nullptr) return;
  if (entered->regenerationWaitsForPending == 0 || pendingState >= stateAtLastLoss) {
    StartRegenerationWait(s);
  } else {
    // A start time of 0 means no wait: a state that has recovered past the one at the last loss
    // can regenerate straight away.
    regenerationStart = 0;
  }
  const uint32_t old = currentState;
  WriteStateValue(s);
  // Staying in the same state sends no transition events and leaves stateTime as it was.
  if (s < old) {
    SendNamedEvent(owner, left->leaveToBetterEvent);
    SendNamedEvent(owner, entered->enterFromWorseEvent);
    stateTime = GameNow() + SecondsToMsSaturated(entered->secondsAfterEnteringFromWorse);
  } else if (s > old) {
    SendNamedEvent(owner, left->leaveToWorseEvent);
    SendNamedEvent(owner, entered->enterFromBetterEvent);
    stateTime = GameNow() + SecondsToMsSaturated(entered->secondsAfterEnteringFromBetter);
  }
  currentState = s;
}

bool HealthComponent::ForceState(uint32_t s) {
  if (s > StateCount()) return false;
  currentState = s;
  pendingState = s;
  stateAtLastLoss = s;
  stateTime = 0;
  regenerationStart = 0;
  regenerationCarry = 0.0f;
  lastRegenerationStep = GameNow();
  // The state fields above must be in place first, since the health is set to the top of the
  // current state's band.
  SetHealthInState(1.0f);
  return true;
}

void HealthComponent::SetHealthInState(float fraction) {
  if (StateCount() == 0) return;
  const float x = std::max(fraction, 0.0f);
  const auto low = static_cast<float>(BandFloor(currentState));
  const auto top = static_cast<float>(BandTop(currentState));
  // With a band from 30 to 70, a fraction of 0.5 gives 50. Fractions above 1 are not cut here; the
  // maximum health still limits the result.
  const int32_t wanted = TruncateSaturated(low + (top - low) * x);
  ApplyHealthChange(SaturateToInt32(int64_t{wanted} - currentHealth), true, nullptr, false);
}

void HealthComponent::SetInjured(bool flag, bool send) {
  if (flag && (data == nullptr || data->alternateStateCount == 0)) return;
  if (((flagWord & kInjured) != 0) == flag) return;
  flagWord = flag ? flagWord | kInjured : flagWord & ~kInjured;
  // Switching the flag can change the number of states, so a state number past the new end is
  // pulled back to the last state.
  if (StateCount() != 0 && currentState >= StateCount()) ForceState(StateCount() - 1);
  if (send) {
    static const EventId injured = MakeEventId(kInjuredEvent);
    SendNamedEvent(owner, injured);
  }
}

void HealthComponent::Regenerate(int32_t frameDelta) {
  if (StateCount() == 0 || RegenerationDelay(currentState) < 0.0f) return;
  const uint32_t now = GameNow();
  if ((flagWord & kRegenerationPaused) != 0) {
    // The step time keeps moving during a pause, so the paused time is not healed in one jump
    // afterwards.
    lastRegenerationStep = now;
    return;
  }
  if (frameDelta < 0) StartRegenerationWait(currentState);
  if (now < regenerationStart) return;
  const HealthState* state = StateRecord(currentState);
  if (currentHealth < BandTop(currentState)) {
    if (lastRegenerationStep != 0) {
      // Health is whole, so the fraction is carried over: 0.8 plus a carry of 0.4 heals 1 and
      // keeps 0.2 for the next step.
      const float amount = RegenerationAmount(now - lastRegenerationStep) + regenerationCarry;
      const float whole = std::trunc(amount);
      regenerationCarry = amount - whole;
      if (whole != 0.0f) ApplyHealthChange(TruncateSaturated(whole), false, nullptr, false);
    }
    lastRegenerationStep = now;
    if ((stateFlags & kRegenerationNoticeSent) == 0 && owner != nullptr &&
        (owner->flags & Instance::kPlayerFlag) != 0) {
      HealthHostSlot().Get().OnRegenerationStart(*owner, lastDamage);
    }
    stateFlags |= kRegenerationNoticeSent;
  } else if (state->creepsAtTop != 0) {
    ApplyHealthChange(1, false, nullptr, false);
  }
}

void HealthComponent::Update() {
  stateFlags &= static_cast<uint8_t>(~kHitReactionSent);  // a new frame may react again
  if (!CanWriteNetState()) {  // the master station moves this component
    UpdateDamageIndicators();
    return;
  }
  if (currentHealth <= 0) return;
  const int32_t start = currentHealth;
  if (owner != nullptr) HealthHostSlot().Get().WriteNamedValue(*owner, kArmourDamageValue, VariableSlot::Int(0));
  // Cleared before the hit history runs, so that the flag later tells whether this update has
  // already reported a change.
  stateFlags &= static_cast<uint8_t>(~kChangedThisFrame);
  const bool historyApplied = ProcessHitHistory();
  if (pendingState != currentState) SetState(pendingState);
  const uint32_t now = GameNow();
  if (now >= stateTime) stateFlags &= static_cast<uint8_t>(~kStoppedAtFloor);
  Regenerate(SaturateToInt32(int64_t{currentHealth} - start));
  // Reports the net change if the history altered health without a report, and avoids sending a
  // second one otherwise.
  if (historyApplied && (stateFlags & kChangedThisFrame) == 0) {
    OnHealthChanged(SaturateToInt32(int64_t{currentHealth} - start));
  }
  UpdateDamageIndicators();
  for (uint32_t row = 0; row < cells.size(); ++row) {
    for (int32_t column = 0; column < cellsPerRegion[row]; ++column) {
      HealthCell& cell = cells[row][column];
      // A time of 0 means no hold. The signed difference keeps working when the millisecond clock
      // wraps: an end 16 before the wrap and a clock 16 after it differ by 32, so the hold has
      // expired.
      if (cell.time != 0 && static_cast<int32_t>(now - static_cast<uint32_t>(cell.time)) >= 0) {
        cell.time = 0;
        cell.absorbing = 0;
        cell.delayed = 1;
      }
    }
  }
}

}  // namespace zyn
