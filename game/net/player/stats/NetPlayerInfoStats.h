#pragma once
// A player's match statistics: dataset 7 of the player-info and, in a session, the store the
// gameplay code reports the player's actions to. Only the host changes it: actions go into
// the replicated lists at once, scoring moments gather in a batch that a commit folds into
// the totals, the scoring and level events and the update request. Every other station
// receives the dataset; the player's own station replays what is new (highlights, action
// entries, collectibles, experience) into her profile.
//
//   stats.AddExperience(50, 5);
//   stats.SetPrimaryEvent(eventId);
//   stats.CommitActions(textId);   // m_xp += 50, one action entry, the update requested
//
// Packed words: a highlight is text id (13 bits) | points (12) | repeat count (7); an action
// entry is event id (15 bits) | plain-event bit | points (16); an action-vector value is
// repeat count (8 bits) over the action's value (24). Points beyond their bits saturate.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "game/net/generated/NetPlayerInfoStats_DDL.h"
#include "game/net/player/NetPendingQueue.h"
#include "game/player/progression/NoticeableActionStorage.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {

class NetPlayerInfo;

class NetPlayerInfoStats : public Corvane::_DS_NetPlayerInfoStats, public INoticeableActionStorage {
 public:
  static constexpr uint32_t kTextIdBits = 13;
  static constexpr uint32_t kHighlightPointsShift = 13;
  static constexpr uint32_t kHighlightPointsMax = 0xFFF;
  static constexpr uint32_t kHighlightCountShift = 25;
  static constexpr uint32_t kHighlightCountMax = 127;
  static constexpr uint32_t kEventIdMask = 0x7FFF;
  static constexpr uint32_t kPlainEventBit = 0x8000;
  static constexpr uint32_t kEntryPointsShift = 16;
  static constexpr uint32_t kEntryPointsMax = 0xFFFF;
  static constexpr uint32_t kActionValueMask = 0xFFFFFF;
  static constexpr uint32_t kActionCountShift = 24;
  /// The collectible ids a profile holds, and the noticeable-action pairs it keeps.
  static constexpr uint32_t kProfileCollectibles = 256;
  static constexpr uint32_t kProfileActionPairs = 64;
  /// The game mode whose round reset always clears the team score.
  static constexpr int32_t kTeamScoreResetMode = 11;
  /// The id of an unset event or collectible.
  static constexpr int16_t kNone = -1;
  /// The session state in which received statistics are no longer looked at (leaving).
  static constexpr uint16_t kLeavingState = 15;

  /// Entry kinds of a commit, as the rules are told.
  enum EntryKind : uint32_t { kHighlightEntry = 0, kSecondaryEntry = 1, kPrimaryEntry = 2 };
  /// The progression table that names the events of action entries.
  static constexpr uint32_t kEventTable = 1;

  /// One line of a player's round summary: a highlight (kind 0) with its repeat count and
  /// points, or an event with the number of its entries and the points of the last, kind 2
  /// for a plain event and 1 for a checked one; the text is the localised one.
  struct SummaryRecord {
    static constexpr uint32_t kHighlight = 0;
    static constexpr uint32_t kCheckedEvent = 1;
    static constexpr uint32_t kPlainEvent = 2;
    uint32_t kind = kHighlight;
    uint8_t count = 0;
    uint32_t points = 0;
    const char* text = nullptr;
  };

  NetPlayerInfoStats();
  NetPlayerInfoStats(const NetPlayerInfoStats&) = delete;
  NetPlayerInfoStats& operator=(const NetPlayerInfoStats&) = delete;

  /// The player-info that holds this dataset (set by it once).
  void SetOwner(NetPlayerInfo* owner) { owner_ = owner; }
  /// The handle of the player's character instance; {0, 0} when none.
  void SetPlayerInstance(InstanceHandle player) { player_ = player; }
  InstanceHandle GetPlayerInstance() const { return player_; }
  /// Marks the dataset to go out and raises the statistics event with the player-info.
  bool RequestUpdate();
  /// Whether the team score changed since last asked; asking clears the mark.
  bool TakeScoreChanged();

