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

class LeastCelebrationFacts final : public CelebrationFacts {
 public:
  std::optional<int32_t> PlayerState(Instance&) override { return std::nullopt; }
  std::optional<int32_t> PlayerSubRecordCounter(Instance&) override { return std::nullopt; }
  int32_t TimedVariable(Instance&) override { return 0; }
  std::optional<float> Health(Instance&) override { return std::nullopt; }
  bool OtherNpcWithin(Instance&, float, const Instance&) override { return false; }
};

float SquaredDistance(const Instance& a, const Instance& b) {
  const float dx = a.position.x - b.position.x;
  const float dy = a.position.y - b.position.y;
  const float dz = a.position.z - b.position.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

ServiceSlot<CelebrationFacts>& CelebrationFactsSlot() {
  static LeastCelebrationFacts least;
  static ServiceSlot<CelebrationFacts> slot(least);
  return slot;
}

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
  if (rules != nullptr && rules->shooterRule != 0 && playerState == kPlayerStateNoCelebration) return false;
  if (forced) return true;

  if (rules->timeRule != 0 && facts.TimedVariable(shooter) > now) return false;
  if (rules->shooterCheck != 0 && playerState.has_value()) {
    const std::optional<int32_t> counter = facts.PlayerSubRecordCounter(shooter);
    if (!counter.has_value() || *counter >= kSubRecordCounterLimit) return false;
  }
  if (owner == nullptr) return true;
  if (rules->targetMustLive != 0) {
    const std::optional<float> health = facts.Health(*owner);
    if (health.has_value() && *health < kLivingHealth) return false;
  }
  if (rules->distanceRule != 0) {
    const float distance = SquaredDistance(*owner, shooter);
    if (distance < rules->minDistance * rules->minDistance || distance > rules->maxDistance * rules->maxDistance)
      return false;
  }
  return rules->crowdRule == 0 || !facts.OtherNpcWithin(*owner, rules->crowdRadius, shooter);
}

}  // namespace zyn
