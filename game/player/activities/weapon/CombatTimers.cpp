/*
 * Arms the combat timers and starts timer channels through the player condition hooks. The arming
 * handlers differ only in when they call PlayerCombatTimer::Arm, which sets the flag and arm time
 * and then calls Start. The delayed variant keeps a byte in the state's work area, which its reset
 * must clear before the updates of a new visit.
 */
#include "game/player/activities/weapon/CombatTimers.h"

#include "engine/instance/damage/DamageServices.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace combat_timers {

using namespace activity;

constexpr int16_t kEntryKeepOnHard = 417;
constexpr int16_t kEntryArmTime = 491;
constexpr int16_t kEntryArmDelay = 492;
constexpr int16_t kEntryStartsChannel = 493;
constexpr int16_t kEntryDuration = 495;
constexpr int16_t kEntryStartChannel = 494;
constexpr int32_t kHardDifficulty = 2;
constexpr uint8_t kArmedBit = 1u << 5;
constexpr int32_t kArmChannel = 0;
constexpr float kOpenDuration = -1.0f;

}  // namespace combat_timers

void PlayerCombatTimer::Start(StateControl* ctx, int32_t channel, float duration) {
  using namespace combat_timers;
  if (ctx == nullptr || ctx->owner == nullptr) return;
  // The open duration of -1 skips this and reaches the hook unchanged, so entry 495 cannot shorten
  // an open-ended timer.
  if (duration > 0.0f) duration = ReadFloat(ctx, kEntryDuration, duration);
  GetPlayerConditionHooks().PlayCombatTimer(*ctx->owner, channel, duration);
}

void PlayerCombatTimer::Arm(StateControl* ctx) {
  using namespace combat_timers;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return;
  bool keepOnHard = false;
  player->GetStateControlBool(kEntryKeepOnHard, &keepOnHard, Player::kMergedController);
  // Leaves before anything is written, so the flag, the arm time and the channel all stay
  // untouched.
  if (keepOnHard && DamageServicesSlot().Get().Difficulty() == kHardDifficulty) return;
  player->combat->SetActivityFlags(kArmedBit, true);
  // Without a value for entry 491 the earlier arm time stays.
  if (HasValue(ctx, kEntryArmTime)) player->combat->armTime = ReadFloat(ctx, kEntryArmTime, kOpenDuration);
  if (ReadBool(ctx, kEntryStartsChannel, true)) Start(ctx, kArmChannel, kOpenDuration);
}

void CombatTimer_StartChannel_Enter(StateControl* ctx) {
  using namespace combat_timers;
  int32_t channel = 0;
  if (ReadChannel(ctx, kEntryStartChannel, &channel)) PlayerCombatTimer::Start(ctx, channel, kOpenDuration);
}

void CombatTimer_Arm_Exit(StateControl* ctx) { PlayerCombatTimer::Arm(ctx); }

void CombatTimer_ArmOnFirstFrame(StateControl* ctx) {
  // Testing for equality keeps later frames of the same visit from arming again.
  if (ctx->framesInState == 1) PlayerCombatTimer::Arm(ctx);
}

void CombatTimer_ArmOnce_Reset(StateControl* ctx) { ctx->work.activity.combatArmedOnce = 0; }

void CombatTimer_ArmOnce_Update(StateControl* ctx) {
  using namespace combat_timers;
  uint8_t& armed = ctx->work.activity.combatArmedOnce;
  if (armed != 0 || ctx->timeInState < ReadFloat(ctx, kEntryArmDelay, 0.0f)) return;
  PlayerCombatTimer::Arm(ctx);
  // Set whether or not Arm got past its own checks, so a refused arming is not tried again on the
  // next update.
  armed = 1;
}

}  // namespace zyn
