/*
 * Keeps an amount that fills or drains steadily without rewriting it each frame: a base amount,
 * its time and two rates are stored, and GetAmount works out the value at `now`. The setters move
 * that base whenever something changes. Update compares amount and rate with those of its previous
 * run and sends events on the differences. In a network session Change hands requests to the
 * network side instead of applying them.
 */
#include <algorithm>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"

namespace zyn {

namespace consumable_component {

constexpr float kSecondsPerMs = 0.001f;

void Tell(Instance* owner, const char* event) {
  if (owner != nullptr) GetEventManager()->SendWithoutPayloadByName(event, owner, 0);
}

}  // namespace consumable_component

float ConsumableComponent::Maximum() const {
  return block != nullptr ? static_cast<const ConsumableRecord*>(block)->maximum : 0.0f;
}

// The order matters: Maximum reads `block`, SetAmount stamps the base with `now`, and the rate
// setters carry over the amount already set. Priming lastAmount and lastRate keeps the first
// Update from announcing the starting state as a change.
void ConsumableComponent::Init(Instance& ownerInstance, const ConsumableRecord& record) {
  owner = &ownerInstance;
  block = &record;
  now = 0;
  percentFactor = record.maximum > 0.0f ? kPercent / record.maximum : 0.0f;
  NetworkNeighbour& net = GetNetworkNeighbour();
  if (net.InSession() && !net.IsHost()) return;  // the replicated object supplies the values
  now = GetShellNeighbour().GameClockMs();
  SetAmount(record.initialAmount);
  SetDecayRate(record.decayRate);
  SetGainRate(record.gainRate);
  lastAmount = GetAmount();
  lastRate = gainRate - decayRate;
  if (net.InSession()) net.QueueInstanceCallback(ownerInstance, *this);
}

float ConsumableComponent::GetAmount() const {
  // Read as signed, so a base time later than `now` gives a negative span and an amount of 0.
  // Otherwise a base of 50 with decay 2, gain 0 and 3000 ms gone gives 50 - 2 * 3 + 0 = 44, if the
  // maximum allows it.
  const auto dt = static_cast<int32_t>(now - baseTime);
  if (dt < 0) return 0.0f;
  const float t = static_cast<float>(dt) * consumable_component::kSecondsPerMs;
  const float value = baseAmount - decayRate * t + t * gainRate;
  return std::clamp(value, 0.0f, std::max(Maximum(), 0.0f));
}

void ConsumableComponent::SetAmount(float x) {
  baseAmount = std::clamp(x, 0.0f, std::max(Maximum(), 0.0f));
  baseTime = now;
}

// The amount is taken under the old rate and becomes the new base; changing the rate alone would
// also apply it to the time already elapsed.
void ConsumableComponent::SetDecayRate(float rate) {
  const float amount = GetAmount();
  decayRate = rate;
  SetAmount(amount);
}

void ConsumableComponent::SetGainRate(float rate) {
  const float amount = GetAmount();
  gainRate = rate;
  SetAmount(amount);
}

void ConsumableComponent::Update() {
  using consumable_component::Tell;
  const float amount = GetAmount();
  // GetAmount clamps, so an amount resting at a limit stops changing and its event is not repeated
  // every frame.
  if (amount != lastAmount) {
    if (amount <= 0.0f) Tell(owner, "evConsumableComponentIsEmpty");
    if (amount >= Maximum()) Tell(owner, "evConsumableComponentIsFull");
  }
  const float rate = gainRate - decayRate;
  if (lastRate <= 0.0f && rate > 0.0f) {
    Tell(owner, "evConsumableComponentFillStarted");
    rememberedAmount = amount;
  } else if (lastRate >= 0.0f && rate < 0.0f) {
    Tell(owner, "evConsumableComponentDrainStarted");
    rememberedAmount = amount;
  } else if (lastRate != 0.0f && rate == 0.0f) {
    Stopped();
  }
  lastAmount = amount;
  lastRate = rate;
}

void ConsumableComponent::Stopped() {
  consumable_component::Tell(owner, "evConsumableComponentFillDrainStopped");
  // lastRate still holds the rate before the stop, as Update overwrites it afterwards. Only an
  // ended fill is reported; the end of a drain just sends the event.
  if (owner == nullptr || !CanWriteNetState() || !(lastRate > 0.0f)) return;
  GetNetComponentNeighbour().ReportConsumableRate(*owner, lastRate, reported == 0);
  reported = 1;
}

void ConsumableComponent::Change(ConsumableRequest request, float value) {
  if (GetNetworkNeighbour().InSession()) {
    // Repeating the current rate sends no request, while amount requests always go out.
    const bool sameRate = (request == ConsumableRequest::kSetDecayRate && value == decayRate) ||
                          (request == ConsumableRequest::kSetGainRate && value == gainRate);
    if (!sameRate) GetNetComponentNeighbour().RequestConsumable(netHandle, request, value);
    return;
  }
  switch (request) {
    case ConsumableRequest::kSetAmount: SetAmount(value); break;
    case ConsumableRequest::kAddAmount: AddAmount(value); break;
    case ConsumableRequest::kSubtractAmount: AddAmount(-value); break;
    case ConsumableRequest::kSetDecayRate:
      if (value != decayRate) SetDecayRate(value);
      break;
    case ConsumableRequest::kSetGainRate:
      if (value != gainRate) SetGainRate(value);
      break;
  }
}

void ConsumableComponent::CreateNetObject() {
  if (!GetNetworkNeighbour().IsHost() || owner == nullptr) return;
  const NetConsumableValues values{baseAmount, baseTime, decayRate, gainRate, reported};
  StoreNetObjectHandle(*this, GetNetComponentNeighbour().CreateNetConsumable(owner->netHandle, values));
}

}  // namespace zyn
