// How attractive a target is to an NPC and which attack kinds it may use on it.
#include <cmath>
#include <limits>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/targeting/NpcTargetEntries.h"
#include "game/npc/targeting/NpcTargetingData.h"
#include "game/player/Player.h"
#include "game/player/senses/SenseWorld.h"

namespace {

constexpr float kNotATarget = std::numeric_limits<float>::max();
// Positions nearer than this on every axis score as one point.
constexpr float kSamePointTolerance = 1.0f / 16384.0f;
// A marker priority up to this much counts as a level; above it, as a weight.
constexpr int32_t kPriorityLevels = 100;
constexpr float kNeutralLevelBase = 100000.0f;
constexpr float kNeutralWeightScale = 0.001f;
constexpr float kHostileLevelStep = 10.0f;
// The player's state-control properties that forbid each family of attack kinds.
constexpr int16_t kForbidsPlainAttack = 657;
constexpr int16_t kForbidsOtherAttack = 658;
constexpr int16_t kForbidsHeavyAttack = 659;
constexpr int16_t kForbidsFinisher = 660;
enum AttackKind : int32_t {
  kAnyAttack = -1,
  kAttack0 = 0,
  kAttack1 = 1,
  kAttack2 = 2,
  kAttack3 = 3,
  kAttack4 = 4,
  kAlwaysAllowedAttack = 5,
  kAttack6 = 6,
  kFinisherAttack = 7,
  kAttack8 = 8,
  kAttack11 = 11,
  kAttack14 = 14,
  kAttack15 = 15,
};

// The player of a player character, or null.
zyn::Player* PlayerTarget(const zyn::Instance& other) {
  return (other.flags & zyn::Instance::kPlayerFlag) != 0 ? zyn::Player::Of(&other) : nullptr;
}

// The target's attack priority marker (its first entry for the NPC), or null.
const NpcInteractionEntry* PriorityMarker(const NpcComponent& npc, zyn::Instance& other) {
  const NpcInteractionEntry* first = GetNpcTargetEntries().Find(npc, other, kAnyInteraction);
  return IsAttackPriorityMarker(first) ? first : nullptr;
}

float Distance3(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  if (std::fabs(dx) < kSamePointTolerance && std::fabs(dy) < kSamePointTolerance && std::fabs(dz) < kSamePointTolerance)
    return 0.0f;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The damage dealt as the whole units the distance score takes off: nothing below 0 (or NaN).
float WholeDamage(float dealt) { return dealt > 0.0f ? std::floor(dealt) : 0.0f; }

// Whether the player is weakened enough for a finisher: health at most the share of her maximum.
bool IsWeakened(const zyn::Instance& player, float share) {
  const zyn::HealthComponent* health = zyn::FindHealthComponent(&player);
  return health != nullptr &&
         static_cast<float>(health->currentHealth) <= static_cast<float>(health->maximumHealth) * share;
}

// The property of the player's state control that forbids the attack kind.
int16_t ForbiddingProperty(const NpcData& data, const zyn::Instance& player, int32_t kind) {
  switch (kind) {
    case kAttack3:
    case kAttack6:
      return kForbidsHeavyAttack;
    case kFinisherAttack: {
      const bool gated = (ReadNpcWord<uint32_t>(data, kNpcAttackKindFlagsOffset) & kNpcFinisherGate) != 0;
      return gated && IsWeakened(player, ReadNpcWord<float>(data, kNpcWeakenedShareOffset)) ? kForbidsFinisher
                                                                                            : kForbidsPlainAttack;
    }
    default:
      return kForbidsOtherAttack;
  }
}

bool MarkerAllows(uint32_t allowed, int32_t kind) {
  switch (kind) {
    case kAnyAttack:
    case kAttack0:
    case kAttack1:
    case kAttack2:
    case kAttack4:
    case kAttack8:
    case kAttack11:
      return (allowed & NpcInteractionEntry::kPlainAttacks) != 0;
    case kAttack3:
      return (allowed & NpcInteractionEntry::kKind3Attacks) != 0;
    case kAttack6:
    case kAttack14:
    case kAttack15:
      return (allowed & NpcInteractionEntry::kHeavyAttacks) != 0;
    default:
      return false;
  }
}

}  // namespace

float NpcComponent::ThreatScore(zyn::Instance* other) {
  if (other == nullptr || instance == nullptr || npcData == nullptr) return kNotATarget;
  const NpcInteractionEntry* marker = PriorityMarker(*this, *other);
  if (!zyn::GetSenseWorld().AreAlliancesHostile(alliance, AllianceOf(other))) {
    if (marker == nullptr) return kNotATarget;
    const int32_t c = marker->priority;
    return c <= kPriorityLevels ? kNeutralLevelBase - static_cast<float>(c)
                                : 1.0f - static_cast<float>(c) * kNeutralWeightScale;
  }
  const float dealt = damage.Get(other);
  float score = -dealt;
  if ((npcData->targetFlags & kNpcDistanceScoring) != 0) {
    score = Distance3(instance->position, other->position);
    const float whole = WholeDamage(dealt);
    const bool inWindow = score >= ReadNpcWord<float>(*npcData, kNpcDamageWindowNearOffset) &&
                          score < ReadNpcWord<float>(*npcData, kNpcDamageWindowFarOffset);
    if (inWindow && whole > static_cast<float>(ReadNpcWord<int32_t>(*npcData, kNpcDamageThresholdOffset)))
      score -= whole;
  }
  if (marker != nullptr) {
    const int32_t h = marker->priority;
    score += h <= kPriorityLevels ? static_cast<float>(kPriorityLevels - h) * kHostileLevelStep : -static_cast<float>(h);
  }
  const float playerFactor = ReadNpcWord<float>(*npcData, kNpcPlayerScoreFactorOffset);
  if (playerFactor != 1.0f && PlayerTarget(*other) != nullptr) score *= playerFactor;
  return score;
}

bool NpcComponent::CanAttackWith(zyn::Instance* other, int32_t attackKind) {
  if (other == nullptr || npcData == nullptr) return false;
  if (const zyn::Player* player = PlayerTarget(*other)) {
    if (attackKind == kAlwaysAllowedAttack) return true;
    bool forbidden = false;
    player->GetStateControlBool(ForbiddingProperty(*npcData, *other, attackKind), &forbidden,
                                zyn::Player::kMergedController);
    return !forbidden;
  }
  const NpcInteractionEntry* marker = PriorityMarker(*this, *other);
  return marker != nullptr && MarkerAllows(marker->attackKinds, attackKind);
}
