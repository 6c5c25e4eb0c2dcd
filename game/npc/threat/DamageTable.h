#pragma once
// Who hurt an NPC or a squad and how much: eight slots of {instance, amount}. A slot whose sum
// falls to 0 or below lets its instance go; a newcomer to a full table takes the slot with the
// lowest amount, which forgets the instance it held. The amounts age at the rate its settings
// give (their first value, per second; negative rates make them fade).
//
//   table.settings = &npcData->damageDecayRate;
//   table.Add(attacker, 25.0f);
//   table.Age(dt);
//   float hurt = table.Get(attacker);

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {
class Instance;
}

struct DamageTable {
  static constexpr uint32_t kSlots = 8;
  static constexpr uint32_t kAbsent = 9;  ///< IndexOf's answer for an instance it does not hold
  struct Slot {
    zyn::InstanceHandle handle = {0, 0};
    float amount = 0.0f;
  };

  /// The slot holding the instance (for none: the first empty or stale slot), else kAbsent.
  uint32_t IndexOf(const zyn::Instance* instance) const;
  void Add(const zyn::Instance* instance, float amount);
  /// Adds each held slot of the other table into this one (a stale one as no instance).
  void Merge(const DamageTable& other);
  /// The instance's amount; 0 when absent.
  float Get(const zyn::Instance* instance) const;
  /// Each held amount changes by the settings' rate times `dt`; one at 0 or below lets its
  /// instance go. Nothing without settings.
  void Age(float dt);
  /// Lets every instance go.
  void ForgetAll();

  const float* settings = nullptr;  ///< the table's settings: the first value is the ageing rate
  Slot slots[kSlots];
};
