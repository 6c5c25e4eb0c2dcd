/*
 * Small reads and writes on the shared game-flow record and on a player, so callers need not know
 * the layout of either.
 */
#include "game/shell/loop/GameFlowSwitches.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {

namespace {

constexpr int32_t kNoPlayerRecordWord = -1;

}  // namespace

void SetHoldFrameLoop(bool hold) { GetGameFlowState().holdFrameLoop = hold ? 1 : 0; }

// Sets one bit and leaves the other frame flags alone; calling it twice changes nothing more.
void SetWorldTimeFrozen() { GetGameFlowState().flagsA |= kFlagsAWorldTimeFrozen; }

bool IsPlayerInPlayState(const Player* player) {
  const uint8_t state = GetGameFlowState().worldState;
  if (state != kWorldPausedOrLoading && state != kWorldHeldByMenu) return false;
  return player != nullptr && player->instance != nullptr && (player->instance->flags & Instance::kPlayerFlag) != 0;
}

int32_t GetPlayerRecordWord(const Player* player) {
  // A stored word of -1 cannot be told from these cases.
  if (player == nullptr || player->skip || player->record == nullptr) return kNoPlayerRecordWord;
  return player->record->sharedWord;
}

}  // namespace zyn
