/*
 * Keeps a budget of sprint frames that is spent while she sprints and refilled from elapsed game
 * time afterwards. Begin settles the refill into the stored remainder and stamps the start, and
 * Update drains it by the frame step. The refill is not ticked: RefillAmount works it out on
 * demand from the exit frame, so CanSprint can be asked repeatedly without changing the budget.
 * The condition and the animation variable both reach the record through GetSprintStamina, which
 * sets the owner first because the tuning is read through it.
 */
#include "game/player/handlers/locomotion/SprintStamina.h"

#include <algorithm>

#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace sprint_stamina {

constexpr uint32_t kTuningMaximum = 1700;
constexpr uint32_t kTuningRestartMinimum = 1704;
constexpr uint32_t kTuningRefillDelay = 1708;
constexpr uint32_t kTuningRefillTime = 1712;
// Turns clock milliseconds into 30 Hz frames: 1000 ms gives 30.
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
  // The lower bound is applied last, so a step larger than what is left ends at 0.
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
  // With a maximum of 150, a refill time of 90 and 30 frames since the delay ended, refilled is
  // 50; with 120 remaining only 30 fit. During the delay now - start is negative, which the next
  // line turns into 0.
  const float amount = std::min(maximum - remaining, refilled);
  return amount < 0.0f ? 0.0f : amount;
}

SprintStamina* GetSprintStamina(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  if (data == nullptr) return nullptr;
  // The record is sized by her tuning: asked before her first sprint it must know her already.
  data->sprint.owner = ctx->owner;
  return &data->sprint;
}

void SprintStamina::Begin(StateControl* ctx) {
  namespace ss = sprint_stamina;
  SprintStamina* record = GetSprintStamina(ctx);
  if (record == nullptr) return;
  if (record->exitFrame == 0.0f) {
    record->remaining = ss::OwnerTuning(*record, ss::kTuningMaximum);
  } else if (record->exitFrame > 0.0f) {
    record->remaining += RefillAmount(record, record->exitFrame, record->remaining);
  }
  record->enterFrame = static_cast<float>(GetShellNeighbour().GameClockMs()) * ss::kGameMsToFrames;
}

void SprintStamina::Update(StateControl* ctx) {
  SprintStamina* record = GetSprintStamina(ctx);
  if (record != nullptr) Drain(record);
}

bool SprintStamina::CanSprint(const SprintStamina* record) {
  namespace ss = sprint_stamina;
  if (record == nullptr) return false;
  if (record->remaining < 0.0f) return true;
  // An exit no later than the enter frame belongs to an earlier sprint: entered at 1200 after an
  // exit at 1000, she is still sprinting.
  const bool sprinting = record->enterFrame > 0.0f && record->exitFrame <= record->enterFrame;
  if (sprinting) return record->remaining > 0.0f;
  const float refilled = RefillAmount(record, record->exitFrame, record->remaining);
  return record->remaining + refilled > ss::OwnerTuning(*record, ss::kTuningRestartMinimum);
}

bool Sprint_CanSprint(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const SprintStamina* record = GetSprintStamina(ctx);
  // Returns ahead of TestBool, so neither the tested value nor a negation can make a blocked
  // record hold.
  if (record == nullptr || record->blocked != 0) return false;
  return StateControl::TestBool(cond, SprintStamina::CanSprint(record));
}

uint32_t CanSprintGetter(void* data) {
  const auto* context = static_cast<const PlayerVariableContext*>(data);
  if (context == nullptr || context->control == nullptr) return 0;
  return SprintStamina::CanSprint(GetSprintStamina(context->control)) ? 1 : 0;
}

}  // namespace zyn
