#pragma once
// The per-participant record that outlives the character object: its slot, network id,
// local flag, names, trait table and statistic map, and the player it is bound to. Records
// live in the player-info list's pool and move between its lists; they are never freed
// while the list exists.
//
//   zyn::PlayerInfo* info = nullptr;
//   if (zyn::GetPlayerInfoList().AcquireLocal(slot, &info) == 0) info->SetPlayer(player);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/player/PlayerTraitSet.h"

namespace zyn {

class Player;

/// One entry of a player's statistic map.
struct PlayerStat {
  uint32_t key;
  int32_t value;
  uint8_t flag;
};

/// The statistics area of a save record: up to 64 triples, ended early by a zero key.
struct SavedPlayerStats {
  static constexpr uint32_t kMaxStats = 64;
  struct Triple {
    uint32_t key;
    int32_t value;
    uint8_t flag;
    uint8_t pad[3];
  };
  Triple stats[kMaxStats];
};
static_assert(sizeof(SavedPlayerStats) == 64 * 12);

class PlayerInfo {
 public:
  static constexpr uint32_t kMaxNameCharacters = 192;

  /// Clears everything but the record's place in the lists.
  void Reset();
  /// Binds the record to a player (null: none).
  void SetPlayer(Player* bound) { player = bound; }
  /// Refills the statistic map from a save record's area.
  void RestoreStats(const SavedPlayerStats& saved);
  /// The map's entry of a key, or null.
  const PlayerStat* FindStat(uint32_t key) const;

  int32_t slot = -1;
  uint32_t networkId = 0;
  bool local = true;
  uint32_t defaultWords[2] = {};
  char16_t name[kMaxNameCharacters + 1] = {};
  char16_t secondName[kMaxNameCharacters + 1] = {};
  PlayerTraitSet traits;
  Array<PlayerStat> stats;
  Player* player = nullptr;
};

}  // namespace zyn
