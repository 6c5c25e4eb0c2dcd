/*
 * Answers the vision mode's questions about players by reading the player list, each player's
 * instinct record, the status reads, the progression data and the network service. It keeps no
 * state of its own, so each call reflects the records at that moment.
 */
#include "game/render/vision/VisionModePlayers.h"

#include "game/components/Traits.h"
#include "game/player/Player.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/reads/PlayerStatusReads.h"

namespace zyn {

uint32_t PlayerVisionModePlayers::CollectLocalPlayers(VisionPlayerInput* out, uint32_t capacity) {
  if (out == nullptr || capacity == 0) return 0;
  const PlayerList& list = GetPlayerList();
  uint32_t indices[kVisionLocalPlayers];
  // Bounded by the size of indices as well as by the caller's buffer: a capacity of 8 still asks
  // for 4.
  const uint32_t wanted = capacity < kVisionLocalPlayers ? capacity : kVisionLocalPlayers;
  const uint32_t count = list.CollectPlayerIndices(indices, wanted, Player::kControlLocal);
  uint32_t written = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Player* player = list.GetPlayer(indices[i]);
    // Players without an instance are skipped after the limit was applied, so the result can be
    // shorter than count, but it has no gaps.
    if (player == nullptr || player->instance == nullptr) continue;
    const PlayerInstinctInput& instinct = player->instinct;
    out[written++] = {player->instance, instinct.visionSlot, instinct.pressed != 0, instinct.held != 0,
                      instinct.InstinctAllowed()};
  }
  return written;
}

int32_t PlayerVisionModePlayers::VisionSlotOf(const Instance& player) {
  const Player* record = Player::Of(&player);
  return record != nullptr ? record->instinct.visionSlot : 0;
}

bool PlayerVisionModePlayers::IsInstinctBlocked(const Instance& instance) {
  const Player* record = Player::Of(&instance);
  return record != nullptr && record->instinct.blocked != 0;
}

bool PlayerVisionModePlayers::HasHudElement(Instance& instance, int32_t element) {
  return GetPlayerStatusReads().HasHudElement(instance, element);
}

bool PlayerVisionModePlayers::HasInstinctTrait(const Instance& instance) {
  const uint16_t trait = ProgressionData::Current().GetInstinctTrait();
  // When the progression data names no trait the answer is false, and the character is not asked.
  return trait != ProgressionData::kNone && CharacterHasTrait(&instance, trait);
}

bool PlayerVisionModePlayers::IsOffline() { return GetPlayerNetwork().IsOffline(); }

ServiceSlot<VisionModePlayers>& VisionModePlayersSlot() {
  // Declared before the slot that is built from it, so it is constructed first and destroyed last.
  static PlayerVisionModePlayers players;
  static ServiceSlot<VisionModePlayers> slot(players);
  return slot;
}

}  // namespace zyn
