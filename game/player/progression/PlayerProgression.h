#pragma once
// A player's single-player progression: the experience total with its on-screen displays (one
// shown at a time for 7.5 s, further ones waiting in a ring of ten), the level and skill points
// from the current game mode's level table, and the progress counters of the first 512 awards
// of the progression data's award table, whose rewards are experience, health and the
// adrenaline meter. A member of its Player.
//
//   player->progression.AwardExperience(50, false, nullptr, "GiveXP", true);
//   player->progression.Update(frameSeconds);                      // once a frame
//   player->progression.AddAwardProgressByName("Marksman", nullptr, 1, 1);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Instance;
struct DamageInfo;
struct CollectibleFlags;

/// A condition of an award: the character has the trait, or with negate has not (8 bytes).
struct AwardCondition {
  int32_t trait;
  uint8_t negate;
  uint8_t pad[3];
};
static_assert(sizeof(AwardCondition) == 8);

/// An award record (44 bytes, 32 bytes into a 76-byte entry of award table 0; kill-award lists
/// use the same layout).
struct AwardProgressRecord {
  uint32_t targetCount;
  int32_t experience;
  int32_t health;
  int32_t meter;
  uint8_t experienceOnCompletion;
  uint8_t healthOnCompletion;
  uint8_t meterOnCompletion;
  uint8_t countInGameFlow;
  uint32_t awardId;  ///< no-case chained hash of "achievement", ":" and the name
  int32_t context;   ///< 0: any
  Ptr32<const AwardCondition> conditions;
  uint32_t conditionCount;
  int16_t bonusNameId;  ///< 0: none
  uint8_t tail[6];
};
static_assert(offsetof(AwardProgressRecord, experience) == 4 && offsetof(AwardProgressRecord, meter) == 12);
static_assert(offsetof(AwardProgressRecord, experienceOnCompletion) == 16 && offsetof(AwardProgressRecord, countInGameFlow) == 19);
static_assert(offsetof(AwardProgressRecord, awardId) == 20 && offsetof(AwardProgressRecord, context) == 24);
static_assert(offsetof(AwardProgressRecord, conditions) == 28 && offsetof(AwardProgressRecord, conditionCount) == 32);
static_assert(offsetof(AwardProgressRecord, bonusNameId) == 36);
static_assert(sizeof(AwardProgressRecord) == 44);

/// Where a progression keeps its words in the player's save record.
enum ProgressionSaveOffset : uint32_t {
  kProgressionSaveExperience = 952,
  kProgressionSaveMark = 956,
  kProgressionSaveLevel = 960,
  kProgressionSaveSkillPoints = 964,
  kProgressionSaveAwards = 1836,
};

class PlayerProgression {
 public:
  static constexpr uint32_t kAwardCounters = 512;
  static constexpr uint32_t kQueueEntries = 10;
  static constexpr uint32_t kMessageBytes = 256;
  /// The display time of an award, and of one whose bar reaches 100 percent.
  static constexpr float kDisplaySeconds = 7.5f;
  static constexpr float kFullBarSeconds = 60.0f;
  /// Percent and skill points of a display that are computed when it is shown.
  static constexpr float kRecompute = -1.0f;
  static constexpr int32_t kRecomputeSkillPoints = -1;
  /// The message of a display that gave none.
  static constexpr const char* kUnknownMessage = "<unknown>";
  /// The contexts of kill awards.
  static constexpr int32_t kContextHeadshot = 1;
  static constexpr int32_t kContextBody = 2;
  /// The bytes of the save record the progression reads and writes.
  static constexpr uint32_t kSaveRecordBytes = kProgressionSaveAwards + kAwardCounters * 4;

  struct QueuedDisplay {
    int32_t amount;
    const char* bonusName;
    const char* message;
    uint8_t noAwardEvent;
    float startPercent;
    float endPercent;
    int32_t skillPoints;
  };

  PlayerProgression() { Reset(); }
  /// Everything cleared; automatic level-up on; no instance.
  void Reset();

  /// Reset, then the instance and the words and award counters of a save record
  /// (kSaveRecordBytes long).
  void LoadFromSave(Instance* owner, const uint8_t* record);
  void WriteToSave(uint8_t* record) const;

