#pragma once
// The participants of the session: one PlayerInfo each, local or remote, drawn from a pool
// of preallocated records. Four lists: remote, local, the free pool and the restored records
// (those a restore brought back, taken again by their slot).
//
//   zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();   // made on first use, pool of 8
//   zyn::PlayerInfo* info = nullptr;
//   if (infos.AcquireLocal(slot, &info) == 0) ...
//   infos.Release(info);                                       // back to the pool
//   std::vector<uint8_t> block(infos.GetSaveRecordSize());       // the save block of the
//   infos.WriteSaveRecord(block.data(), block.size());           // local records' traits

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {

class NetPlayerInfoFields;

/// A participant the session hands over: its slot, network id and names, and the words its
/// record and its replicated player-info start with.
struct NetworkParticipantRequest {
  uint8_t slot = 0;
  uint32_t networkId = 0;
  const uint32_t* defaultWords = nullptr;  ///< two words; null: both 0
  uint32_t netRecordWords[2] = {};         ///< handed to the replicated player-info
  const char16_t* name = nullptr;          ///< null: the name stays empty
  const char16_t* secondName = nullptr;
  PlayerInfo** out = nullptr;  ///< receives the record on success (may be null)
};

class PlayerInfoList {
 public:
  static constexpr uint32_t kPoolFill = 8;
  /// Results of AcquireLocal.
  static constexpr uint32_t kAcquired = 0;
  static constexpr uint32_t kNoRecord = 1;
  /// Result of AcquireFromNetwork when the record's replicated player-info was not made.
  static constexpr uint32_t kNoNetRecord = 2;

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
  /// A pool record for a participant met through the network; in a session its replicated
  /// player-info is made too. It joins the local or the remote list by its network id:
  /// kAcquired. When the replicated player-info is not made, the record goes back, reset, to
  /// the end of the pool: kNoNetRecord.
  uint32_t AcquireFromNetwork(const NetworkParticipantRequest& request);
  /// The record of the replicated player-info's network id, bound to it again; without one a
  /// pool record bound to it joins the local or the remote list.
  PlayerInfo* AcquireForNetPlayerInfo(NetPlayerInfoFields& net);
  /// Takes a record out of its list (local or remote), resets it and returns it to the pool;
  /// a local record's player instance is released first. Nothing for null or a record that
  /// is in neither list.
  void Release(PlayerInfo* record);
  /// Offline: Release and 0. In a session nothing (the host removes through the record's
  /// replicated object).
  uint32_t Remove(PlayerInfo* record, uint32_t reason);
  /// Joins this machine's player: the lowest free local slot gets a local record (the slot
  /// is given back when no record is left), which keeps the start index and queues its
  /// character at that start point. Nothing when no slot is free, while the join-blocked
  /// flag is set or while the game is in its main-menu state.
  void JoinLocal(uint8_t startIndex);
  /// The shell's session-change callback (both words ignored), offline and unless the
  /// top-level state machine is busy: with no local record this machine's player joins at
  /// start index 0; otherwise the local records without a player spawn at their start.
  void OnSessionChange(uint32_t event = 0, void* data = nullptr);
  /// Binds a character of this machine to its record: the first local record without a
  /// player (offline, this machine's player takes its slot first when it has none, without a
  /// character being spawned). Nothing for a remote player or one already bound.
  void BindLocalPlayer(Player& player);
  /// Keeps a record (from the pool) as restored for its slot.
  void AddRestored(PlayerInfo* record);
  /// Every record back to the pool (a reset).
  void ReleaseAll();

  /// The first local record of the slot; null when none (remote records are not searched).
  PlayerInfo* FindBySlot(int32_t slot) const;
  /// The first record of the local list, then of the remote list, with the network id.
  PlayerInfo* FindByNetId(uint32_t networkId) const;
  /// The first record of the local list, then of the remote list, bound to the player; null
  /// when none is (or for null).
  PlayerInfo* FindByPlayer(const Player* player) const;
  /// This machine's record: in a session the record of the local station's id, offline the
  /// local record of slot 0.
  PlayerInfo* GetLocalPlayerInfo() const;
  /// A record for a slot met in saved data: the local record of the slot (inLocal set), else
  /// a restored one, else the pool's first moved to the restored list (restored set); null
  /// when the pool is empty. The out flags may be null.
  PlayerInfo* FindOrTakeBySlot(int32_t slot, bool* inLocal, bool* restored);

  /// Header bytes of the save block; its third word is the entry count.
  static constexpr uint32_t kSaveHeaderSize = 12;
  /// Bytes of one entry: the slot word and the trait-set image.
  static constexpr uint32_t kSaveEntrySize = 4 + sizeof(PlayerTraitSetImage);
  /// local count x 544 + 12.
  uint32_t GetSaveRecordSize() const { return local_.Count() * kSaveEntrySize + kSaveHeaderSize; }
  /// Writes the entry count into the third header word and one entry per local record, in
  /// list order (the first two header words are the caller's). Returns the count; 0 and
  /// nothing written when size is below GetSaveRecordSize.
  uint32_t WriteSaveRecord(uint8_t* block, uint32_t size) const;
  /// Copies the trait sets of a save block over the records of their slots (taken from the
  /// pool when not met yet); a record already in the local list gets its profile made. False,
  /// with nothing changed, when the block is shorter than its header or than its count of
  /// entries says.
  bool RestoreTraitSets(const uint8_t* block, uint32_t size);
  /// Copies a saved collectible table over the trait set of the slot's record.
  void RestoreSecondTable(const CollectibleFlags& image, int32_t slot);
  /// With exactly one local record: its collectible flags and its slot (-1 when it is not
  /// local). Otherwise nothing is written.
  void ReadSinglePlayerRecord(CollectibleFlags* destination, int32_t* slot) const;
  /// Resets the trait set of every local record.
  void ResetAllTraitSets();
  /// Requests the character of every local record again, in list order.
  void RecreateAll();
  /// Every local record without a player queues its character at its start point.
  void SpawnUnbound();

  Array<PlayerInfo*>& Remote() { return remote_; }
  Array<PlayerInfo*>& Local() { return local_; }
  Array<PlayerInfo*>& Pool() { return pool_; }
  Array<PlayerInfo*>& Restored() { return restored_; }

 private:
  // The pool's first record, reset, refilled first when empty; null when none.
  PlayerInfo* TakeFromPool();
  // The lowest free local slot with its local record; the slot is given back and null
  // returned when no record is left, null when no slot is free.
  PlayerInfo* TakeLocalSlot();

  Array<PlayerInfo*> remote_;
  Array<PlayerInfo*> local_;
  Array<PlayerInfo*> pool_;
  Array<PlayerInfo*> restored_;
};

/// The list, made on first use (after the player list).
PlayerInfoList& GetPlayerInfoList();

}  // namespace zyn
