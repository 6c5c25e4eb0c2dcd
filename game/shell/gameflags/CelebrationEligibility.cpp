/*
 * Answers two separate questions about a projectile celebration: whether a shooter may celebrate
 * on the owner, and whether one particular hit does. Both combine the owner's rules, the forced
 * states and switches held in the game-flag records, and whatever CelebrationFacts the slot holds.
 * The eligibility query clears the celebrating mark before it tests anything, and neither method
 * turns the mark on, so that is left to the caller. Forcing skips most of the eligibility rules,
 * but no forced state makes a hit celebrate without rules and a damage source.
 */
#include "game/shell/gameflags/CelebrationFacts.h"
#include "game/shell/gameflags/GameFlagComponentVN9.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// Forced states that rule a celebration out: state B on the shooter's side, state A on the target.
constexpr int32_t kStateBNoCelebration = 6;
constexpr int32_t kStateANoCelebration = 4;
// A player-character shooter in this state never celebrates (the shooter rule).
constexpr int32_t kPlayerStateNoCelebration = 2;
// The shooter check: the player sub-record's counter must stay below this.
constexpr int32_t kSubRecordCounterLimit = 2;
// The alive rule: the health a living target has at least.
constexpr float kLivingHealth = 1.0f;
// The health a damage simulation starts from.
constexpr float kFullHealth = 99999.0f;
// Forced states that make a hit celebrate, by how.
constexpr int32_t kStateAPlain = 2, kStateALethalOnly = 1, kStateASpecial = 3;
constexpr int32_t kStateBPlain = 1, kStateBAlways = 3, kStateBLethalOnly = 4, kStateBSpecial = 5;

// With no player state both shooter rules pass, with no health the alive rule passes, and with no
// NPC the crowd rule passes. The range of 0 makes DecideCelebration refuse hits, because a squared
// length is at least 0.
class LeastCelebrationFacts final : public CelebrationFacts {
 public:
  std::optional<int32_t> PlayerState(Instance&) override { return std::nullopt; }
  std::optional<int32_t> PlayerSubRecordCounter(Instance&) override { return std::nullopt; }
  int32_t TimedVariable(Instance&) override { return 0; }
  std::optional<float> Health(Instance&) override { return std::nullopt; }
  bool OtherNpcWithin(Instance&, float, const Instance&) override { return false; }
  int32_t CelebrationRange(Instance&) override { return 0; }
  int32_t DamageOf(Instance&, Instance&) override { return -1; }
  SimulatedDamage SimulateDamage(Instance&, int32_t) override { return {kFullHealth, false}; }
};

float SquaredDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Null instances and instances without a game-flag record are skipped, so optional participants
// can be passed in unchecked.
bool AnyStateB(const Instance* const (&instances)[3], int32_t state) {
  for (const Instance* instance : instances)
    if (instance != nullptr && instance->gameFlags != nullptr && instance->gameFlags->stateB == state) return true;
  return false;
}

}  // namespace

// The fallback is declared before the slot that refers to it, so it is built first and destroyed
// last.
ServiceSlot<CelebrationFacts>& CelebrationFactsSlot() {
  static LeastCelebrationFacts least;
  static ServiceSlot<CelebrationFacts> slot(least);
  return slot;
}

