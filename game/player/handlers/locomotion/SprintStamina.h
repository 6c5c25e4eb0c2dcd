#pragma once
// The sprint budget of player controller 0: frames of sprint left, spent while she sprints
// (entry 86) and refilled after a delay once she stops (PlayerTuning 1700 the maximum, 1704 the
// least to start again, 1708 the refill delay and 1712 the frames a full refill takes, all in
// 30 Hz frames). Condition 164 and the animation variable "player_cansprint" ask whether she
// may sprint.
//
//   records: Running(86, &SprintStamina::Begin, nullptr, &Timer_StartFrameClock_Exit, &SprintStamina::Update)
//   if (zyn::SprintStamina::CanSprint(zyn::GetSprintStamina(ctx))) ...

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

struct SprintStamina {
  Instance* owner = nullptr;  ///< the instance whose tuning sizes the budget
  float enterFrame = 0.0f;    ///< game frame the sprint last started
  float exitFrame = 0.0f;     ///< game frame it last ended; 0: never
  float remaining = 0.0f;     ///< frames of sprint left
  uint8_t blocked = 0;        ///< set: condition 164 answers false

  /// One frame of sprint: remaining less the frame step, held in [0, maximum].
  static void Drain(SprintStamina* record);
  /// What the budget has refilled since the sprint ended at `exitFrame` (refilling starts
  /// the refill delay later; from frame 0 before any sprint ended): the maximum's share of the
  /// frames since then over the refill time, at most what `remaining` lacks of the maximum,
  /// never below 0.
  static float RefillAmount(const SprintStamina* record, float exitFrame, float remaining);
  /// Entry 86 Enter: a budget never used starts full, one used before gains its refill since
  /// the last exit; the enter frame becomes now.
  static void Begin(StateControl* ctx);
  /// Entry 86 Update: one frame of sprint drained.
  static void Update(StateControl* ctx);
  /// True while the budget is overdrawn (below 0); while she sprints, while any is left;
  /// otherwise once what is left and refilled since the exit exceeds the least to start again.
  /// False for a null record.
  static bool CanSprint(const SprintStamina* record);
};

/// Controller `ctx`'s player's sprint budget; null without a player.
SprintStamina* GetSprintStamina(const StateControl* ctx);
/// Condition 164: false while the budget is blocked, else CanSprint by test 0 (holds when she
/// may not) or 1 (when she may) and the negate bit; other tests never hold.
bool Sprint_CanSprint(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// The getter of "player_cansprint": `data` is the variable's context {instance, name, control}.
uint32_t CanSprintGetter(void* data);

}  // namespace zyn
