/*
 * Keeps a consumable component and its replicated dataset in step. Requests change the game
 * component on the settled master and send nothing themselves; PostUpdate later notices that the
 * component differs from the dataset and sends all five values together. On a duplica, PreUpdate
 * copies the dataset back into the component.
 */
#include "game/net/components/NetConsumableComponent.h"

#include <cmath>
#include <cstdint>

#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"

namespace zyn {

// PostUpdate compares against these fields and PreUpdate copies them, so they need defined values
// from construction on.
NetConsumableComponent::NetConsumableComponent() {
  ds_ConsumableData.m_lastRefillQuantity = 0.0f;
  ds_ConsumableData.m_lastRefillTimeMs = 0;
  ds_ConsumableData.m_drainRate = 0.0f;
  ds_ConsumableData.m_fillRate = 0.0f;
  ds_ConsumableData.m_wasFillInterrupted = false;
}

// The gate shared by the four calls: a refused change touches neither the twin's own record nor
// the component.
bool NetConsumableComponent::MayChange(float value) const { return IsSettledMaster() && std::isfinite(value); }

ConsumableComponent* NetConsumableComponent::FindConsumable() const {
  return FindConsumableComponent(GetOwnerInstance());
}

ISavableComponent* NetConsumableComponent::FindGameComponent() const { return FindConsumable(); }

void NetConsumableComponent::RMC_SetQuantity(float quantity) {
  if (!MayChange(quantity)) return;
  // The twin records the requested value even when the owner has no consumable. This record is
  // separate from the dataset, which takes its values from the component.
  quantity_ = quantity;
  if (ConsumableComponent* consumable = FindConsumable()) consumable->SetAmount(quantity);
}

void NetConsumableComponent::RMC_AddQuantity(float quantity) {
  if (!MayChange(quantity)) return;
  // The record sums the raw amounts, while the component applies its own range, so the two can
  // differ: at a maximum of 100, adding 30 to 90 records 120.
  quantity_ += quantity;
  if (ConsumableComponent* consumable = FindConsumable()) consumable->AddAmount(quantity);
}

void NetConsumableComponent::RMC_SetDrainRate(float rate) {
  if (!MayChange(rate)) return;
  drainRate_ = rate;
  if (ConsumableComponent* consumable = FindConsumable()) consumable->SetDecayRate(rate);
}

void NetConsumableComponent::RMC_SetFillRate(float rate) {
  if (!MayChange(rate)) return;
  fillRate_ = rate;
  if (ConsumableComponent* consumable = FindConsumable()) consumable->SetGainRate(rate);
}

void NetConsumableComponent::TakeValues(const ConsumableComponent& component) {
  ds_ConsumableData.m_lastRefillQuantity = component.baseAmount;
  ds_ConsumableData.m_lastRefillTimeMs = component.baseTime;
  ds_ConsumableData.m_drainRate = component.decayRate;
  ds_ConsumableData.m_fillRate = component.gainRate;
  // Any nonzero report counts as true, so a 2 here arrives in a duplica's component as 1.
  ds_ConsumableData.m_wasFillInterrupted = component.reported != 0;
}

void NetConsumableComponent::PostUpdate() {
  const ConsumableComponent* consumable = FindConsumable();
  if (consumable == nullptr || !IsSettledMaster()) return;
  const Corvane::NetConsumableData& sent = ds_ConsumableData;
  // Exact float comparison fits here because TakeValues copies the values unchanged: after a send
  // they match until the component changes again, and an idle consumable causes no traffic.
  if (sent.m_lastRefillQuantity == consumable->baseAmount && sent.m_lastRefillTimeMs == consumable->baseTime &&
      sent.m_drainRate == consumable->decayRate && sent.m_fillRate == consumable->gainRate &&
      sent.m_wasFillInterrupted == (consumable->reported != 0))
    return;
  // The dataset must be filled before UpdateDataSet, and this also makes the next frame's
  // comparison match.
  TakeValues(*consumable);
  UpdateDataSet(&ds_ConsumableData);
}

void NetConsumableComponent::PreUpdate() {
  ConsumableComponent* consumable = FindConsumable();
  const Corvane::NetConsumableData& received = ds_ConsumableData;
  // Values that are not finite come from a broken peer: the component keeps its own.
  if (consumable == nullptr || !std::isfinite(received.m_lastRefillQuantity) || !std::isfinite(received.m_drainRate) ||
      !std::isfinite(received.m_fillRate))
    return;
  consumable->baseAmount = received.m_lastRefillQuantity;
  consumable->baseTime = received.m_lastRefillTimeMs;
  consumable->decayRate = received.m_drainRate;
  consumable->gainRate = received.m_fillRate;
  consumable->reported = received.m_wasFillInterrupted ? 1 : 0;
}

void NetConsumableComponent::DebugDumpDataSets() {
  NetComponent::DebugDumpDataSets();
  AppendDataSetLine("ds_ConsumableData", ds_ConsumableData.Statistics().GetUpdateTotal());
}

}  // namespace zyn