  // The storage.
  void ResetStats(bool round, bool match, bool keepTeamScore) override;
  bool IsOfflineStorage() const override { return false; }
  void WriteProgressToProfile(PlayerInfo& record) override;
  void GiveCollectiblesToProfile(PlayerInfo& record) override;
  int32_t GetStat(uint32_t key) const override;
  /// Host only.
  void SetStat(uint32_t key, int32_t value) override;
  uint8_t GetStatFlag(uint32_t key) const override;
  /// Host only.
  void SetStatFlag(uint32_t key, uint8_t flag) override;
  const Array<NoticeableAction>* GetNoticeableActions(uint32_t type) const override;
  void AddNoticeableAction(uint32_t type, InstanceHandle instance, int32_t value) override;
  void AddTeamScore(int32_t points) override { batch_.teamScore += points; }
  void AddIndividualScore(int32_t points) override { batch_.individualScore += points; }
  void AddExperience(int32_t xp, int32_t score) override;
  void AddSalvage(int32_t amount) override { batch_.salvage += amount; }
  void SetPrimaryEvent(int16_t id) override { primaryEvent_ = id; }
  void SetSecondaryEvent(int16_t id) override { secondaryEvent_ = id; }
  /// Host only; answers -1.
  int32_t CommitActions(int32_t textId) override;
  void SetLastIncapacitator(NetPlayerInfoFields* player, uint32_t time, int32_t damageType) override;
  NetPlayerInfoFields* GetLastIncapacitator() const override;
  uint32_t GetLastIncapacitatedTime() const override;
  int32_t GetLastIncapacitatedDamageType() const override;
  void SetLastDeathTime(uint32_t time) override;
  uint32_t GetLastDeathTime() const override { return m_lastWasKilledOrIncapacitatedTimeStamp; }
  PendingQueue* GetPendingQueue(uint32_t kind) override { return kind == kDeathQueue ? &pending_ : nullptr; }

  /// The collectible the next commit appends.
  void SetCollectibleToAdd(int16_t id) { collectibleToAdd_ = id; }
  bool HasCollectible(uint32_t id) const;
  /// Host: adds to the team score at once, outside a batch.
  void AddTeamScoreNow(int16_t points);
  /// True when the named collection set exists and every item of it is collected.
  bool HasCollectionSet(const char* name) const;
  /// The round's summary into `out` (emptied first): every highlight in order, then one line
  /// per progression event the entries name, in the order of their first entry; events the
  /// progression data does not know, and checked events without points, give none.
  void BuildSummary(Array<SummaryRecord>& out) const;
  /// End of a round, on the player's own station: each plain event entry whose event counts
  /// in a profile counter adds 1 to it.
  void AddProfileCounters();

  // The host's side of the player-info's progression calls.
  /// Experience, prestige and salvage as the player's profile holds them, with its collected
  /// ids and noticeable-action pairs {id, value}. Ids past the profile's 256 are skipped and
  /// pairs past its 64 ignored: the list comes from the player's station.
  void ApplyInitialProgression(int32_t xp, int32_t prestige, int32_t salvage, const Corvane::MemberVector<int32_t>& ids,
                               const Corvane::MemberVector<int32_t>& pairs);
  void SetXp(int32_t xp);
  void SetSalvage(int32_t salvage);
  void SetPrestige(int32_t prestige);
  /// Adds salvage and commits it.
  void AdjustSalvage(int16_t delta);

  // The dataset's hooks.
  void BeforeOperation(Corvane::DOOperation& operation) override;
  void AfterOperation(Corvane::DOOperation& operation) override;
  /// Become master: the value table and the recent lists rebuilt from the replicated lists.
  void RebuildFromVectors();
  /// A received update on the player's own station: what is new is shown and kept.
  void Replay();

 private:
  struct Batch {
    int32_t teamScore = 0;
    int32_t individualScore = 0;
    int32_t xp = 0;
    int32_t salvage = 0;
    int32_t scoreFromXp = 0;
  };
  /// Tells the rules what a commit brought and, when it added salvage, the noticeable-action
  /// manager the new total.
  void ReportCommit(const Batch& batch, int32_t textId, uint32_t entryKind);
  static bool IsHost();
  /// The replicated list of an action type; null for the assist type and past the last.
  Corvane::MemberVector<int32_t>* ActionVector(uint32_t type);
  /// Adds to the round's counter of the type; kill, assist and did-incapacitate only against
  /// a hostile instance.
  void Count(uint32_t type, const Instance* other);
  bool IsHostileTo(const Instance* other) const;
  void AddHighlight(int32_t textId, int32_t points);
  void SendScored(int32_t points) const;
  void CheckLevelChange(int32_t oldXp, int32_t newXp) const;
  /// The HUD's popups, on the player's own station only: a score popup of points and a text,
  /// and the popup of an action entry (a checked event's only when the event is not silent).
  void ShowScorePopup(int32_t points, int32_t textId) const;
  void ShowEntryPopup(uint32_t entry) const;
  /// The HUD marker of the player when she plays here; 0 otherwise.
  uint32_t LocalMarker() const;

  /// The player's record when the player plays here (the profile is hers), else null.
  PlayerInfo* LocalRecord() const;
  void ClearBatch();

  NetPlayerInfo* owner_ = nullptr;
  Batch batch_;
  int16_t primaryEvent_ = kNone;
  int16_t secondaryEvent_ = kNone;
  int16_t collectibleToAdd_ = kNone;
  uint32_t shownEntries_ = 0;
  uint32_t shownCollectibles_ = 0;
  int32_t shownXp_ = 0;
  int32_t teamScoreBefore_ = 0;
  uint8_t scoreChanged_ = 0;
  HashMap<uint32_t, PlayerStatValue> actions_;
  Array<NoticeableAction> recent_[kActionTypes];
  InstanceHandle player_ = {0, 0};
  NetPendingQueue pending_;
  Array<int32_t> shownHighlights_;
};

}  // namespace zyn
