/*
 * Scales down or otherwise adjusts a hit between allied instances by the factor in the Health
 * data, then lets the session host notify the players involved. Whether the rule holds and who is
 * allied comes from a replaceable service, whose default reports no alliances and so leaves hits
 * as they are.
 */
#include "engine/instance/components/health/FriendlyDamage.h"

#include <algorithm>

#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthNetwork.h"

namespace zyn {

namespace {

class OfflineWithoutAlliances final : public FriendlyDamageRules {
 public:
  bool RuleInForce() override { return true; }
  bool Allied(const Instance& /*a*/, const Instance& /*b*/) override { return false; }
  void SendPlayerEvent(Instance& /*player*/, uint32_t /*eventName*/) override {}
};

bool IsPlayer(const Instance& instance) { return (instance.flags & Instance::kPlayerFlag) != 0; }

}  // namespace

ServiceSlot<FriendlyDamageRules>& FriendlyDamageRulesSlot() {
  static OfflineWithoutAlliances least;
  static ServiceSlot<FriendlyDamageRules> slot(least);
  return slot;
}

void HealthComponent::ApplyFriendlyDamage(DamageInfo& damage) {
  FriendlyDamageRules& rules = FriendlyDamageRulesSlot().Get();
  if (data == nullptr || owner == nullptr || data->friendlyRuleEnabled == 0 ||
      (damage.flags & DamageInfo::kNoFriendlyRule) != 0 || !rules.RuleInForce()) {
    return;
  }
  // The target handle is tried before the source handle; a hit from the owner itself is left
  // alone.
  Instance* damaging = GetInstance(damage.target);
  if (damaging == nullptr) damaging = GetInstance(damage.source);
  if (damaging == nullptr || damaging == owner || !rules.Allied(*damaging, *owner)) return;
  const int32_t* exempt = data->exemptTypes.Get();
  // An exempt type keeps its full amount but still reaches the events below. With a scale of 0.5,
  // 25 becomes 12 because the fraction is cut off.
  if (std::find(exempt, exempt + data->exemptTypeCount, damage.damageType) == exempt + data->exemptTypeCount) {
    damage.amount = TruncateSaturated(static_cast<float>(damage.amount) * data->friendlyScale);
  }
  if (!HealthNetworkSlot().Get().IsSessionHost()) return;
  if (data->ownerPlayerEvent != 0 && IsPlayer(*owner)) rules.SendPlayerEvent(*owner, data->ownerPlayerEvent);
  if (data->sourcePlayerEvent != 0 && IsPlayer(*damaging)) rules.SendPlayerEvent(*damaging, data->sourcePlayerEvent);
}

}  // namespace zyn
