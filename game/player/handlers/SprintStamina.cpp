/*
 * Spends and refills a budget of sprint frames, reading its limits from the owner's tuning on
 * every call. Drain writes the remaining frames back, while RefillAmount only computes an amount
 * that the caller must add itself.
 */
#include "game/player/handlers/SprintStamina.h"

#include <algorithm>

#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"

namespace zyn {

namespace sprint_stamina {

constexpr uint32_t kTuningMaximum = 1700;
constexpr uint32_t kTuningRefillDelay = 1708;
constexpr uint32_t kTuningRefillTime = 1712;
constexpr float kGameMsToFrames = 0.03f;

// A tuning float of the record's owner; 0 without a player behind it.
float OwnerTuning(const SprintStamina& record, uint32_t offset) {
  const Player* player = Player::Of(record.owner);
  return player != nullptr ? activity::TuningFloat(*player, offset) : 0.0f;
}

}  // namespace sprint_stamina

void SprintStamina::Drain(SprintStamina* record) {
  namespace ss = sprint_stamina;
  const float maximum = ss::OwnerTuning(*record, ss::kTuningMaximum);
  const float left = record->remaining - activity::FrameStep();
  // The upper bound also pulls down a budget that exceeds the current maximum. Without a player
  // the maximum reads 0, so the budget empties.
  record->remaining = std::max(0.0f, std::min(left, maximum));
}

float SprintStamina::RefillAmount(const SprintStamina* record, float exitFrame, float remaining) {
  namespace ss = sprint_stamina;
  const float maximum = ss::OwnerTuning(*record, ss::kTuningMaximum);
  const float start = exitFrame > 0.0f ? exitFrame + ss::OwnerTuning(*record, ss::kTuningRefillDelay) : 0.0f;
  const float now = static_cast<float>(GetShellNeighbour().GameClockMs()) * ss::kGameMsToFrames;
  const float refillTime = ss::OwnerTuning(*record, ss::kTuningRefillTime);
  // No refill time refills at once once the delay is over.
  const float refilled = refillTime > 0.0f ? maximum * (now - start) / refillTime : (now >= start ? maximum : 0.0f);
  // During the delay now - start is negative, so the last line returns 0. With maximum 90, refill
  // time 60, start 330 and now 350, refilled is 30, but a remaining of 70 caps it at 20.
  const float amount = std::min(maximum - remaining, refilled);
  return amount < 0.0f ? 0.0f : amount;
}

}  // namespace zyn
