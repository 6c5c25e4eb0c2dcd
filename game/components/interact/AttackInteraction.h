#pragma once
// What the attack interaction (kind 21) of a target says about throwing things at it, as its
// interaction record holds it in the words after the attack and use fields: the alliance whose
// friends may not throw at it in a network game, how many objects a throw at it asks for (0:
// any thrown object will do; 1: the object found by the named variable; more: none can be
// found), the conditions the thrower must meet, and the variable that names the object. Read
// in place over the record; the lists and the name are checked against the section when the
// interact data loads.
//
//   const auto& attack = *reinterpret_cast<const zyn::AttackInteraction*>(&record);
//   for (uint32_t i = 0; i < attack.ThrowConditionCount(); ++i) Test(attack.throwConditions.Get()[i]);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/components/interact/InteractUseEntry.h"

namespace zyn {

/// The interaction kind of a target's attack interaction.
inline constexpr uint32_t kAttackInteractionId = 21;

struct AttackInteraction {
  uint8_t unread[0xE4];  ///< the record's header, the attack fields and the use entry's
  int32_t throwAlliance;         ///< 0xE4
  uint32_t throwObjectCount;     ///< 0xE8
  uint32_t throwConditionCount;  ///< 0xEC
  Ptr32<const StoredUseCondition> throwConditions;  ///< 0xF0 each must hold for the thrower
  Ptr32<const char> throwVariable;                  ///< 0xF4 null: none
  int32_t throwVariableScope;                       ///< 0xF8

  /// The conditions listed (0 without a list).
  uint32_t ThrowConditionCount() const { return throwConditions.Get() != nullptr ? throwConditionCount : 0; }
};
static_assert(offsetof(AttackInteraction, throwAlliance) == 0xE4 &&
              offsetof(AttackInteraction, throwObjectCount) == 0xE8 &&
              offsetof(AttackInteraction, throwConditionCount) == 0xEC &&
              offsetof(AttackInteraction, throwConditions) == 0xF0 &&
              offsetof(AttackInteraction, throwVariable) == 0xF4 &&
              offsetof(AttackInteraction, throwVariableScope) == 0xF8);
static_assert(sizeof(AttackInteraction) <= 256, "read over a 256-byte interaction record");
static_assert(offsetof(AttackInteraction, throwAlliance) >= offsetof(InteractUseEntry, reservedE4),
              "after every word the use entry reads");

}  // namespace zyn
