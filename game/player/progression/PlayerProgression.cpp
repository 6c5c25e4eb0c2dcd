// A player's experience with its display queue and HUD events, the levels of the current game
// mode's level table, and the award counters with their rewards.

#include "game/player/progression/PlayerProgression.h"

#include <algorithm>
#include <cstring>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/components/StatsComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/network/ProgressionServices.h"

namespace zyn {

namespace {
constexpr uint32_t kFullLevelPercent = 100;
// The award record sits this far into its 76-byte entry of award table 0.
constexpr uint32_t kAwardRecordOffset = 32;
constexpr uint32_t kAwardTable = 0;

// The HUD events go out through Send by these exact names, so a renamed string no longer reaches
// whatever listens for the old one.
constexpr const char* kStartPercentEvent = "uiplus_xp_start_percent";
constexpr const char* kEndPercentEvent = "uiplus_xp_end_percent";
constexpr const char* kAwardEvent = "uiplus_award_xp";
constexpr const char* kBonusNameEvent = "uiplus_xp_bonus_name";
constexpr const char* kSkillPointsEvent = "uiplus_xp_skillpoints";
constexpr const char* kLevelIncreaseEvent = "Experience_Level_Increase";
constexpr const char* kNotifyEvent = "uiplus_notify";
constexpr const char* kNewSkillNotice = "new_skill";
constexpr const char* kCollectedExperienceStatistic = "i32_SpCollXP";
constexpr const char* kAllCachesFoundEvent = "evAllCachesFound";

// The collectible awards: categories relics, documents, caches.
constexpr uint32_t kCollectibleCategories = 3;
constexpr uint32_t kCachesCategory = 2;
// The awards array is indexed by category number, so its order has to follow relics, documents,
// caches, the same order in which CheckCollectibleAwards fills its tallies.
struct CollectibleThreshold {
  float fraction;
  const char* awards[kCollectibleCategories];
};
// Each row is tested on its own, so one large find can cross both. Going from 4 of 20 to 16 of 20
// moves a category from 0.2 to 0.8 and advances its 0.25 and its 0.75 award.
constexpr CollectibleThreshold kCollectibleThresholds[] = {
    {0.25f, {"Relic_Lover", "Book_Worm", "Looking_For_Trouble"}},
    {0.75f, {"Relic_Hunter", "Historian", "Bag_Full_O_Cache"}},
};
constexpr const char* kEverythingFoundAward = "No_Stone_Left_Unturned";

// The statistics counters of a player's instance: a block for every weapon, then a block per
// weapon kind, each {shots, attacks, downing hits, kills}.
constexpr uint32_t kStatAttacks = 1;
constexpr uint32_t kStatDowns = 2;
constexpr uint32_t kStatKills = 3;
// Zero can mean "no block" because the counters from 0 on are the block for every weapon, so no
// single kind may have its block there.
constexpr uint32_t kNoStatBlock = 0;
// Weapon kinds the statistics tell apart.
constexpr int32_t kNoWeaponKind = -1;
constexpr int32_t kShotgunKind = 0;
constexpr int32_t kSmgKind = 1;
constexpr int32_t kPistolKind = 2;
constexpr int32_t kMeleeKind = 3;
constexpr int32_t kBowKind = 14;
struct WeaponKindStats {
  int32_t kind;
  uint32_t block;         ///< first counter of its block; kNoStatBlock: none
  const char* killStat;   ///< the profile's kill statistic
  const char* killAward;  ///< advanced by a kill of a non-civilian NPC; null: none
  bool downAward;         ///< a downing hit advances "Marksman"
};
// A counter's index is the kind's block plus the kStat offset: a bow kill is 5 + 3 = 8, a shotgun
// kill 9 + 3 = 12. Blocks are four counters long, so a new kind needs a start that overlaps none
// of these ranges. Melee has no block and shows up only in the counters for every weapon and in
// its kill statistic.
constexpr WeaponKindStats kWeaponKindStats[] = {
    {kShotgunKind, 9, "i32_SpKShotgun", "Widowmaker", false},
    {kSmgKind, 13, "i32_SpKSMG", "Equalizer", true},
    {kPistolKind, 17, "i32_SpKPistol", "Gunslinger", true},
    {kMeleeKind, kNoStatBlock, "i32_SpKMelee", nullptr, false},
    {kBowKind, 5, "i32_SpKBow", "Predator", true},
};
constexpr const char* kHeadshotStatistic = "i32_SpKHeadshots";
constexpr const char* kDowningAward = "Marksman";
// Attacks closer together than this count once.
constexpr uint32_t kAttackSpacingMs = 250;
// NPC alliances whose kills and downs count for nothing (the civilians').
constexpr int32_t kUncountedAlliances[] = {10, 11};

// Returns null for kNoWeaponKind and for any kind without a row, so callers must test the result
// before they read a block or an award from it.
const WeaponKindStats* StatsOfKind(int32_t kind) {
  for (const WeaponKindStats& entry : kWeaponKindStats)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

// The kind of the instance's weapon; none without one.
int32_t WeaponKindOf(const Instance* instance) {
  // The weapon component is checked first, so an instance that is not a weapon gives
  // kNoWeaponKind, whatever ItemKindOf would say about it.
  return instance != nullptr && FindWeaponComponent(instance) != nullptr ? ItemKindOf(instance) : kNoWeaponKind;
}

// The weapon kind behind a damage's source: a projectile's launching weapon (else its
// shooter's), else the source's own weapon, else melee for a player.
int32_t DamageWeaponKind(const DamageInfo* damage) {
  const Instance* source = damage != nullptr ? GetInstance(damage->source) : nullptr;
  if (source == nullptr) return kNoWeaponKind;
  // A projectile is settled here and never reaches the melee case below: if neither its launcher
  // nor its shooter yields a weapon kind, the result is kNoWeaponKind.
  if (const ProjectileComponent* projectile = FindProjectileComponent(source)) {
    const int32_t launched = WeaponKindOf(GetInstance(projectile->launcher));
    return launched != kNoWeaponKind ? launched : WeaponKindOf(GetInstance(projectile->shooter));
  }
  const int32_t own = WeaponKindOf(source);
  if (own != kNoWeaponKind) return own;
  // The order matters: a player counts as melee only after the check for a weapon component on the
  // source itself has failed.
  return (source->flags & Instance::kPlayerFlag) != 0 ? kMeleeKind : kNoWeaponKind;
}

// An NPC whose alliance is not a civilian one; `isNpc` tells whether it has an NPC side at all.
bool IsCountedNpc(Instance& target, bool* isNpc) {
  int32_t alliance = 0;
  *isNpc = GetCombatNpcs().NpcAlliance(target, &alliance);
  // The two outcomes of false differ through isNpc: here the target has no NPC side, while in the
  // loop it is an NPC of an uncounted alliance. OnDamageDealt relies on this to let players
  // through and still drop civilians.
  if (!*isNpc) return false;
  for (int32_t uncounted : kUncountedAlliances)
    if (alliance == uncounted) return false;
  return true;
}

// Sends one value as the event's whole payload. Without an event manager the event is dropped
// silently, so nothing here may depend on its having arrived.
void Send(Instance* instance, const char* name, const AGValue& value) {
  if (EventManager* events = GetEventManager())
    events->SendByName(name, instance, sizeof value, &value, 0);
}

// The player behind the progression's instance counts as local unless it is a network replica.
Player* LocalPlayerOf(Instance* instance) {
  Player* player = Player::Of(instance);
  return player != nullptr && player->controlKind != Player::kControlRemote ? player : nullptr;
}

CollectibleTally RegionCaches() {
  CollectibleTally caches;
  RegionManager::GetInstance().CountCaches(&caches.found, &caches.total);
  return caches;
}

// An empty category is never complete. Without the test on total, 0 of 0 would pass and could give
// the awards for finding everything.
bool IsComplete(const CollectibleTally& tally) { return tally.total != 0 && tally.found >= tally.total; }
}  // namespace

void PlayerProgression::Reset() {
  displayTimer = 0.0f;
  automaticLevelUp = true;
  experience = 0;
  experienceMark = 0;
  level = 0;
  skillPoints = 0;
  spareCounter = 0;
  instance = nullptr;
  lastShotTimeMs = 0;
  // The queue entries themselves are not cleared. A read index of -1 marks the ring as empty, so
  // old entries are not read before they are overwritten.
  queueRead = -1;
  queueWrite = 0;
  lastAmount = 0;
  std::strcpy(message, kUnknownMessage);
  std::fill(std::begin(awardProgress), std::end(awardProgress), 0u);
}

// Reset runs first because the record holds only part of the state: the display timer, the queue
// and the attack time must not carry over from before the load. It also turns automatic level-up
// back on, so if the loaded experience already reaches further thresholds, the next Update raises
// the level.
void PlayerProgression::LoadFromSave(Instance* owner, const uint8_t* record) {
  Reset();
  instance = owner;
  // The record is a plain byte buffer, so memcpy reads the words without any demand on its
  // alignment.
  std::memcpy(&experience, record + kProgressionSaveExperience, sizeof experience);
  std::memcpy(&experienceMark, record + kProgressionSaveMark, sizeof experienceMark);
  std::memcpy(&level, record + kProgressionSaveLevel, sizeof level);
  std::memcpy(&skillPoints, record + kProgressionSaveSkillPoints, sizeof skillPoints);
  std::memcpy(awardProgress, record + kProgressionSaveAwards, sizeof awardProgress);
}

// Writes the same five fields at the same offsets as LoadFromSave reads, and the two must change
// together. The award counters end at 1836 + 512 * 4 = 3884, the least size the record may have.
// Displays still waiting in the queue are not saved, though their experience is already in the
// total.
void PlayerProgression::WriteToSave(uint8_t* record) const {
  std::memcpy(record + kProgressionSaveExperience, &experience, sizeof experience);
  std::memcpy(record + kProgressionSaveMark, &experienceMark, sizeof experienceMark);
  std::memcpy(record + kProgressionSaveLevel, &level, sizeof level);
  std::memcpy(record + kProgressionSaveSkillPoints, &skillPoints, sizeof skillPoints);
  std::memcpy(record + kProgressionSaveAwards, awardProgress, sizeof awardProgress);
}

uint32_t PlayerProgression::FindLevelIndex(uint32_t experienceTotal) const {
  const ProgressionLevelTable table = GetProgressionServices().GetLevelTable();
  if (table.count == 0) return 0;
  // The search begins at the current level, not at the start of the table, so the result is never
  // below the current level unless that lies past the table's end. A total equal to a threshold
  // has reached it: with thresholds 100 and 300 at level 0, a total of 100 gives index 1.
  for (uint32_t i = static_cast<uint32_t>(std::max(level, 0)); i < table.count; ++i)
    if (table.entries[i].threshold > experienceTotal) return i;
  return table.count;
}

uint32_t PlayerProgression::GetExperienceToNextLevel() const {
  const ProgressionLevelTable table = GetProgressionServices().GetLevelTable();
  if (table.count == 0) return 0;
  const uint32_t index = FindLevelIndex(experience);
  if (index >= table.count) return 0;
  const uint32_t threshold = table.entries[index].threshold;
  return threshold > experience ? threshold - experience : 0;
}

uint32_t PlayerProgression::GetLevelPercent(bool byExperience) const {
  const ProgressionLevelTable table = GetProgressionServices().GetLevelTable();
  if (table.count == 0) return 0;
  // entries[i].threshold is the total that ends level i, so level i spans from entry i - 1 to
  // entry i. The count of levels already gained is therefore also the index of the one in
  // progress.
  const uint32_t index = byExperience ? FindLevelIndex(experience) : static_cast<uint32_t>(std::max(level, 0));
  // Past the last level the bar stays full.
  if (index >= table.count) return kFullLevelPercent;
  const int64_t base = index == 0 ? 0 : table.entries[index - 1].threshold;
  const int64_t span = static_cast<int64_t>(table.entries[index].threshold) - base;
  // A level whose threshold equals the one before it is full at once.
  if (span <= 0) return kFullLevelPercent;
  // Signed 64-bit arithmetic keeps the subtraction and the multiplication from wrapping. With
  // thresholds 100 and 300, level 1 and 150 experience, this is (150 - 100) * 100 / 200 = 25.
  const int64_t percent = (static_cast<int64_t>(experience) - base) * kFullLevelPercent / span;
  return percent < 0 || percent > kFullLevelPercent ? kFullLevelPercent : static_cast<uint32_t>(percent);
}

// Runs in two modes. A new award arriving while a display is on screen adds its experience at once
// and only queues the display. Otherwise the award is shown now, either as a new one or as a
// replay from the queue. The total is thus always current, even while displays lag behind it.
void PlayerProgression::AwardExperience(int32_t amount, bool noAwardEvent, const char* bonusName,
                                        const char* messageText, bool reportNow, bool fromQueue, float startPercent,
                                        float endPercent, int32_t skillPointsShown) {
  // A queued amount was counted when it was awarded.
  const int32_t counted = fromQueue ? 0 : amount;
  if (!fromQueue && displayTimer > 0.0f) {
    // Both percents are taken around the addition and stored with the entry, so the later replay
    // shows the bar as it moved for this award and not as it stands by then.
    const float start = static_cast<float>(GetLevelPercent(false));
    experience += static_cast<uint32_t>(amount);
    const float end = static_cast<float>(GetLevelPercent(false));
    QueueExperienceDisplay(amount, noAwardEvent, bonusName, messageText, start, end, static_cast<int32_t>(skillPoints));
    return;
  }
  Player* local = LocalPlayerOf(instance);
  // strncpy leaves the buffer unterminated when the text fills it, so the last byte is set
  // separately. Texts are cut to 255 characters.
  std::strncpy(message, messageText != nullptr ? messageText : kUnknownMessage, kMessageBytes - 1);
  message[kMessageBytes - 1] = '\0';
  displayTimer = kDisplaySeconds;
  lastAmount = amount;

  ProgressionServices& services = GetProgressionServices();
  const bool relicView = instance != nullptr && services.IsRelicViewShown(*instance);
  const bool replay = fromQueue;
  // The start percent has to be read before the experience is added below, or a new award's bar
  // would start where it ends.
  const float start =
      replay && startPercent != kRecompute ? startPercent : static_cast<float>(GetLevelPercent(false));
  if (local != nullptr && !relicView) Send(instance, kStartPercentEvent, AGValue::Float(start));

  experience += static_cast<uint32_t>(counted);
  // This uses amount and not counted: the queueing path returned before reaching this point, so an
  // award that waited is reported and added to the profile statistic here, once, when it is shown.
  if (amount != 0 && instance != nullptr) services.ReportExperience(*instance, amount, reportNow);
  if (local != nullptr && instance != nullptr) {
    PlayerProfileStatistics& profile = GetPlayerProfileStatistics();
    if (profile.HasProfile(*instance)) profile.AddSinglePlayerStatistic(*instance, kCollectedExperienceStatistic, amount);
  }

  const float end = replay && endPercent != kRecompute ? endPercent : static_cast<float>(GetLevelPercent(false));
  // The level does not rise inside this method, only in a later level-up, so an award that crosses
  // the threshold ends on a full bar. At level 0 with a threshold of 100, going from 90 to 140
  // experience gives 140, capped to 100, and the display gets 60 seconds.
  if (end >= static_cast<float>(kFullLevelPercent)) displayTimer = kFullBarSeconds;
  if (local == nullptr) return;
  const int32_t shownPoints =
      replay && skillPointsShown != kRecomputeSkillPoints ? skillPointsShown : static_cast<int32_t>(skillPoints);
  // While the relic view is shown, a single service call replaces all the HUD events; the start
  // event above was held back for the same reason.
  if (relicView) {
    if (amount != 0 && !noAwardEvent)
      services.ShowRelicViewXpIncrease(*instance, start, end, amount, bonusName, static_cast<uint32_t>(shownPoints));
    return;
  }
  Send(instance, kEndPercentEvent, AGValue::Float(end));
  Send(instance, kBonusNameEvent, AGValue::String(bonusName != nullptr ? bonusName : ""));
  Send(instance, kSkillPointsEvent, AGValue::Float(static_cast<float>(shownPoints)));
  // The award event comes last, after the percents, bonus name and skill points that belong to it.
  // An amount of 0 still updates the bar but announces no award.
  if (amount != 0 && !noAwardEvent) Send(instance, kAwardEvent, AGValue::Int(amount));
}

void PlayerProgression::QueueExperienceDisplay(int32_t amount, bool noAwardEvent, const char* bonusName,
                                               const char* messageText, float startPercent, float endPercent,
                                               int32_t skillPointsShown) {
  // Equal indices mean a full ring, since an empty one has queueRead at -1. With both at 3, the
  // entry in slot 3 is shown, the read index moves to 4, the new entry takes slot 3 and the write
  // index follows to 4, so the ring is full again.
  if (queueRead == queueWrite) {
    // Full: the oldest is shown now, with its bar as it stands.
    const QueuedDisplay oldest = queue[queueRead];
    queueRead = (queueRead + 1) % static_cast<int32_t>(kQueueEntries);
    displayTimer = 0.0f;
    // Passing fromQueue as true keeps this call from queueing again, which would recurse, and from
    // adding the experience a second time. It also restarts the display time for the entry now
    // shown.
    AwardExperience(oldest.amount, oldest.noAwardEvent != 0, oldest.bonusName, oldest.message, false, true);
  }
  // The first entry goes in at queueWrite, so the read index must start where the write index
  // stands. ShowNextQueued keeps to this only while the emptied ring's write index is 0 again;
  // with any other value the line sets slot 0.
  if (queueRead == -1) queueRead = 0;
  // Only the pointers to the bonus name and message are stored, not their text. Both strings must
  // stay valid until the entry is shown, which can take several display times.
  queue[queueWrite] = {amount, bonusName, messageText, static_cast<uint8_t>(noAwardEvent ? 1 : 0), startPercent,
                       endPercent, skillPointsShown};
  queueWrite = (queueWrite + 1) % static_cast<int32_t>(kQueueEntries);
}

void PlayerProgression::ShowNextQueued() {
  const QueuedDisplay entry = queue[queueRead];
  queueRead = (queueRead + 1) % static_cast<int32_t>(kQueueEntries);
  // When the read index catches up with the write index, the last entry was taken. It must become
  // -1 here, because equal indices would otherwise read as a full ring.
  if (queueRead == queueWrite) queueRead = -1;
  displayTimer = 0.0f;
  AwardExperience(entry.amount, entry.noAwardEvent != 0, entry.bonusName, entry.message, false, true,
                  entry.startPercent, entry.endPercent, entry.skillPoints);
}

void PlayerProgression::Update(float frameSeconds) {
  if (displayTimer > 0.0f) {
    displayTimer -= frameSeconds;
    // This runs only in the frame in which the timer runs out, so one display follows another
    // without a gap. With an empty queue the timer stays at or below 0, and the next award is
    // shown at once.
    if (displayTimer <= 0.0f && queueRead != -1) ShowNextQueued();
  }
  // Level-ups are checked after the display step, in every frame and whether or not a display is
  // showing.
  if (automaticLevelUp) CheckLevelUp();
}

int32_t PlayerProgression::CountReachedLevels(uint32_t* points) const {
  const ProgressionLevelTable table = GetProgressionServices().GetLevelTable();
  int32_t levels = 0;
  *points = 0;
  for (uint32_t i = static_cast<uint32_t>(std::max(level, 0)); i < table.count; ++i) {
    // Stops at the first threshold not reached. With thresholds 100, 300 and 600, level 0 and 350
    // experience, it counts two levels and adds up the skill points of entries 0 and 1.
    if (experience < table.entries[i].threshold) break;
    ++levels;
    *points += table.entries[i].skillPoints;
  }
  return levels;
}

void PlayerProgression::CheckLevelUp() {
  uint32_t points = 0;
  const int32_t levels = CountReachedLevels(&points);
  if (levels > 0) LevelUp(levels, points);
}

void PlayerProgression::LevelUpTo(uint32_t points) {
  uint32_t tablePoints = 0;
  // The table's own skill points are counted but dropped in favour of the caller's. LevelUp is
  // called even for zero levels, so the points are still added and the level event is still sent.
  LevelUp(CountReachedLevels(&tablePoints), points);
}

void PlayerProgression::LevelUp(int32_t levels, uint32_t points) {
  level += levels;
  skillPoints += points;
  // Level and points are already updated at this point; without an instance only the events are
  // left out.
  if (instance == nullptr) return;
  Send(instance, kLevelIncreaseEvent, AGValue::Signal());
  if (points != 0) Send(instance, kNotifyEvent, AGValue::String(kNewSkillNotice));
}

uint32_t PlayerProgression::SpendSkillPoints(uint32_t n) {
  const uint32_t before = skillPoints;
  // Never goes below zero: spending 5 of 3 points leaves 0 and returns 3. A caller that must know
  // whether the cost was covered compares the returned value with n.
  skillPoints -= std::min(n, skillPoints);
  return before;
}

const AwardProgressRecord* PlayerProgression::GetAwardRecord(int32_t index) {
  // Only the first 512 awards have counters; an index past the table names no record.
  if (index < 0 || static_cast<uint32_t>(index) >= kAwardCounters) return nullptr;
  const ProgressionLevel* entry = ProgressionData::Current().GetLevelEntry(index, kAwardTable);
  if (entry == nullptr) return nullptr;
  return reinterpret_cast<const AwardProgressRecord*>(reinterpret_cast<const uint8_t*>(entry) + kAwardRecordOffset);
}

int32_t PlayerProgression::FindAward(const char* name) {
  return name != nullptr ? ProgressionData::Current().FindAwardByName(name, kAwardTable) : -1;
}

uint16_t PlayerProgression::GetAwardCounter(uint32_t index) const {
  // The counter is cut to its low 16 bits, not capped: a count of 70000 reads as 4464.
  return index < kAwardCounters ? static_cast<uint16_t>(awardProgress[index]) : 0;
}

bool PlayerProgression::ConditionsHold(const AwardProgressRecord& record) const {
  if (record.conditionCount == 0) return true;
  const Player* player = Player::Of(instance);
  // Without a player there is nobody to test, so the conditions count as met. A player without a
  // player-info is different: she has no traits, so plain conditions fail and negated ones hold.
  if (player == nullptr) return true;
  const AwardCondition* conditions = record.conditions.Get();
  // A list that does not lie inside the loaded record holds no conditions to trust.
  if (!ProgressionData::Current().Holds(conditions, static_cast<uint64_t>(record.conditionCount) * sizeof *conditions))
    return false;
  const PlayerInfo* info = player->GetPlayerInfo();
  for (uint32_t i = 0; i < record.conditionCount; ++i) {
    const int32_t trait = conditions[i].trait;
    const bool has = info != nullptr && trait >= 0 && info->traits.HasTrait(static_cast<uint32_t>(trait)) != 0;
    // A condition fails when having the trait and negating it agree: the trait is present but must
    // be absent, or absent but required. One failure settles the whole list.
    if (has == (conditions[i].negate != 0)) return false;
  }
  return true;
}

// Advances the counter whose key matches the record, then pays the rewards. The counter moves even
// when the conditions fail; they hold back only the rewards. A record whose id matches none of the
// counted entries cannot complete, but still pays the rewards not tied to completion.
bool PlayerProgression::AddAwardProgress(const AwardProgressRecord& record, Instance*, uint32_t amount, int32_t context) {
  ProgressionServices& services = GetProgressionServices();
  const ProgressionData& data = ProgressionData::Current();
  const uint32_t counted = std::min(data.GetLevelCount(kAwardTable), kAwardCounters);
  bool completed = false;
  for (uint32_t i = 0; i < counted; ++i) {
    if (data.GetLevelEntry(static_cast<int32_t>(i), kAwardTable)->awardKey != record.awardId) continue;
    const uint32_t before = awardProgress[i];
    awardProgress[i] += amount;
    // True only for the call that crosses the target. With a target of 10, going from 8 to 11
    // completes the award, and later calls start at 11 and do not complete it again. A target of 0
    // never completes.
    completed = before < record.targetCount && awardProgress[i] >= record.targetCount;
    if (completed && instance != nullptr) services.RecordAwardCompletion(*instance, i);
    break;
  }
  const bool conditions = ConditionsHold(record);
  // The context limits only the experience reward; the health and meter rewards below do not look
  // at it.
  if (record.context == 0 || record.context == context) {
    if (!conditions) return completed;
    if (record.experience != 0 && (record.experienceOnCompletion == 0 || completed)) {
      const char* bonus = record.bonusNameId != 0 ? services.GetLocalizedText(record.bonusNameId) : nullptr;
      AwardExperience(record.experience, false, bonus, nullptr, false);
      if (record.countInGameFlow != 0 && instance != nullptr) services.AddGameFlowExperience(*instance, record.experience);
    }
  }
  if (!conditions) return completed;
  if (record.health > 0 && (record.healthOnCompletion == 0 || completed) && instance != nullptr)
    services.ApplyHealthReward(*instance, record.health);
  if (record.meter > 0 && (record.meterOnCompletion == 0 || completed))
    if (Player* player = Player::Of(instance)) player->adrenaline.Add(static_cast<float>(record.meter));
  return completed;
}

void PlayerProgression::AddAwardProgressList(uint32_t count, const AwardProgressRecord* records, Instance* owner,
                                             int32_t context) {
  // The results are not collected, so a caller that needs to know about a completion must advance
  // the awards one by one.
  for (uint32_t i = 0; i < count; ++i) AddAwardProgress(records[i], owner, 1, context);
}

bool PlayerProgression::AddAwardProgressByIndex(int32_t index, Instance* owner, uint32_t amount, int32_t context) {
  const AwardProgressRecord* record = GetAwardRecord(index);
  return record != nullptr && AddAwardProgress(*record, owner, amount, context);
}

bool PlayerProgression::AddAwardProgressByName(const char* name, Instance* owner, uint32_t amount, int32_t context) {
  // The check for single player sits here and not in the index or record variants, so callers of
  // those must make it themselves where it matters.
  if (!GetPlayerNetwork().IsOffline()) return false;
  const int32_t index = FindAward(name);
  return index >= 0 && AddAwardProgressByIndex(index, owner, amount, context);
}

void PlayerProgression::OnKill(Instance* victim, bool headshot, const DamageInfo* damage, uint32_t count,
                               const AwardProgressRecord* records) {
  if (!GetPlayerNetwork().IsOffline()) return;
  if (instance == nullptr || (instance->flags & Instance::kPlayerFlag) == 0 || Player::Of(instance) == nullptr) return;
  // The victim's own awards come before the checks for statistics and profile, so they advance
  // even for a player who has neither.
  if (records != nullptr) AddAwardProgressList(count, records, victim, headshot ? 1 : 2);
  StatsComponent* stats = FindStatsComponent(instance);
  PlayerProfileStatistics& profile = GetPlayerProfileStatistics();
  if (stats == nullptr || !profile.HasProfile(*instance)) return;
  const int32_t kind = DamageWeaponKind(damage);
  // This is the block for every weapon, so the kill counts here even when no weapon kind is known;
  // the kind's block and statistic follow only if the kind has a row.
  ++stats->counters[kStatKills];
  const WeaponKindStats* byKind = StatsOfKind(kind);
  if (byKind != nullptr) {
    if (byKind->block != kNoStatBlock) ++stats->counters[byKind->block + kStatKills];
    profile.AddSinglePlayerStatistic(*instance, byKind->killStat, 1);
  }
  if (headshot) profile.AddSinglePlayerStatistic(*instance, kHeadshotStatistic, 1);
  bool isNpc = false;
  // IsCountedNpc is what keeps civilian kills from advancing the weapon award. Such kills were
  // still counted in the statistics above.
  if (byKind != nullptr && byKind->killAward != nullptr && victim != nullptr && IsCountedNpc(*victim, &isNpc))
    AddAwardProgressByName(byKind->killAward, nullptr, 1, 0);
}

void PlayerProgression::OnDamageDealt(Instance* target, bool weaponHit, bool targetDown) {
  if (!GetPlayerNetwork().IsOffline() || instance == nullptr) return;
  StatsComponent* stats = FindStatsComponent(instance);
  if (stats == nullptr) return;
  const uint32_t now = GetShellNeighbour().GameClockMs();
  // The unsigned difference stays right when the clock wraps. Only counted attacks set the time,
  // so hits at 1000, 1200 and 1260 ms count the first and third. A hit dropped here counts no down
  // either.
  if (now - lastShotTimeMs < kAttackSpacingMs) return;
  lastShotTimeMs = now;
  const Player* player = Player::Of(instance);
  const InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
  const int32_t kind = inventory != nullptr ? ItemKindOf(inventory->GetEquippedWeapon()) : kNoWeaponKind;
  const WeaponKindStats* byKind = StatsOfKind(kind);
  const uint32_t block = byKind != nullptr ? byKind->block : kNoStatBlock;
  ++stats->counters[kStatAttacks];
  if (block != kNoStatBlock) ++stats->counters[block + kStatAttacks];
  if (!weaponHit || !targetDown || target == nullptr) return;
  bool isNpc = false;
  const bool counted = IsCountedNpc(*target, &isNpc);
  // An NPC must be of a counted alliance, and anything else must be a player; objects and
  // civilians end here with only the attack counted.
  if (isNpc ? !counted : (target->flags & Instance::kPlayerFlag) == 0) return;
  ++stats->counters[kStatDowns];
  if (block == kNoStatBlock) return;
  ++stats->counters[block + kStatDowns];
  if (byKind->downAward && GetPlayerProfileStatistics().HasProfile(*instance))
    AddAwardProgressByName(kDowningAward, nullptr, 1, 1);
}

void PlayerProgression::CheckCollectibleAwards(const CollectibleFlags& flags, bool announce, int32_t newlyFound) {
  if (!GetPlayerNetwork().IsOffline() || newlyFound <= 0) return;
  // The method is static, so the awards go to the progression of the local player found here.
  const PlayerInfo* info = GetPlayerInfoList().GetLocalPlayerInfo();
  Player* player = info != nullptr ? info->player : nullptr;
  if (player == nullptr) return;
  ProgressionServices& services = GetProgressionServices();
  CollectibleTally tallies[kCollectibleCategories] = {
      services.CountCollectibles(flags, ProgressionServices::kRelics),
      services.CountCollectibles(flags, ProgressionServices::kDocuments),
      RegionCaches(),
  };
  for (uint32_t c = 0; c < kCollectibleCategories; ++c) {
    const CollectibleTally& tally = tallies[c];
    // A category without items crosses nothing.
    if (tally.total == 0) continue;
    const float total = static_cast<float>(tally.total);
    // Crossing means reaching the fraction now and being below it before. With 5 of 20 found and 1
    // of them new, the share goes from 0.2 to 0.25 and crosses the first threshold; the next find
    // starts at 0.25 and does not cross it again.
    const float now = static_cast<float>(tally.found) / total;
    // Fewer finds than were just made wrap around and cross nothing.
    const float before = static_cast<float>(tally.found - static_cast<uint32_t>(newlyFound)) / total;
    for (const CollectibleThreshold& threshold : kCollectibleThresholds)
      if (now >= threshold.fraction && before < threshold.fraction)
        player->progression.AddAwardProgressByName(threshold.awards[c], nullptr, 1, 0);
  }
  // The announce flag governs only this event; the awards are handled the same with or without it.
  if (announce && IsComplete(tallies[kCachesCategory]) && player->instance != nullptr)
    Send(player->instance, kAllCachesFoundEvent, AGValue::Signal());
  if (IsComplete(tallies[0]) && IsComplete(tallies[1]) && IsComplete(tallies[kCachesCategory]))
    player->progression.AddAwardProgressByName(kEverythingFoundAward, nullptr, 1, 0);
}

}  // namespace zyn
