/*
 * Charges the player for a fall when she lands. Entering clears a flag in the work area, and
 * whichever handler applies the damage first sets it, so the later ones skip their turn. The
 * damage routine tries the multiplayer rule first and falls through to the height rule when that
 * one declines. Both ends meet in the same bookkeeping for a landing she survives.
 */
#include "game/player/activities/movement/FallDamage.h"

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRunCounters.h"

namespace zyn {

namespace fall_damage {

using namespace activity;

constexpr int16_t kEntryDelay = 386;
constexpr int16_t kEntryScale = 557;
/// A delay this small (or none) applies the damage on entering.
constexpr double kImmediateDelay = 0.0001;
// The multiplayer curve's speeds in her character tuning.
constexpr uint32_t kTuningNoDamageSpeed = 3032;
constexpr uint32_t kTuningHalfDamageSpeed = 3036;
constexpr uint32_t kTuningFullDamageSpeed = 3040;
/// The bit of her flag word a survived landing sets.
constexpr uint32_t kFlagLanded = 1u << 1;

// She survived: her sound groups are unmarked (the master's own), and the landing is noted.
void Survived(Player& player) {
  if (player.controlKind != Player::kControlRemote) GetPlayerPhysicsWorld().MarkListedSoundGroups(false);
  player.flagWord |= kFlagLanded;
}

// The multiplayer character's landing: false when she is none (or has no health).
bool ApplyMultiplayer(Instance& owner, Player& player) {
  HealthComponent* health = FindHealthComponent(&owner);
  if (health == nullptr || !GetPlayerPhysicsWorld().IsMultiplayerCharacter(owner)) return false;
  // Falling has a negative z velocity, so the sign is turned to give a positive speed; an upward
  // velocity comes out negative.
  const float speed = -player.keptVelocity.z;
  const float damage = FallDamageCurve(speed, TuningFloat(player, kTuningNoDamageSpeed),
                                       TuningFloat(player, kTuningHalfDamageSpeed),
                                       TuningFloat(player, kTuningFullDamageSpeed),
                                       static_cast<float>(health->currentHealth), 1.0f);
  // Settled before the damage is dealt, from the health she landed with, and on the uncut value:
  // with 100 health and 99.5 damage she survives, and the amount sent is cut to 99.
  const bool survives = static_cast<float>(health->currentHealth) > damage;
  DamageInfo info;
  info.amount = static_cast<int32_t>(damage);
  info.kind = DamageInfo::kOncePerSource;
  info.hitPosition = owner.position;
  health->ReceiveDamage(info);
  if (survives) Survived(player);
  return true;
}

}  // namespace fall_damage

// With health 100, speeds 10, 20 and 30 and scale 1, a landing at 15 costs 25, at 20 costs 50, at
// 25 costs 75 and at 31 costs 100. The scale does not touch the last case. Each division is
// reached only when its two speeds differ, so equal thresholds cannot divide by zero.
float FallDamageCurve(float speed, float s0, float s1, float s2, float health, float scale) {
  using namespace fall_damage;
  const float half = health * 0.5f;
  if (speed > s2) return health;
  if (speed > s1) return scale * (half + (speed - s1) * half / (s2 - s1));
  if (speed > s0) return scale * half * (speed - s0) / (s1 - s0);
  return 0.0f;
}

void FallDamage_Apply(StateControl* ctx) {
  using namespace fall_damage;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  if (ApplyMultiplayer(owner, *player)) return;
  const float scale = ReadFloat(ctx, kEntryScale, 1.0f);
  float offset = player->heightMarkOffset;
  // The drop from the marked height to where she stands: mark 12, offset 0.5 and z 4 give 8.5.
  float height = player->heightMarks[0] + offset - owner.position.z;
  if (TargetMarkup(*player) != nullptr) {
    // The attachment's z goes into both values, so the height and the offset handed on stay in
    // step.
    height += player->candidateTarget.attachOffset.z;
    offset += player->candidateTarget.attachOffset.z;
  }
  if (!GetPlayerPhysicsWorld().ApplyFallDamage(owner, height, offset, scale)) Survived(*player);
}

void FallDamage_Enter(StateControl* ctx) {
  using namespace fall_damage;
  uint8_t& applied = ctx->work.activity.physics.fallDamageApplied;
  // Cleared first, since a value left from an earlier visit would make Update and Exit skip this
  // landing.
  applied = 0;
  StateControlRunCounters& counters = GetStateControlRunCounters();
  ++counters.landings;
  // Her peak height is the fall's reference (the in-air activity raises it to her apex).
  if (const Player* player = PlayerOf(ctx)) {
    const float peak = player->heightMarks[0] - ctx->owner->position.z;
    if (peak > counters.highestPeak) counters.highestPeak = peak;
  }
  // A missing delay counts as none.
  if (!HasValue(ctx, kEntryDelay) || static_cast<double>(ReadFloat(ctx, kEntryDelay, 0.0f)) <= kImmediateDelay) {
    FallDamage_Apply(ctx);
    applied = 1;
  }
}

void FallDamage_Update(StateControl* ctx) {
  using namespace fall_damage;
  uint8_t& applied = ctx->work.activity.physics.fallDamageApplied;
  if (applied != 0 || ctx->timeInState < ReadFloat(ctx, kEntryDelay, 0.0f)) return;
  applied = 1;
  FallDamage_Apply(ctx);
}

void FallDamage_Exit(StateControl* ctx) {
  using namespace fall_damage;
  uint8_t& applied = ctx->work.activity.physics.fallDamageApplied;
  // Leaving before the delay has run out does not spare her the damage.
  if (applied == 0) FallDamage_Apply(ctx);
  applied = 0;
  if (Player* player = PlayerOf(ctx)) player->landing = 0;
}

}  // namespace zyn