// The vetoes that bind even a forced celebration come first, then the early return for forced
// ones, then the rules for unforced hits alone.
bool GameFlagComponent_VN9::IsCelebrationEligible(Instance& shooter, Instance* second, Instance* shooterData,
                                                  int32_t now) {
  SetCelebrating(false);
  const GameFlagComponent* shooterSide[] = {shooterData != nullptr ? shooterData->gameFlags : nullptr,
                                            second != nullptr ? second->gameFlags : nullptr, shooter.gameFlags};
  bool forced = (switchBits & kSwitchA) != 0;
  for (const GameFlagComponent* flags : shooterSide) forced = forced || (flags != nullptr && (flags->switchBits & kSwitchB) != 0);
  const ProjectileRulesData* rules = Rules();
  if (!forced && (rules == nullptr || rules->celebrateUnforced == 0)) return false;
  for (const GameFlagComponent* flags : shooterSide)
    if (flags != nullptr && flags->stateB == kStateBNoCelebration) return false;
  if (stateA == kStateANoCelebration) return false;

  CelebrationFacts& facts = CelebrationFactsSlot().Get();
  const std::optional<int32_t> playerState = facts.PlayerState(shooter);
  // An empty player state compares unequal to a number, so a shooter that is not a player
  // character passes. A forced call can get here without rules, hence the null test.
  if (rules != nullptr && rules->shooterRule != 0 && playerState == kPlayerStateNoCelebration) return false;
  // From here on rules is not null, because an unforced call without rules has already returned.
  if (forced) return true;

  // Equality passes: with 5000 stored, a clock of 4999 is refused and 5000 goes on.
  if (rules->timeRule != 0 && facts.TimedVariable(shooter) > now) return false;
  if (rules->shooterCheck != 0 && playerState.has_value()) {
    const std::optional<int32_t> counter = facts.PlayerSubRecordCounter(shooter);
    // A player character without a counter is refused. A counter of 1 passes and 2 does not.
    if (!counter.has_value() || *counter >= kSubRecordCounterLimit) return false;
  }
  // The remaining rules measure the target, so without an owner there is nothing left to refuse.
  if (owner == nullptr) return true;
  if (rules->targetMustLive != 0) {
    const std::optional<float> health = facts.Health(*owner);
    // A target without a health value counts as living; 0.5 is refused and 1.0 passes.
    if (health.has_value() && *health < kLivingHealth) return false;
  }
  if (rules->distanceRule != 0) {
    const float distance = SquaredDistance(owner->position, shooter.position);
    // Squares are compared to avoid a square root, and both ends are inclusive: limits of 5 and 20
    // accept squared distances from 25 to 400.
    if (distance < rules->minDistance * rules->minDistance || distance > rules->maxDistance * rules->maxDistance)
      return false;
  }
  return rules->crowdRule == 0 || !facts.OtherNpcWithin(*owner, rules->crowdRadius, shooter);
}

bool GameFlagComponent_VN9::DecideCelebration(const CelebrationHit& hit, Instance* shooter, Instance* second,
                                              Instance& celebrationTarget) {
  if (owner == nullptr || hit.target != owner) return false;
  CelebrationFacts& facts = CelebrationFactsSlot().Get();
  const float range = static_cast<float>(facts.CelebrationRange(celebrationTarget));
  // The segment must be strictly shorter than the range: offsets of 6, 8 and 0 give 100, which a
  // range of 10 refuses.
  if (SquaredDistance(hit.start, hit.end) >= range * range) return false;

  const Instance* const others[3] = {&celebrationTarget, second, shooter};
  // The owner adds only its state A here; its state B counts only if it is also one of the three
  // instances.
  const bool plain = stateA == kStateAPlain || AnyStateB(others, kStateBPlain);
  const bool always = AnyStateB(others, kStateBAlways);
  const bool lethalOnly = stateA == kStateALethalOnly || AnyStateB(others, kStateBLethalOnly);
  const bool special = stateA == kStateASpecial || AnyStateB(others, kStateBSpecial);

  const ProjectileRulesData* rules = Rules();
  if (rules == nullptr || hit.source == nullptr) return false;
  const int32_t damage = facts.DamageOf(*hit.source, *owner);
  // Negative damage means the source has none to deal, which overrides even the always and plain
  // cases below.
  if (damage < 0) return false;
  const SimulatedDamage outcome = facts.SimulateDamage(*owner, damage);
  if (rules->celebrateAlways != 0 || always || plain) return true;
  if ((rules->celebrateSpecial != 0 || special) && outcome.special) return true;
  return (rules->celebrateLethal != 0 || lethalOnly) && outcome.remainingHealth <= 0.0f;
}

}  // namespace zyn
