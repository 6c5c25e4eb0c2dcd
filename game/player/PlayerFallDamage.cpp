// The damage of a player's fall from its height, by her fall table.

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"

namespace zyn {

namespace {

constexpr int32_t kFallDamageType = 5;
// The damage record's bit that marks a fall she cannot survive.
constexpr uint32_t kLethalFallFlag = DamageInfo::kRaw;
// Floats from the override's normal triple to its injured one.
constexpr uint32_t kOverrideInjuredTriple = 32 / sizeof(float);
// A row: the three thresholds, then the two amounts.
enum FallRowField : uint32_t { kFirstHeight, kSecondHeight, kLethalHeight, kFirstDamage, kSecondDamage };

// Without a health component she counts as uninjured, which selects the normal row and triple.
bool IsInjured(const Instance* instance) {
  const HealthComponent* health = FindHealthComponent(instance);
  return health != nullptr && (health->flagWord & HealthComponent::kInjured) != 0;
}

uint32_t RowOffset(const Instance* instance) {
  return PlayerRecordField::kFallTable + (IsInjured(instance) ? PlayerRecordField::kFallInjuredRow : 0);
}

}  // namespace

// The thresholds come from fallOverride when it is set, else from the record's row for her injury
// state. The unnamed height plays no part.
void Player::GetFallThresholds(float, float* first, float* second, float* lethal) const {
  const bool injured = IsInjured(instance);
  float triple[3];
  if (fallOverride != nullptr) {
    // Normal thresholds are floats 0 to 2 and injured ones 8 to 10, as 32 bytes hold eight floats.
    const float* override = fallOverride + (injured ? kOverrideInjuredTriple : 0);
    for (uint32_t i = 0; i < 3; ++i) triple[i] = override[i];
  } else {
    const uint32_t row = RowOffset(instance);
    for (uint32_t i = 0; i < 3; ++i) triple[i] = data.F32(row + i * sizeof(float));
  }
  *first = triple[kFirstHeight];
  *second = triple[kSecondHeight];
  *lethal = triple[kLethalHeight];
}

// Tests the thresholds from the highest down, each inclusive: with 4, 8 and 12, a height of 8
// gives the second amount and 7.9 the first. An override replaces only the thresholds; the amounts
// still come from the record's row.
float Player::ComputeFallDamage(float height, float, float scale) const {
  const HealthComponent* health = FindHealthComponent(instance);
  if (health == nullptr) return 0.0f;
  const uint32_t row = RowOffset(instance);
  float first = 0.0f, second = 0.0f, lethal = 0.0f;
  GetFallThresholds(height, &first, &second, &lethal);
  // Scale is left out here, so a small one cannot soften a lethal fall, and ApplyFallDamage's
  // comparison with maximum health flags it.
  if (height >= lethal) return static_cast<float>(health->maximumHealth);
  if (height >= second) return scale * data.F32(row + kSecondDamage * sizeof(float));
  if (height >= first) return scale * data.F32(row + kFirstDamage * sizeof(float));
  return 0.0f;
}

// The result tells whether her health is below 1 afterwards, even when this fall did no damage.
bool Player::ApplyFallDamage(float height, float secondHeight, float scale) {
  const float damage = ComputeFallDamage(height, secondHeight, scale);
  HealthComponent* health = FindHealthComponent(instance);
  if (health == nullptr) return false;
  if (damage > 0.0f) {
    DamageInfo record;
    // The cast drops the fraction, so 12.7 is sent as 12, while the lethal test below compares the
    // uncut value.
    record.amount = static_cast<int32_t>(damage);
    record.damageType = kFallDamageType;
    if (damage >= static_cast<float>(health->maximumHealth)) record.flags |= kLethalFallFlag;
    record.hitPosition = instance->position;
    record.SetSourceInstance(instance);
    health->ReceiveDamage(record);
  }
  return health->currentHealth < 1;
}

}  // namespace zyn
