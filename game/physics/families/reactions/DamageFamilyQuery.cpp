/*
 * Keeps the last damage an object took and answers queries from it. RecordDamage stamps a record
 * with the current game time, and DamageFamilyQuery later reads such a record through the
 * instance's user data. Query ids it has no answer for, and instances without a damage state, go
 * on to ObjectFamilyBaseQuery.
 */
#include "game/physics/families/reactions/DamageFamilyQuery.h"

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/FamilyGameParts.h"

namespace zyn {

namespace {

constexpr uintptr_t kDamageFamilyTagged = 32;

const LastDamageRecord* LastDamageOf(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  // The head may be some other family's state; the cast then gives null and the query takes the
  // base route.
  const auto* state = dynamic_cast<const DamageFamilyState*>(instance->userData->head);
  return state != nullptr ? &state->lastDamage : nullptr;
}

// Widening through the signed type keeps the sign, so -1 comes back as all one bits and not as
// 65535.
uintptr_t Widened(int16_t word) { return static_cast<uintptr_t>(static_cast<intptr_t>(word)); }

}  // namespace

void RecordDamage(LastDamageRecord& record, const void* damageMessage) {
  if (damageMessage == nullptr) return;
  const auto& message = *static_cast<const DamageMessage*>(damageMessage);
  record.time = FamilyGamePartsSlot().Get().GameTimeMs();
  record.value = message.thirdWord;
  record.b = message.extraByte;
}

bool DamagedSinceLastFrame(const LastDamageRecord& last) {
  FamilyGameParts& parts = FamilyGamePartsSlot().Get();
  // Signed: early in the game the frame may reach back before time 0.
  const int64_t since = static_cast<int64_t>(parts.GameTimeMs()) - parts.LastFrameMs();
  // At time 10 with a last frame of 16 ms, since is -6, so a hit stamped 4 counts.
  return static_cast<int64_t>(last.time) >= since;
}

uintptr_t DamageFamilyQuery(Instance* instance, uint32_t queryId) {
  // These two ids are answered before the record lookup, so they need neither an instance nor a
  // state.
  if (queryId == kQueryFamilyTagged) return kDamageFamilyTagged;
  if (queryId == kQueryTakesDamage) return 0;
  const LastDamageRecord* last = LastDamageOf(instance);
  if (last != nullptr) {
    switch (queryId) {
      case kQueryDamagedThisFrame:
        return DamagedSinceLastFrame(*last) ? 1 : 0;
      case kQueryLastDamageValue:
        return last->value;
      case kQueryLastDamageA:
        return Widened(last->a);
      case kQueryLastDamageB:
        return Widened(last->b);
      default:
        break;
    }
  }
  return ObjectFamilyBaseQuery(instance, queryId);
}

}  // namespace zyn
