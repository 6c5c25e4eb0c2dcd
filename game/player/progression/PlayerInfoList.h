#pragma once
// The participants of the session: one PlayerInfo each, local or remote, drawn from a pool
// of preallocated records. Four lists: remote, local, the free pool and the restored records
// (those a restore brought back, taken again by their slot).
//
//   zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();   // made on first use, pool of 8
//   zyn::PlayerInfo* info = nullptr;
//   if (infos.AcquireLocal(slot, &info) == 0) ...
//   infos.Release(info);                                       // back to the pool

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {

class PlayerInfoList {
 public:
  static constexpr uint32_t kPoolFill = 8;
  /// Results of AcquireLocal.
  static constexpr uint32_t kAcquired = 0;
  static constexpr uint32_t kNoRecord = 1;

  /// The pool filled with 8 records.
  PlayerInfoList();
  ~PlayerInfoList();
  PlayerInfoList(const PlayerInfoList&) = delete;
  PlayerInfoList& operator=(const PlayerInfoList&) = delete;

  /// When the pool is empty, puts n new records in it.
  void FillPool(uint32_t n);
  /// A local record for a slot: the restored record of that slot when there is one, else
  /// the pool's first (reset; the pool refilled first when empty). Writes it to out (when
  /// given); kAcquired, or kNoRecord.
  uint32_t AcquireLocal(int32_t slot, PlayerInfo** out);
  /// Takes a record out of its list (local or remote), resets it and returns it to the pool;
  /// a local record's player instance is released first. Nothing for null or a record that
  /// is in neither list.
  void Release(PlayerInfo* record);
  /// Offline: Release and 0. In a session nothing (the host removes through the record's
  /// replicated object).
  uint32_t Remove(PlayerInfo* record, uint32_t reason);
  /// Keeps a record (from the pool) as restored for its slot.
  void AddRestored(PlayerInfo* record);
  /// Every record back to the pool (a reset).
  void ReleaseAll();

  Array<PlayerInfo*>& Remote() { return remote_; }
  Array<PlayerInfo*>& Local() { return local_; }
  Array<PlayerInfo*>& Pool() { return pool_; }
  Array<PlayerInfo*>& Restored() { return restored_; }

 private:
  // The pool's first record, reset, refilled first when empty; null when none.
  PlayerInfo* TakeFromPool();

  Array<PlayerInfo*> remote_;
  Array<PlayerInfo*> local_;
  Array<PlayerInfo*> pool_;
  Array<PlayerInfo*> restored_;
};

/// The list, made on first use (after the player list).
PlayerInfoList& GetPlayerInfoList();

}  // namespace zyn
