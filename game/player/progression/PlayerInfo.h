#pragma once
// The per-participant record that outlives the character object: its slot, network id,
// local flag, names, trait table, statistic map and noticeable actions, and the player it is
// bound to. Records live in the player-info list's pool and move between its lists; they
// are never freed while the list exists.
//
//   zyn::PlayerInfo* info = nullptr;
//   if (zyn::GetPlayerInfoList().AcquireLocal(slot, &info) == 0) info->SetPlayer(player);
//   info->SetStat(key, info->GetStat(key) + 1);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/NoticeableActionStorage.h"

namespace zyn {

class NetPlayerInfoFields;
class Player;
class PlayerProfile;

/// The value and flag of one statistic; a new entry is {0, 1}.
struct PlayerStatValue {
  int32_t value = 0;
  uint8_t flag = 1;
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

class PlayerInfo final : public INoticeableActionStorage {
 public:
  static constexpr uint32_t kMaxNameCharacters = 192;
  /// The longest second name the record keeps (its field holds one more for the terminator).
  static constexpr uint32_t kMaxSecondNameCharacters = 255;
  /// Type byte of a record not bound to a replicated player-info.
  static constexpr uint8_t kNoType = 255;
  /// The nil user id.
  static constexpr uint64_t kNilUserId = 0;

  PlayerInfo();
  /// Unlinks the profile that shows the record.
  ~PlayerInfo() override;
  PlayerInfo(const PlayerInfo&) = delete;
  PlayerInfo& operator=(const PlayerInfo&) = delete;

  /// Clears everything but the record's place in the lists.
  void Reset();
  /// Binds the record to a player (null: none); a local record bound to a player gets its
  /// profile made when it has none.
  void SetPlayer(Player* bound);
  /// Binds the record to its replicated player-info (null: unbinds): slot, type, station,
  /// user id and names are copied, the record is local unless a local station exists with
  /// another id, and a local record's profile is made and its data sent to the object.
  void BindNetPlayerInfo(NetPlayerInfoFields* net);
  /// Whether a participant of this network id plays on this machine: true unless a local
  /// station exists whose id differs.
  static bool IsLocalNetworkId(uint32_t id);
  /// The display name, cut to kMaxNameCharacters; null: empty.
  void SetName(const char16_t* text);
  /// Keeps a second name of at most kMaxSecondNameCharacters characters whole, with its
  /// terminator, and answers the address just past the given text's terminator; a longer
  /// text, or none, leaves the field as it was and is answered unchanged.
  const char16_t* SetSecondName(const char16_t* text);
  /// Hands the player spawner a request for the character of the creation fields (player
  /// null until it is born); nothing is queued for an object id of 0.
  void RequestCreation();
  /// Queues the character at the start point of the record's start index (nothing without
  /// one): at the save glue's checkpoint spawn record when it holds one, else at the start
  /// point's position and rotation.
  void SpawnAtStart(int32_t slot);
  /// Counts a gained trait (and its class 0-6) and reports the purchase; only for a local
  /// record with a player.
  void ReportTraitPurchase(uint32_t trait);
  /// Refills the statistic map from a save record's area: triples in order up to the first
  /// zero key or the 64th.
  void RestoreStats(const SavedPlayerStats& saved);
  /// Writes the map into a save record's area when it holds fewer than 64 entries, the rest
  /// of the area zeroed; with 64 or more the whole area is zeroed (restored as empty).
  void CopyStats(SavedPlayerStats* destination) const;
  /// The record's profile, asking for it first when missing; null for a remote record (which
  /// never gets one).
  PlayerProfile* GetProfile();
  /// Zeroes the trait flags, the collectible flag bytes and the trait counters.
  void ResetTraitSet() { traits.ResetCounters(); }
  /// Entries of the statistic map.
  uint32_t StatCount() const { return stats_.Count(); }

  /// Only a match reset clears the record's values and flags.
  void ResetStats(bool round, bool match, bool keepTeamScore) override;
  bool IsOfflineStorage() const override { return true; }
  // Offline, experience, salvage and collectibles are the profile's own: nothing to hand over.
  void WriteProgressToProfile(PlayerInfo& /*record*/) override {}
  void GiveCollectiblesToProfile(PlayerInfo& /*record*/) override {}
  int32_t GetStat(uint32_t key) const override;
  void SetStat(uint32_t key, int32_t value) override;
  uint8_t GetStatFlag(uint32_t key) const override;
  void SetStatFlag(uint32_t key, uint8_t flag) override;
  const Array<NoticeableAction>* GetNoticeableActions(uint32_t type) const override;
  void AddNoticeableAction(uint32_t type, InstanceHandle instance, int32_t value) override;
  // Scores, batches, incapacitators and pending deaths are kept only in a match.
  void AddTeamScore(int32_t /*points*/) override {}
  void AddIndividualScore(int32_t /*points*/) override {}
  void AddExperience(int32_t /*xp*/, int32_t /*score*/) override {}
  void AddSalvage(int32_t /*amount*/) override {}
  void SetPrimaryEvent(int16_t /*id*/) override {}
  void SetSecondaryEvent(int16_t /*id*/) override {}
  int32_t CommitActions(int32_t /*textId*/) override { return -1; }
  void SetLastIncapacitator(NetPlayerInfoFields* /*player*/, uint32_t /*time*/, int32_t /*damageType*/) override {}
  NetPlayerInfoFields* GetLastIncapacitator() const override { return nullptr; }
  uint32_t GetLastIncapacitatedTime() const override { return 0; }
  int32_t GetLastIncapacitatedDamageType() const override { return -1; }
  void SetLastDeathTime(uint32_t /*time*/) override {}
  uint32_t GetLastDeathTime() const override { return 0; }
  PendingQueue* GetPendingQueue(uint32_t /*kind*/) override { return nullptr; }

  int32_t slot = -1;
  uint32_t networkId = 0;
  bool local = true;
  uint8_t typeByte = kNoType;
  uint8_t startIndex = 0;
  int32_t objectIdOverride = 0;
  uint64_t userId = kNilUserId;
  uint32_t defaultWords[2] = {};
  char16_t name[kMaxNameCharacters + 1] = {};
  char16_t secondName[kMaxSecondNameCharacters + 1] = {};
  PlayerTraitSet traits;
  Player* player = nullptr;
  NetPlayerInfoFields* netInfo = nullptr;  ///< the replicated player-info, null offline
  /// The profile that shows this record (it points back here); null until made, and always
  /// for a remote record.
  PlayerProfile* profile = nullptr;
  // Where and what the character is (re-)created as: captured from the bound player.
  int32_t creationUnitId = 0;
  int32_t creationObjectId = 0;  ///< 0: no creation
  Vector3 creationPosition = {};
  Euler creationRotation = {0, 0, 0, kEulerOrderDefault};

 private:
  HashMap<uint32_t, PlayerStatValue> stats_;
  Array<NoticeableAction> actions_[kActionTypes];
};

}  // namespace zyn