  /// Adds experience and shows it (queued while a display is on screen); see the .cpp.
  void AwardExperience(int32_t amount, bool noAwardEvent, const char* bonusName, const char* message, bool reportNow,
                       bool fromQueue = false, float startPercent = kRecompute, float endPercent = kRecompute,
                       int32_t skillPoints = kRecomputeSkillPoints);
  /// Queues a display; a full ring shows its oldest at once.
  void QueueExperienceDisplay(int32_t amount, bool noAwardEvent, const char* bonusName, const char* message,
                              float startPercent, float endPercent, int32_t skillPoints);
  /// Once a frame: counts the display down (the next queued one follows) and, when automatic,
  /// checks for level-ups.
  void Update(float frameSeconds);

  /// The first level from the current one whose threshold exceeds the experience; the table's
  /// count when none; 0 without table.
  uint32_t FindLevelIndex(uint32_t experienceTotal) const;
  /// Experience until the level the total falls in; 0 without table or past the last level.
  uint32_t GetExperienceToNextLevel() const;
  /// Progress within the current level (or, `byExperience`, the level the total reaches) in
  /// percent, at most 100; 100 when the level's threshold equals the one before it.
  uint32_t GetLevelPercent(bool byExperience) const;
  /// Counts the levels whose thresholds the experience reached and levels up by them.
  void CheckLevelUp();
  /// Levels up by the same count (none reached included) with the given skill points.
  void LevelUpTo(uint32_t points);
  /// Adds levels and skill points, and tells the instance.
  void LevelUp(int32_t levels, uint32_t points);
  /// Skill points -= min(n, skill points); the points before.
  uint32_t SpendSkillPoints(uint32_t n);

  /// The award record of an index below 512 and below the table's count; null otherwise.
  static const AwardProgressRecord* GetAwardRecord(int32_t index);
  /// The index of the named award in the table; -1 when none.
  static int32_t FindAward(const char* name);
  /// Counter `index` as 16 bits; 0 past the counters.
  uint16_t GetAwardCounter(uint32_t index) const;
  /// Advances the award and gives its rewards; true when it completed now. `instance` is not
  /// used: the progression's own is.
  bool AddAwardProgress(const AwardProgressRecord& record, Instance* instance, uint32_t amount, int32_t context);
  void AddAwardProgressList(uint32_t count, const AwardProgressRecord* records, Instance* instance, int32_t context);
  bool AddAwardProgressByIndex(int32_t index, Instance* instance, uint32_t amount, int32_t context);
  /// Single player only.
  bool AddAwardProgressByName(const char* name, Instance* instance, uint32_t amount, int32_t context);

  /// The player killed `victim` (single player only): the victim's kill awards advance
  /// (context 1 for a headshot, else 2); with her statistics and profile, the kill is counted
  /// by the kind of the damage's weapon, with its profile statistics and weapon award.
  void OnKill(Instance* victim, bool headshot, const DamageInfo* damage, uint32_t count,
              const AwardProgressRecord* records);
  /// The player dealt a damage to `target` (single player only): an attack is counted at
  /// most every 250 ms, by her equipped item's kind; a weapon hit that downs an NPC or player
  /// counts a downing hit too.
  void OnDamageDealt(Instance* target, bool weaponHit, bool targetDown);

  /// The collectible awards after `newlyFound` items were found (single player only).
  static void CheckCollectibleAwards(const CollectibleFlags& flags, bool announce, int32_t newlyFound);

  Instance* instance = nullptr;
  int32_t spareCounter = 0;
  bool automaticLevelUp = true;
  uint32_t experience = 0;
  uint32_t experienceMark = 0;
  int32_t level = 0;
  uint32_t skillPoints = 0;
  uint32_t awardProgress[kAwardCounters] = {};
  uint32_t lastShotTimeMs = 0;
  float displayTimer = 0.0f;
  int32_t queueRead = -1;
  int32_t queueWrite = 0;
  QueuedDisplay queue[kQueueEntries] = {};
  int32_t lastAmount = 0;
  char message[kMessageBytes] = {};

 private:
  // The next queued display is shown now.
  void ShowNextQueued();
  bool ConditionsHold(const AwardProgressRecord& record) const;
  // The consecutive levels from the current one whose thresholds the experience reached,
  // with the sum of their skill points; 0 without a table or past its end.
  int32_t CountReachedLevels(uint32_t* points) const;
};

}  // namespace zyn
