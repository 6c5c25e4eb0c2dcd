/*
 * Keeps one player's match statistics on the host and turns gameplay reports into replicated
 * fields, events and profile writes. Reported actions go straight into a local recent list, a
 * packed replicated list and the round counters, while points, experience, salvage and event ids
 * wait in batch_ until CommitActions folds them into the totals. Stat values live twice, in
 * actions_ for lookup and in replicated pair lists for the other stations, so a change must reach
 * both. Mutators end in RequestUpdate, which sends the dataset out and tells the local session.
 * The totals must be in place before the profile is written, because those writes read the member
 * fields.
 */
#include "game/net/player/stats/NetPlayerInfoStats.h"

#include <algorithm>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/stats/StatsPairs.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/ui/match/HudMatchScores.h"
#include "game/ui/utilities/Alliances.h"
#include "net/objects/RefTemplate.h"

namespace zyn {
namespace {

// Room for a round without regrowing the replicated lists.
constexpr uint32_t kCollectibleRoom = 16;
constexpr uint32_t kEntryRoom = 64;
// Counted in integers, and a pair takes two of them, so this gives room for 128 keys.
constexpr uint32_t kActionPairRoom = 256;
constexpr uint32_t kHighlightRoom = 64;
constexpr uint32_t kBusyVectorRoom = 64;
constexpr uint32_t kFlagVectorRoom = 32;
constexpr uint32_t kDestroyVectorRoom = 16;
constexpr uint32_t kVectorRoom = 8;

/// `points` clamped into [0, max].
uint32_t Saturate(int32_t points, uint32_t max) {
  // Negative points must stop here: cast to unsigned they would become huge and saturate to the
  // maximum. With a maximum of 65535, -5 gives 0 and 70000 gives 65535.
  if (points <= 0) return 0;
  return std::min(static_cast<uint32_t>(points), max);
}

/// Sends a named event with one integer value to the instance (nothing without one).
void SendValueEvent(const char* name, InstanceHandle target, uint32_t kind, int32_t number) {
  // The handle is tested before the lookup, so a player without a character instance sends
  // nothing.
  Instance* instance = target.IsSet() ? GetInstance(target) : nullptr;
  if (instance == nullptr) return;
  AGValue value;
  value.kind = kind;
  value.words[0] = static_cast<uint32_t>(number);
  GetEventManager()->SendByName(name, instance, sizeof value, &value, 0);
}

}  // namespace

// The pending queue is bound to the replicated death list, so whatever it changes is dataset
// content and not a private copy.
NetPlayerInfoStats::NetPlayerInfoStats() : pending_(m_playerDeathPendingList) {
  // Every field the wire carries starts defined.
  m_assistKills = m_deaths = m_enemyKills = 0;
  m_didIncapacitate = m_individualScore = m_initialRoundXp = m_initialSalvage = 0;
  // -1 stands for no damage type, the same answer GetLastIncapacitatedDamageType gives when there
  // is no incapacitator.
  m_lastIncapacitatedDamageType = -1;
  m_lastIncapacitatedTimeStamp = m_lastIncapacitator = m_lastWasKilledOrIncapacitatedTimeStamp = 0;
  m_matchScoreFromXP = m_prestige = m_reviveGiven = m_reviveReceived = m_roundScoreFromXP = 0;
  m_salvage = m_teamScore = m_wasIncapacitated = m_xp = 0;
  m_collectibleVector.Reserve(kCollectibleRoom);
  m_achievementVector.Reserve(kEntryRoom);
  m_noticeableActionVector.Reserve(kActionPairRoom);
  m_noticeableActionEnableVector.Reserve(kActionPairRoom);
  m_highlightVector.Reserve(kHighlightRoom);
  for (uint32_t type = 0; type < kActionTypes; ++type) {
    Corvane::MemberVector<int32_t>* vector = ActionVector(type);
    if (vector == nullptr) continue;
    // These lists hold two integers per instance, so 64 serve 32 different instances, the flag
    // lists 16, the destroy list 8 and the remaining ones 4.
    const bool busy = type == kDeath || type == kPlace || type == kOpen;
    const bool flags = type == kDeliverFlag || type == kPickupFlag;
    vector->Reserve(busy ? kBusyVectorRoom : flags ? kFlagVectorRoom : type == kDestroy ? kDestroyVectorRoom : kVectorRoom);
  }
}

bool NetPlayerInfoStats::IsHost() { return NetManagerBase::IsHost(); }

// Hides the base call of the same name in order to add the local event. Without a session manager
// only the dataset is marked. The event carries owner_ as it stands, which is null until SetOwner
// was called.
bool NetPlayerInfoStats::RequestUpdate() {
  Corvane::DataSet::RequestUpdate();
  if (NetSessionManagerBase* sessions = FindSessionManager())
    sessions->RaiseEvent(dtp::kSessionPlayerStatsChanged, static_cast<void*>(owner_));
  return true;
}

// Reading clears the mark, so one change is reported to one caller only; a second reader would get
// false. A commit, AddTeamScoreNow and a received update set it.
bool NetPlayerInfoStats::TakeScoreChanged() {
  const bool changed = scoreChanged_ != 0;
  scoreChanged_ = 0;
  return changed;
}

// The constructor, the reset, the recording and the rebuild all reach the lists through this
// switch. An action type without a case here is therefore neither replicated, cleared nor restored
// on a new master.
Corvane::MemberVector<int32_t>* NetPlayerInfoStats::ActionVector(uint32_t type) {
  switch (type) {
    case kShoot: return &m_playerShootVector;
    case kHit: return &m_playerHitVector;
    case kKill: return &m_playerKillVector;
    case kDeath: return &m_playerDeathVector;
    case kPlace: return &m_playerPlaceVector;
    case kOpen: return &m_playerOpenVector;
    case kDestroy: return &m_playerDestroyVector;
    case kDeliverFlag: return &m_playerDeliverFlagVector;
    case kPickupFlag: return &m_playerPickupFlagVector;
    case kExplosionKill: return &m_playerExplosionKillVector;
    case kWasIncapacitated: return &m_playerWasIncapacitatedVector;
    case kDidIncapacitate: return &m_playerDidIncapacitateVector;
    case kWasRevived: return &m_playerWasRevivedVector;
    case kDidRevive: return &m_playerDidReviveVector;
    case kAttemptToRevive: return &m_playerAttemptToReviveVector;
    case kIsHit: return &m_playerIsHitVector;
    default: return nullptr;  // the assist type keeps no list, and past the last there is none
  }
}

// Resetting.

void NetPlayerInfoStats::ResetStats(bool round, bool match, bool keepTeamScore) {
  m_enemyKills = m_assistKills = m_deaths = 0;
  m_wasIncapacitated = m_didIncapacitate = m_reviveReceived = m_reviveGiven = 0;
  // The caller's wish to keep the team score is overruled in the one mode that starts each round
  // from zero.
  if (!keepTeamScore || GetSessionGameMode() == kTeamScoreResetMode) m_teamScore = 0;
  m_individualScore = 0;
  m_roundScoreFromXP = 0;
  if (round || match) m_matchScoreFromXP = 0;
  if (match) {
    // Experience, prestige, salvage, stats and collectibles outlast a round and go only with the
    // match.
    m_xp = m_prestige = m_salvage = 0;
    m_noticeableActionVector.Clear();
    m_noticeableActionEnableVector.Clear();
    actions_.Clear();
    m_collectibleVector.Clear();
  }
  // The baselines are taken after the match block, so they hold the cleared totals. Round
  // experience is m_xp minus this baseline; taken earlier, a match reset would leave it negative.
  m_initialRoundXp = m_xp;
  m_initialSalvage = m_salvage;
  // What remains after the reset counts as already shown, so a later replay on this station does
  // not announce it as new.
  shownXp_ = m_xp;
  shownCollectibles_ = m_collectibleVector.Size();
  m_highlightVector.Clear();
  shownHighlights_.Clear();
  m_achievementVector.Clear();
  shownEntries_ = 0;
  for (uint32_t type = 0; type < kActionTypes; ++type) {
    if (Corvane::MemberVector<int32_t>* vector = ActionVector(type)) vector->Clear();
    // Cleared outside the null test, because the assist type has a recent list although it has no
    // replicated one.
    recent_[type].Clear();
  }
  pending_.Clear();
  m_lastIncapacitator = 0;
  m_lastIncapacitatedTimeStamp = 0;
  m_lastIncapacitatedDamageType = -1;
  m_lastWasKilledOrIncapacitatedTimeStamp = 0;
  // Points gathered but not yet committed are dropped, so they cannot leak into the next round.
  ClearBatch();
  RequestUpdate();
}

void NetPlayerInfoStats::ClearBatch() {
  batch_ = {};
  primaryEvent_ = secondaryEvent_ = collectibleToAdd_ = kNone;
}

// Action values and flags.

int32_t NetPlayerInfoStats::GetStat(uint32_t key) const {
  // A key that was never set reads as the default of PlayerStatValue, the same default SetStat
  // hands to UpsertPair.
  const PlayerStatValue* found = actions_.FindValue(key);
  return found != nullptr ? found->value : PlayerStatValue{}.value;
}

void NetPlayerInfoStats::SetStat(uint32_t key, int32_t value) {
  if (!IsHost()) return;
  // The table answers GetStat here, and the pair list carries the value to the other stations.
  // RebuildFromVectors restores the first from the second, so the two must be written together.
  actions_.FindOrInsert(key).value = value;
  UpsertPair(m_noticeableActionVector, key, value, PlayerStatValue{}.value);
  if (PlayerInfo* record = LocalRecord()) WriteProgressToProfile(*record);
  RequestUpdate();
}

uint8_t NetPlayerInfoStats::GetStatFlag(uint32_t key) const {
  const PlayerStatValue* found = actions_.FindValue(key);
  return found != nullptr ? found->flag : PlayerStatValue{}.flag;
}

void NetPlayerInfoStats::SetStatFlag(uint32_t key, uint8_t flag) {
  if (!IsHost()) return;
  // Any nonzero flag is stored as 1, in the table as well as in the list, so both compare equal.
  const uint8_t enabled = flag != 0 ? 1 : 0;
  actions_.FindOrInsert(key).flag = enabled;
  UpsertPair(m_noticeableActionEnableVector, key, enabled, PlayerStatValue{}.flag);
  RequestUpdate();
}

// Actions.

const Array<NoticeableAction>* NetPlayerInfoStats::GetNoticeableActions(uint32_t type) const {
  // Returns the live list, which later actions and resets change, so callers should read it at
  // once. The assist type has one too, though it stays on this station.
  return type < kActionTypes ? &recent_[type] : nullptr;
}

void NetPlayerInfoStats::AddNoticeableAction(uint32_t type, InstanceHandle instance, int32_t value) {
  if (type >= kActionTypes || !instance.IsSet() || instance.slotIndex >= kInstanceSlots) return;
  const Instance* other = GetInstance(instance);
  // The replicated list names instances by net handle, the only name another station can resolve.
  // An instance without one is ignored altogether, its counter included.
  if (other == nullptr || other->netHandle == 0) return;
  // Must run before the packing, since the repeat count it returns goes into the top byte.
  const uint8_t count = RecordRecentAction(recent_[type], instance, value);
  if (Corvane::MemberVector<int32_t>* vector = ActionVector(type)) {
    // A count of 3 and a value of 500 give 0x030001F4. The mask keeps the value from running into
    // the count.
    const uint32_t packed = static_cast<uint32_t>(count) << kActionCountShift | (static_cast<uint32_t>(value) & kActionValueMask);
    UpsertPair(*vector, other->netHandle, static_cast<int32_t>(packed), 0);
  }
  // Outside the list test, so that assists, which have no replicated list, are still counted.
  Count(type, other);
  RequestUpdate();
}

bool NetPlayerInfoStats::IsHostileTo(const Instance* other) const {
  // The round's counters are of hostile players: any other instance is no player's enemy.
  const Player* mine = player_.IsSet() ? Player::Of(GetInstance(player_)) : nullptr;
  const Player* theirs = other != nullptr ? Player::Of(other) : nullptr;
  // Both sides must resolve to players; a missing character on either side means not hostile, and
  // the kill does not count.
  if (mine == nullptr || theirs == nullptr) return false;
  const AllianceRelations relations{nullptr, !GameRulesManager::GetInstance().IsOfflineOrModeFlagSet()};
  return AreAlliancesHostile(static_cast<uint32_t>(mine->alliance), static_cast<uint32_t>(theirs->alliance), relations);
}

void NetPlayerInfoStats::Count(uint32_t type, const Instance* other) {
  switch (type) {
    case kKill: if (IsHostileTo(other)) ++m_enemyKills; break;
    case kAssist: if (IsHostileTo(other)) ++m_assistKills; break;
    case kDidIncapacitate: if (IsHostileTo(other)) ++m_didIncapacitate; break;
    // Deaths, incapacitations suffered and revives count whoever the other instance is, hostile or
    // not.
    case kDeath: ++m_deaths; break;
    case kWasIncapacitated: ++m_wasIncapacitated; break;
    case kWasRevived: ++m_reviveReceived; break;
    case kDidRevive: ++m_reviveGiven; break;
    default: break;
  }
}

// The batch.

void NetPlayerInfoStats::AddExperience(int32_t xp, int32_t score) {
  // Only gathers: m_xp and the score totals stay as they are until CommitActions. Several calls
  // before one commit add up and produce a single entry.
  batch_.xp += xp;
  batch_.scoreFromXp += score;
}

int32_t NetPlayerInfoStats::CommitActions(int32_t textId) {
  // A station that is not the host throws the batch away, so it cannot be committed later should
  // the station become host.
  if (!IsHost()) {
    ClearBatch();
    return -1;
  }
  // All steps work from this copy, so the amounts stay the same even if a call made on the way
  // touches batch_. The final ClearBatch drops anything added meanwhile.
  const Batch batch = batch_;
  if (batch.xp > 0) {
    // Runs before the totals change, because both calls need the old and the new value. With a
    // baseline of 1000, m_xp at 1200 and 50 gained, the thresholds see 200 to 250 and the level
    // check 1200 to 1250.
    const int32_t roundXp = m_xp - m_initialRoundXp;
    if (owner_ != nullptr) MultiplayerAdaptationManager::GetInstance().FireThresholds(*owner_, roundXp, roundXp + batch.xp);
    CheckLevelChange(m_xp, m_xp + batch.xp);
  }
  m_individualScore += batch.individualScore;
  m_xp += batch.xp;
  m_teamScore += batch.teamScore;
  m_salvage += batch.salvage;
  m_roundScoreFromXP += batch.scoreFromXp;
  m_matchScoreFromXP += batch.scoreFromXp;
  // Appended without a duplicate test; GiveCollectiblesToProfile skips ids the collection already
  // has.
  if (collectibleToAdd_ != kNone) m_collectibleVector.PushBack(collectibleToAdd_);
  const uint32_t entryPoints = Saturate(batch.xp, kEntryPointsMax) << kEntryPointsShift;
  // Also the kind reported when the commit adds no entry and no highlight at all.
  uint32_t entryKind = kHighlightEntry;
  // One commit yields at most one line: the primary event wins over the secondary, and the
  // highlight is used only when neither is set. The loser is cleared with the batch.
  if (primaryEvent_ != kNone) {
    // Event 7 with 50 experience becomes 0x00320007. As a secondary event the plain-event bit
    // makes it 0x00328007.
    const uint32_t entry = (static_cast<uint32_t>(primaryEvent_) & kEventIdMask) | entryPoints;
    m_achievementVector.PushBack(static_cast<int32_t>(entry));
    ShowEntryPopup(entry);
    entryKind = kPrimaryEntry;
  } else if (secondaryEvent_ != kNone) {
    const uint32_t entry = (static_cast<uint32_t>(secondaryEvent_) & kEventIdMask) | kPlainEventBit | entryPoints;
    m_achievementVector.PushBack(static_cast<int32_t>(entry));
    ShowEntryPopup(entry);
    entryKind = kSecondaryEntry;
  } else if (batch.xp > 0 && textId > 0) {
    AddHighlight(textId, batch.xp);
  }
  // A loss sets the mark too, though SendScored sends an event only for a gain.
  if (batch.teamScore != 0) {
    SendScored(batch.teamScore);
    scoreChanged_ = 1;
  }
  ReportCommit(batch, textId, entryKind);
  RequestUpdate();
  // Replay does not run on the master, so a player who plays on the host has her profile written
  // here, after the totals are final.
  if (PlayerInfo* record = LocalRecord()) {
    WriteProgressToProfile(*record);
    GiveCollectiblesToProfile(*record);
  }
  ClearBatch();
  return -1;
}

void NetPlayerInfoStats::ReportCommit(const Batch& batch, int32_t textId, uint32_t entryKind) {
  if (batch.salvage != 0) {
    Player* player = player_.IsSet() ? Player::Of(GetInstance(player_)) : nullptr;
    // The manager gets the new total, not the amount added, so this must follow the addition in
    // CommitActions.
    if (player != nullptr) GetNoticeableActionManager().ReportSalvage(*player, m_salvage);
  }
  if (owner_ == nullptr) return;
  PlayerStatsChange change;
  // Tells only whether there was score from experience, while the other fields carry the amounts.
  change.scoreFromXp = batch.scoreFromXp != 0;
  change.teamScore = batch.teamScore;
  change.individualScore = batch.individualScore;
  change.xp = batch.xp;
  change.textId = textId;
  change.entryKind = entryKind;
  GameRulesManager::GetInstance().OnPlayerStatsChanged(*owner_, change);
}

void NetPlayerInfoStats::AddHighlight(int32_t textId, int32_t points) {
  ShowScorePopup(points, textId);
  // Only the low 13 bits of the text id are kept, and the search compares the same bits, so stored
  // and new ids match.
  const uint32_t text = static_cast<uint32_t>(textId) & ((1u << kTextIdBits) - 1);
  for (uint32_t i = 0; i < m_highlightVector.Size(); ++i) {
    const auto word = static_cast<uint32_t>(m_highlightVector[i]);
    if ((word & ((1u << kTextIdBits) - 1)) != text) continue;
    const uint32_t count = word >> kHighlightCountShift;
    // The count occupies the top bits, so adding 1 << 25 raises it without touching text or
    // points. At 127 it stops, since one more would wrap it to 0. The points of the first
    // occurrence stay.
    if (count < kHighlightCountMax) m_highlightVector.Set(i, static_cast<int32_t>(word + (1u << kHighlightCountShift)));
    return;
  }
  // Text 100 with 50 points starts as 100 + 50 * 8192 + 33554432 = 33964132; a repeat makes it
  // 67518564.
  const uint32_t word = text | Saturate(points, kHighlightPointsMax) << kHighlightPointsShift | 1u << kHighlightCountShift;
  m_highlightVector.PushBack(static_cast<int32_t>(word));
}

void NetPlayerInfoStats::SendScored(int32_t points) const {
  if (points > 0) SendValueEvent("evMPPlayerScored", player_, AGValue::kInt, points);
}

void NetPlayerInfoStats::CheckLevelChange(int32_t oldXp, int32_t newXp) const {
  const uint32_t before = PlayerProfile::GetLevelForXP(oldXp);
  const uint32_t after = PlayerProfile::GetLevelForXP(newXp);
  // Only the level reached is reported: a jump from level 3 to 5 sends one event with 5. The
  // maximum-level event comes in addition, after it.
  if (before == after) return;
  SendValueEvent("evMPOnLevelChange", player_, AGValue::kUnsigned, static_cast<int32_t>(after));
  if (after == PlayerProfile::GetLevelCount()) SendValueEvent("evMPOnMaxLevel", player_, AGValue::kNone, 0);
  if (const uint32_t marker = LocalMarker()) GetHudMatchScores().SetPlayerLevel(marker, after);
}

void NetPlayerInfoStats::AddTeamScoreNow(int16_t points) {
  if (!IsHost()) return;
  // Bypasses batch_, so a batch being gathered stays untouched, and unlike a commit it does not
  // inform the rules.
  m_teamScore += points;
  SendScored(points);
  scoreChanged_ = 1;
  RequestUpdate();
}

// Collectibles and the profile.

bool NetPlayerInfoStats::HasCollectible(uint32_t id) const {
  const std::vector<int32_t>& ids = m_collectibleVector.Elements();
  return std::find(ids.begin(), ids.end(), static_cast<int32_t>(id)) != ids.end();
}

PlayerInfo* NetPlayerInfoStats::LocalRecord() const {
  const Instance* instance = player_.IsSet() ? GetInstance(player_) : nullptr;
  const Player* player = instance != nullptr ? Player::Of(instance) : nullptr;
  PlayerInfo* record = player != nullptr ? player->GetPlayerInfo() : nullptr;
  // A non-null result means the player plays on this station, which is what callers test before
  // they touch a profile.
  return record != nullptr && record->local ? record : nullptr;
}

void NetPlayerInfoStats::WriteProgressToProfile(PlayerInfo& record) {
  // Tested again because the storage interface lets callers pass any record, not just the one from
  // LocalRecord.
  if (!record.local) return;
  PlayerProfile* profile = record.GetProfile();
  if (profile == nullptr) return;
  profile->SetMpXP(m_xp);
  profile->SetMpSalvage(m_salvage);
}

void NetPlayerInfoStats::GiveCollectiblesToProfile(PlayerInfo& record) {
  // The checked events are marked gained (their low half, with the plain-event bit clear, is
  // not negative); plain events only count.
  if (PlayerProfile* profile = record.local ? record.GetProfile() : nullptr) {
    // Entry 0x00320007 gives award 7, while 0x00328007 has a negative low half and is skipped. The
    // whole list is walked on each call, so the same event is handed over again until a reset.
    for (const int32_t entry : m_achievementVector.Elements())
      if (static_cast<int16_t>(entry) >= 0) profile->GiveAward(static_cast<uint32_t>(entry) & kEventIdMask, kEventTable);
  }
  CollectibleFlags& collection = record.traits.Collectibles();
  Instance* instance = player_.IsSet() ? GetInstance(player_) : nullptr;
  for (const int32_t id : m_collectibleVector.Elements()) {
    // The event goes out only for ids new to the collection, which keeps repeated calls from
    // announcing one twice.
    if (collection.Has(id)) continue;
    collection.Give(id);
    if (instance != nullptr) GetEventManager()->SendByName("OnGiveCollectible", instance, sizeof id, &id, 0);
  }
}

// Incapacitation and death.

void NetPlayerInfoStats::SetLastIncapacitator(NetPlayerInfoFields* player, uint32_t time, int32_t damageType) {
  // A null pointer, or an object that is not a NetPlayerInfo, ends as handle 0, which means no
  // incapacitator. The handle is stored because a pointer would mean nothing on another station.
  const auto* info = dynamic_cast<NetPlayerInfo*>(player);
  const uint32_t handle = info != nullptr ? info->PeekHandle().GetValue() : 0;
  if (handle == m_lastIncapacitator) return;
  m_lastIncapacitator = handle;
  m_lastIncapacitatedTimeStamp = time;
  m_lastIncapacitatedDamageType = damageType;
  RequestUpdate();
}

NetPlayerInfoFields* NetPlayerInfoStats::GetLastIncapacitator() const {
  if (m_lastIncapacitator == 0) return nullptr;
  return Corvane::RefTemplate<NetPlayerInfo>(Corvane::DOHandle(m_lastIncapacitator)).GetTyped();
}

uint32_t NetPlayerInfoStats::GetLastIncapacitatedTime() const {
  // The time counts only while the incapacitator's handle still resolves; otherwise the answer is
  // 0, even though the field keeps its value.
  return GetLastIncapacitator() != nullptr ? m_lastIncapacitatedTimeStamp : 0;
}

int32_t NetPlayerInfoStats::GetLastIncapacitatedDamageType() const {
  return GetLastIncapacitator() != nullptr ? m_lastIncapacitatedDamageType : -1;
}

void NetPlayerInfoStats::SetLastDeathTime(uint32_t time) {
  m_lastWasKilledOrIncapacitatedTimeStamp = time;
  RequestUpdate();
}

// The host's progression calls.

void NetPlayerInfoStats::ApplyInitialProgression(int32_t xp, int32_t prestige, int32_t salvage,
                                                 const Corvane::MemberVector<int32_t>& ids,
                                                 const Corvane::MemberVector<int32_t>& pairs) {
  if (!IsHost()) return;
  // The baseline moves along, so experience brought from the profile does not count as earned this
  // round. The totals must be set before the pairs below, because SetStat writes them into a local
  // player's profile.
  m_xp = m_initialRoundXp = xp;
  m_prestige = prestige;
  m_salvage = m_initialSalvage = salvage;
  m_collectibleVector.Clear();
  for (const int32_t id : ids.Elements())
    if (id >= 0 && static_cast<uint32_t>(id) < kProfileCollectibles && !HasCollectible(static_cast<uint32_t>(id)))
      m_collectibleVector.PushBack(id);
  // Collectibles brought along are old ones, so they are marked as shown.
  shownCollectibles_ = m_collectibleVector.Size();
  // The halving drops a last key without a value: 7 integers give 3 pairs.
  const uint32_t pairCount = std::min(pairs.Size() / 2, kProfileActionPairs);
  for (uint32_t i = 0; i < pairCount; ++i) SetStat(static_cast<uint32_t>(pairs[2 * i]), pairs[2 * i + 1]);
  RequestUpdate();
}

void NetPlayerInfoStats::SetXp(int32_t xp) {
  if (!IsHost()) return;
  // Sets both, so round experience restarts at 0, and no level event or threshold fires as it
  // would in a commit.
  m_xp = m_initialRoundXp = xp;
  RequestUpdate();
}

void NetPlayerInfoStats::SetSalvage(int32_t salvage) {
  if (!IsHost()) return;
  m_salvage = m_initialSalvage = salvage;
  RequestUpdate();
}

void NetPlayerInfoStats::SetPrestige(int32_t prestige) {
  if (!IsHost()) return;
  m_prestige = prestige;
  RequestUpdate();
}

void NetPlayerInfoStats::AdjustSalvage(int16_t delta) {
  if (!IsHost()) return;
  // Goes through the batch so that the salvage manager and the rules hear of it, and
  // m_initialSalvage keeps its value. The commit also takes along whatever the batch already
  // holds; text id 0 prevents a highlight.
  AddSalvage(delta);
  CommitActions(0);
}

}  // namespace zyn
