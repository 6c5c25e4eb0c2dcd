/*
 * Holds the replicated health, timed state and armour, and moves them both ways. On the settled
 * master the setters store a value and request an update, which PostUpdate later hands on for
 * sending. On a duplica the received values are copied into the game component, in full by
 * Initialize and without the armour by PreUpdate. Setters called on any other station change
 * nothing.
 */
#include "game/net/components/NetHealthComponent.h"

#include <cstdint>

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"

namespace zyn {

namespace {

// The fiftieth of the maximum a health value lies in.
int32_t HealingStep(int32_t health, int32_t maximum) {
  // Widened to 64 bits so the product cannot overflow. The division truncates: with a maximum of
  // 100, health 40 and 41 both give step 20, and 42 gives 21. The maximum must not be zero.
  return static_cast<int32_t>(int64_t{health} * NetHealthComponent::kHealingSteps / maximum);
}

}  // namespace

void NetHealthComponent::SetHealth(int32_t value, int32_t maximum) {
  if (!IsSettledMaster()) return;
  const int32_t stored = m_Data.m_HitPoints;
  const bool damage = value < stored;
  // The test on maximum comes first and keeps HealingStep from dividing by zero.
  const bool healed = value > stored && (maximum <= 0 || HealingStep(value, maximum) != HealingStep(stored, maximum));
  // Stored even when nothing is requested, so the next call compares with the latest value and not
  // the last one sent. Going 40, 41, 42 of 100 requests an update only at 42.
  m_Data.m_HitPoints = value;
  if (damage || healed) m_Data.RequestUpdate();
}

void NetHealthComponent::SetHealthValue0(int32_t value) {
  if (!IsSettledMaster()) return;
  m_Data.m_DBNDHitPoints = value;
  m_Data.RequestUpdate();
}

void NetHealthComponent::SetTimedState(uint64_t end, uint32_t duration) {
  if (!IsSettledMaster()) return;
  m_Data.m_VulnerableTime = end;
  m_Data.m_VulnerableDuration = duration;
  m_Data.RequestUpdate();
}

void NetHealthComponent::RequestArmor() { m_dsArmor.RequestUpdate(); }

void NetHealthComponent::AddArmorState(bool flag, int32_t value) {
  if (!IsSettledMaster()) return;
  Corvane::DDLClassMetaType<Corvane::NetArmorState> state;
  state.value.m_enabled = flag;
  state.value.m_HitPoints = value;
  m_dsArmor.m_ArmorVec.PushBack(state);
  RequestArmor();
}

bool NetHealthComponent::SetArmorValue(uint32_t index, int32_t value) {
  if (!IsSettledMaster() || index >= m_dsArmor.m_ArmorVec.Size()) return false;
  // The entry is edited as a copy and put back whole with Set, which leaves its enabled flag as it
  // was.
  Corvane::DDLClassMetaType<Corvane::NetArmorState> state = m_dsArmor.m_ArmorVec[index];
  if (state.value.m_HitPoints == value) return false;
  state.value.m_HitPoints = value;
  m_dsArmor.m_ArmorVec.Set(index, state);
  RequestArmor();
  return true;
}

bool NetHealthComponent::SetArmorFlag(uint32_t index, bool flag) {
  if (!IsSettledMaster() || index >= m_dsArmor.m_ArmorVec.Size()) return false;
  Corvane::DDLClassMetaType<Corvane::NetArmorState> state = m_dsArmor.m_ArmorVec[index];
  if (state.value.m_enabled == flag) return false;
  state.value.m_enabled = flag;
  m_dsArmor.m_ArmorVec.Set(index, state);
  RequestArmor();
  return true;
}

void NetHealthComponent::ApplyHealthTo(HealthComponent& component) const {
  // SetHealthFromNetwork is called only on a difference, so a frame without news does not repeat
  // it; the timer fields are simply overwritten.
  if (component.currentHealth != m_Data.m_HitPoints) component.SetHealthFromNetwork(m_Data.m_HitPoints);
  component.onlineTimerTime = m_Data.m_VulnerableTime;
  component.onlineTimerDuration = m_Data.m_VulnerableDuration;
}

void NetHealthComponent::ApplyTo(HealthComponent& component) const {
  ApplyHealthTo(component);
  // The position in the armour vector is the component's flat cell index, so both sides must list
  // the cells in the same order.
  for (uint32_t i = 0; i < m_dsArmor.m_ArmorVec.Size(); ++i) {
    uint32_t row = 0;
    uint32_t column = 0;
    if (!component.CellOfFlatIndex(i, row, column)) break;  // the component has no more slots
    const Corvane::NetArmorState& state = m_dsArmor.m_ArmorVec[i].value;
    component.SetCellActive(row, column, state.m_enabled, true);
    if (component.CellValue(row, column) != state.m_HitPoints) component.SetCellValue(row, column, state.m_HitPoints, true);
  }
}

void NetHealthComponent::PostUpdate() {
  UpdateDataSet(&m_dsArmor);
  UpdateDataSet(&m_Data);
}

ISavableComponent* NetHealthComponent::FindGameComponent() const { return FindHealthComponent(GetOwnerInstance()); }

void NetHealthComponent::Initialize() {
  // The dereference below relies on this bind having succeeded; while it is pending nothing is
  // applied.
  if (!BindToGameComponent()) return;
  ApplyTo(*FindHealthComponent(GetOwnerInstance()));
}

void NetHealthComponent::PreUpdate() {
  if (HealthComponent* component = FindHealthComponent(GetOwnerInstance())) ApplyHealthTo(*component);
}

void NetHealthComponent::DebugDumpDataSets() {
  NetComponent::DebugDumpDataSets();
  AppendDataSetLine("m_Data", m_Data.Statistics().GetUpdateTotal());
}

}  // namespace zyn
