#pragma once
// The one object that knows every instance taking part in fights: each NPC and each player
// character registers as an individual at birth and leaves at removal. NPC code asks it who is
// around (allies near a point, the targets of a spawn group), and level logic which NPC to
// take away when a fight must be thinned out. It paces fights from the level's settings: per
// fought object an engagement record with active and waiting claimants and seventeen cooldown
// channels, the attack channels an NPC's attack must be granted, a limited number of NPCs in
// assault mode, short-lived danger zones, rate-limited tokens and groups of ids.
//
//   BattleConductor& conductor = BattleConductor::Get();
//   conductor.AddIndividual(npc);                                // birth
//   if (conductor.IsAllyNear(npc, point, 300.0f)) ...
//   if (conductor.RequestEngagement(squad, player, true)) ...    // a squad engages
//   if (conductor.RequestAttackChannel(npc, player, 3, AttackChannelMode::kTakeAndHold, true, -1.0f)) ...
//   conductor.SetCooldowns(player, 3, -1.0f, -1.0f, false, false);  // the definition's durations
//   if (conductor.TryAddAssaulter(npc)) ...   conductor.RemoveAssaulter(npc);
//
// The listed handles are in no order, may be zero or stale; every query skips such entries.
// Channel keys from callers and data outside 0..16 name no channel and touch none.

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/navigation/NavTemporaryBlockers.h"
#include "game/npc/conductor/ConductorCounts.h"
#include "game/npc/conductor/ConductorSettings.h"
#include "game/npc/conductor/EngagementRecord.h"
#include "game/npc/population/SpawnListSpawns.h"
#include "game/npc/population/SpawnMarkups.h"
#include "game/physics/effects/BattleStimulus.h"

namespace zyn {
class Instance;
struct Euler;
struct NavObstacleSetup;
}

class NpcComponent;
struct SpawnList;

/// How battle intensity rises and fades (the intensity step reads them; every reset restores
/// these values).
struct ConductorIntensitySettings {
  int32_t threshold = 100;          ///< the intensity that counts as a fight
  int32_t killIntensity = 20;       ///< added for a kill
  float decay = 10.0f;              ///< lost per second
  float scale = 1.0f;               ///< factor on every addition
  float killRadiusSquared = 2500.0f;  ///< a kill this near (squared distance) counts
};

/// The highest intensity stored since the last reset and the key it was stored for.
struct ConductorIntensityPeak {
  int32_t value = std::numeric_limits<int32_t>::min();  ///< none stored yet
  int32_t key = -1;                                     ///< none
};

/// An alarm the conductor passed on: when (0: none) and whose it was.
struct ConductorAlarmMark {
  uint32_t time = 0;
  zyn::InstanceHandle source = {0, 0};
};

/// How an attack asks for its channel.
enum class AttackChannelMode : int32_t {
  kAskOnly = 0,     ///< answers only: no record made, no target asked, no channel changed
  kTakeAndHold = 1,  ///< takes the channel and holds it until released
  kTakeBriefly = 2,  ///< takes it for the attack (an unshared channel only starts its cooldown)
};

class BattleConductor {
 public:
  static constexpr uint32_t kMaxIndividuals = 255;
  static constexpr uint32_t kMaxSquads = 32;
  static constexpr uint32_t kMaxRecords = 8;
  static constexpr uint32_t kMaxAssaulters = 8;
  static constexpr uint32_t kMaxDangerZones = zyn::NavTemporaryBlockers::kCapacity;
  /// Bits of `controlFlags`.
  static constexpr uint8_t kAttacksOnPlayers = 0x1;
  static constexpr uint8_t kExplicitSettings = 0x2;
  static constexpr uint8_t kWaveTargetSet = 0x4;
  static constexpr uint8_t kIntensityReported = 0x8;  ///< the average reached the threshold and was told
  static constexpr uint8_t kIntensityEnabled = 0x10;  ///< every reset sets it
  static constexpr uint8_t kResetFlagBits = 0xC;  ///< cleared by every reset (the wave target's among them)
  /// NpcStatusEvent codes of the intensity reports (sent without instances).
  static constexpr int32_t kIntensityCalmed = 12;
  static constexpr int32_t kIntensityHigh = 13;
  /// The query a target answers before an attack channel is granted (non-zero refuses).
  static constexpr uint32_t kRefuseAttackQuery = 4106;
  /// The argument record of that query.
  struct AttackQuery {
    zyn::InstanceHandle attacker;
    int32_t channel;
  };

  /// The one conductor (built on first use, alive for the whole run).
  static BattleConductor& Get();
  virtual ~BattleConductor() = default;

  /// Forgets every individual, squad, record, assaulter, zone (releasing its obstacle), token
  /// time and the intensity, and makes the current level's settings current (a level's start,
  /// and tests).
  void Reset();

  // Settings (conductor/ConductorSettingsUse.cpp).
  /// The design data id of the level's settings (0: none); read by Reset and SetSettings(null).
  void SetLevelSettingsId(uint32_t id) { levelSettingsId_ = id; }
  /// Makes the block current (given explicitly) after checking it; null makes the level's
  /// settings current. A refused block counts as none. With a new block the base assault
  /// limit is copied from it.
  void SetSettings(const void* data, uint32_t size);
  /// The frame's settings step: unless settings were given explicitly, the level's block
  /// becomes current when it is not already (a refused block stays none).
  void RefreshLevelSettings();
  const ConductorSettingsBlock* Settings() const { return settings_; }
  /// Claimants that may engage one object at once (1 without settings).
  int32_t MaxActive() const { return settings_ != nullptr ? settings_->maxActive : 1; }
  float GetCrowdRadius() const { return settings_ != nullptr ? settings_->crowdRadius : 0.0f; }
  /// Seconds an alarm holds new targets back (5 without settings).
  float AlarmSeconds() const;
  /// The channel's definition, or null.
  const CooldownChannelDef* FindChannelDef(int32_t key) const;
  /// The markup objects' link template, or null.
  const zyn::LinkMarkupRecord* GetSettingsSubBlock() const;

  // Engagement records (conductor/EngagementRecords.cpp).
  /// Appends a cleared record for the object; its index, or -1 when all 8 are in use.
  int32_t AddRecord(zyn::Instance* object);
  /// The object's record, or -1; drops dead records and finished ones on the way.
  int32_t FindRecord(zyn::Instance* object);
  /// Enrols (join) or asks to be active now (not join); whether the claimant is active after.
  bool RequestEngagement(zyn::Instance* claimant, zyn::Instance* object, bool join);
  bool TryActivate(zyn::Instance* claimant, int32_t recordIndex);
  int32_t FindClaimant(zyn::Instance* claimant, int32_t recordIndex);
  bool TryActivateOn(zyn::Instance* claimant, zyn::Instance* object) {
    return TryActivate(claimant, FindRecord(object));
  }
  bool HasClaimantRoom(zyn::Instance* object);
  void RefreshClaimant(zyn::Instance* claimant, zyn::Instance* object);
  bool IsWaiting(zyn::Instance* claimant, zyn::Instance* object);
  uint32_t CountWaiting(zyn::Instance* object);
  /// The record's claimants and their count, or null and 0.
  const EngagementClaimant* GetClaimants(zyn::Instance* object, uint32_t* count);
  void PruneClaimants(EngagementRecord& record);
  /// Drops the instance as a claimant everywhere and frees the channels it holds (of `object`'s
  /// record, or of every record for null; `channel` negative: all); the records visited.
  uint32_t ReleaseInstance(zyn::Instance* instance, zyn::Instance* object, int32_t channel);
  /// Starts the channel's cooldown (negative durations: the definition's) with its linked
  /// channels and, unless skipped, the global duration on every channel; on the object's
  /// record, or on every record for null.
  void SetCooldowns(zyn::Instance* object, int32_t channel, float duration, float globalDuration, bool skipGlobal,
                    bool overwrite);
  /// SetCooldowns for a shared channel (or with force); 0 when it applied.
  int32_t SetCooldownsShared(zyn::Instance* object, int32_t channel, float duration, float globalDuration, bool force);
  /// The holder gives the channel back: its cooldown and its linked ones end now.
  void ReleaseChannel(zyn::Instance* holder, zyn::Instance* object, int32_t channel);
  uint32_t RecordCount() const { return recordCount_; }
  const EngagementRecord& RecordAt(uint32_t i) const { return records_[i]; }

  // Attack channels (conductor/AttackChannels.cpp).
  /// Whether the attacker may use the channel on the target now; modes 1 and 2 also take it.
  bool RequestAttackChannel(zyn::Instance* attacker, zyn::Instance* target, int32_t channel, AttackChannelMode mode,
                            bool takeOverAllowed, float cooldownSeconds);
  /// Whether attacks of `kind` may be made on the target at all: the target is allowed, and
  /// the kind's channel and its linked ones are not refused by the settings (a kind without a
  /// definition is not restricted). Cooldowns and holders are the channel request's business.
  bool AllowsAttackKind(const zyn::Instance* target, int32_t kind) const;
  /// Whether the NPC may attack the target with attacks of `kind`: the kind is allowed on the
  /// target (AllowsAttackKind), and a player target's own state does not forbid it
  /// (NpcComponent::CanAttackWith). Cooldowns and holders are the channel request's business.
  bool CanAttackType(NpcComponent& npc, zyn::Instance& target, int32_t kind) const;
  /// The conductor's rules for a character as a target: a player only while attacks on
  /// players are on, no dead NPC, and none whose state control holds the conductor's state
  /// flag (it is kept out of fights).
  bool AllowsTarget(const zyn::Instance& target) const;

  // Assault slots, tokens, groups and gates (conductor/AssaultAndTokens.cpp).
  bool TryAddAssaulter(zyn::Instance* instance);
  void RemoveAssaulter(zyn::Instance* instance);
  uint32_t AssaulterCount() const { return assaulterCount_; }
  bool TryTakeToken();
  /// Whether `id` belongs to group `group` (negative), through member groups too.
  bool IsInGroup(int32_t id, int32_t group) const;
  void RemoveSquad(zyn::Instance* squadInstance);
  /// Holds the investigation goal back for 100 to 350 ms.
  void ArmInvestigationGate();
  bool InvestigationGateOpen() const;
  /// Whether the alarm (`alarmUntil`) is over and the handle resolves (the call-for-help
  /// precondition).
  bool IsLiveAfterHold(zyn::InstanceHandle handle) const;

  // Danger zones (conductor/DangerZones.cpp): temporary navigation blockers.
  /// A zone NPCs avoid for `seconds`: a box obstacle of half size `radius` around the point
  /// raised by a third of it, turned 45 degrees. False for a bad size or duration, without a
  /// set-up, with every blocker in use or where no obstacle can be made.
  bool AddDangerZone(const zyn::Vector3& position, const zyn::Euler& angles, float radius, float seconds,
                     const zyn::NavObstacleSetup* setup);
  /// Releases the zones (and the other temporary blockers) whose time has run out.
  void RemoveExpiredDangerZones();
  uint32_t DangerZoneCount() const { return zyn::GetNavTemporaryBlockers().Count(); }

  // Intensity and suppression (conductor/IntensityAndGroups.cpp).
  /// The value stored for the key (0 when absent); subsystem 16 fills the table.
  int32_t Intensity(int32_t key) const;
  int32_t AverageIntensity() const;
  /// Stores the value for the key, and notes it as the peak when no higher one was stored.
  void SetIntensity(int32_t key, int32_t value);
  const ConductorIntensityPeak& IntensityPeak() const { return intensityPeak_; }
  /// Stores the value and clears every individual NPC's suppression.
  void SetSuppression(int32_t value);
  int32_t Suppression() const { return suppression_; }
  // Battle intensity per player (conductor/BattleIntensity.cpp); nothing while it is not
  // enabled. A player individual gets its entry, at the current average, when it is listed
  // offline.
  /// Adds to the player's entry (none: nothing); an average that reaches the threshold is told
  /// once (status 13) until the intensity is set again.
  void AddIntensity(const zyn::Instance* player, int32_t amount);
  /// AddIntensity of the amount times the intensity scale, rounded.
  void AddScaledIntensity(const zyn::Instance* player, float amount);
  /// Ends a told high intensity (status 12) and moves every entry by the same amount so that
  /// the average becomes `value`.
  void SetCurrentIntensity(int32_t value);
  /// The entries' average, integer division (0 without entries).
  int32_t GetAverageIntensity() const { return AverageIntensity(); }
  /// Once a second while a high intensity is told: every entry loses the decay; an average at
  /// 0 or below calms the fight.
  void DecayIntensity();
  /// The kill rule: an NPC dying near a player adds the kill intensity, falling off to nothing
  /// at the kill radius.
  void NoteNpcDeath(const zyn::Instance& npc);
  /// The per-frame step: the level's settings taken again unless given explicitly, the
  /// expired temporary obstacles gone and the intensity decayed.
  void UpdateIntensityAndObstacles();
  /// Tells every live NPC of the spawn group (negative: any) to walk out of the world: the
  /// first of the `count` points (unit id, index pairs; tried from a random one) that serves
  /// it becomes its exit point. The number of NPCs told.
  uint32_t DespawnNpcs(int32_t group, int32_t count, const int16_t (*points)[2]);
  /// At instance-system start-up: the conductor's status listener, bound to the kill rule, the
  /// exit-point search's area cache and the cinematic system's resolver of player actors.
  void InstallHooks();
  uint32_t nextDecayTime = 0;  ///< game milliseconds of the next decay step

  /// Despawns up to 255 NPC individuals of the spawn group (negative: any); their number.
  uint32_t DespawnGroup(int32_t group);
  /// The point level logic sends the next wave towards; every reset clears it.
  void SetWaveTarget(const zyn::Vector3& position);
  void ClearWaveTarget();
  bool HasWaveTarget() const { return (controlFlags & kWaveTargetSet) != 0; }
  /// The wave target's position (all zero while none is set).
  const zyn::Vector3& WaveTarget() const { return waveTarget_; }

  uint8_t controlFlags = kAttacksOnPlayers;
  ConductorCounts counts;  ///< what the conductor granted and refused, for the log

  // Level logic's switches and spawns (conductor/ConductorLevelLogic.cpp).
  /// The difficulty level logic tunes fights by; every reset restores it.
  static constexpr float kDefaultDynamicDifficulty = 1.0f;
  float dynamicDifficulty = kDefaultDynamicDifficulty;
  /// An earliest call-for-help time the unsigned test of the game time never passes.
  static constexpr uint32_t kCallsForHelpNever = 0xFFFFFFFFu;
  /// Calls for help may start at once (true) or not until allowed again (false).
  void AllowCallsForHelp(bool allowed) { alarmUntil = allowed ? 0 : kCallsForHelpNever; }
  /// NPCs that may be in assault mode at once, held to 0..kMaxAssaulters; a new settings
  /// block sets it again.
  void SetAssaultLimit(int32_t limit);
  uint8_t AssaultLimit() const { return baseAssaultLimit_; }
  /// Stores the suppression mode and clears every individual NPC's suppression.
  void SetSuppressionMode(uint32_t mode);
  /// Sets the attack kind's cooldown (negative seconds: the settings' value) on the target's
  /// record, or on every record for null.
  void SetAttackCooldown(zyn::Instance* target, int32_t kind, float seconds, float globalSeconds, bool skipGlobal,
                         bool force) {
    SetCooldowns(target, kind, seconds, globalSeconds, skipGlobal, force);
  }
  /// Whether a spawn may use the point now: enabled, out of its reuse time and with a free
  /// slot (or a navigable spot).
  static bool IsSpawnPointFree(zyn::UseRecord& point);
  /// Spawns the description's entries at the point of unit `unitId` (each NPC given `group`
  /// when non-zero), up to `maxCount` (negative: the list once); `out` (optional) gets every
  /// instance made, `activate` hands each to the unit activation. The first made, or null.
  static zyn::Instance* SpawnAtPoint(zyn::UseRecord& point, const SpawnList& description, uint16_t unitId,
                                     int32_t maxCount, SpawnedHandles* out, int32_t group, bool activate,
                                     int32_t activateArg1, int32_t activateArg2);
  /// Spawns the description's entries at spawn points the windows accept around the instance,
  /// in its stream unit. The first made, or null.
  static zyn::Instance* SpawnNearInstance(const zyn::Instance& near, const SpawnList& description,
                                          const SpawnProximity& windows, int32_t maxCount, SpawnedHandles* out,
                                          int32_t group, bool activate, int32_t activateArg1, int32_t activateArg2);
  /// The windows a spawn near an instance searches spawn points in, beyond sight first.
  static const SpawnProximity& NearInstanceSpawnWindows();

  /// Appends the instance's handle (nothing for null; a full list takes nothing).
  void AddIndividual(zyn::Instance* instance);
  /// Removes the instance's entry, dropping the zero and stale entries met before it (all
  /// of them when it is not listed); the last entry moves into each freed place.
  void RemoveIndividual(zyn::Instance* instance);
  uint32_t GetNumIndividuals() const { return individualCount_; }
  /// The individuals that pass the filters: NPCs of the spawn group (negative: any), not
  /// despawning, despawnable, not flagged to be left out and not dead, each test only when
  /// asked; other instances unless only NPCs are asked, or a spawn group above 0, or (when
  /// only despawnable ones are asked) their object's first state bit is set. Without a group
  /// and the first three filters, the stored count.
  int32_t GetNumIndividuals(int32_t spawnGroup, bool npcsOnly, bool skipDespawning, bool despawnableOnly,
                            bool skipFlagged, bool skipDead) const;
  /// Sends the named event to every live individual (with `point`, only to those strictly
  /// within `radius` of it).
  void SendEventToIndividuals(const char* eventName, const zyn::Vector3* point, float radius) const;
  /// Passes the stimulus to every individual with a live NPC component, in list order; an
  /// alarm (kind 2) with a source also starts the alarm time and is marked first among the
  /// recent alarms. The record is shared: a listener may change its kind for those after it.
  void BroadcastStimulus(zyn::BattleStimulus stimulus);
  static constexpr uint32_t kRecentAlarms = 4;
  /// The recent alarms, newest first; every reset clears them.
  const ConductorAlarmMark& RecentAlarm(uint32_t i) const { return recentAlarms_[i]; }
  /// The instance of entry i, or null (stale, zero, or i not below the count).
  zyn::Instance* GetIndividualAt(uint32_t i) const;
  /// Writes to `out` (room for `max`) the live individuals within the crowd radius of the
  /// instance, in list order: not the instance itself, no NPC that is dead and, with
  /// `attackedOnly`, only those whose record lists a claimant. Nothing without settings.
  uint32_t GetIndividualsNear(const zyn::Instance* instance, uint32_t max, bool attackedOnly, zyn::Instance** out);
  /// Lists a squad's object (nothing for null; a full list takes nothing).
  void AddSquad(zyn::Instance* squadObject);
  uint32_t SquadCount() const { return squadCount_; }
  /// The squad object of entry i, or null (stale, or i not below the count).
  zyn::Instance* GetSquadInstanceAt(uint32_t i) const;
  /// The handle of entry i as listed (possibly zero or stale); {0, 0} past the count.
  zyn::InstanceHandle IndividualHandleAt(uint32_t i) const {
    return i < individualCount_ ? individuals_[i] : zyn::InstanceHandle{0, 0};
  }

  /// The NPC to take away: among NPCs of the group (or, with `excludeGroup`, not of it; any
  /// group for a negative one) not already leaving, old enough (a negative age: any), and
  /// despawnable when asked: one beyond its draw distance first, then the one farthest from
  /// the nearest camera. Null for none.
  zyn::Instance* FindNpcToDespawn(int32_t group, float minAgeSeconds, bool despawnableOnly, bool excludeGroup) const;
  /// Whether a live individual friendly to the instance (not itself) lies strictly within
  /// `radius` of the point, the height difference counted double.
  bool IsAllyNear(const zyn::Instance* instance, const zyn::Vector3& point, float radius) const;
  /// The NPC senses the targets of every NPC of its spawn group and alliance (itself too);
  /// nothing without a spawn group.
  void ShareGroupTargets(NpcComponent& npc) const;

  float intensity = 0.0f;  ///< battle intensity, 0 when calm
  ConductorIntensitySettings intensitySettings;
  /// Degrees either side of square to a threat that a cover search counts as its side zone.
  float flankAngleDegrees = kDefaultFlankAngleDegrees;
  static constexpr float kDefaultFlankAngleDegrees = 45.0f;
  /// How NPCs with no shooter of their own take suppression: 0 from a shooter their senses
  /// find, 1 from their target (0 again after every reset, with the suppression value).
  uint32_t suppressionMode = 0;
  uint32_t nextAssaultTime = 0;  ///< game milliseconds from which an NPC may enter assault mode
  uint32_t alarmUntil = 0;       ///< game milliseconds until which an alarm holds new targets back

  // Blast points (conductor/BlastPoints.cpp): where the NPCs' explosives are about to land,
  // kept apart so that two NPCs do not throw at one spot.
  static constexpr uint32_t kBlastPoints = 4;
  static constexpr float kDefaultBlastRadius = 400.0f;
  static constexpr float kDefaultBlastHoldSeconds = 3.0f;
  /// Whether an explosive of the instance may land at the point: no blast point still held
  /// lies within `blastRadius` of it and no live ally of the instance does (heights counted
  /// double); with `record` the point is then held for `blastHoldTime` in the slot that
  /// expires first. False without an instance.
  bool ClaimBlastPoint(const zyn::Instance* instance, const zyn::Vector3& point, bool record);
  float blastRadius = kDefaultBlastRadius;
  float blastHoldTime = kDefaultBlastHoldSeconds;  ///< seconds

  // Recently thrown objects (conductor/RecentThrows.cpp): the last objects NPCs threw and when.
  static constexpr uint32_t kRecentThrows = 8;
  /// Records the object as thrown now: its own entry is stamped again, else the entry thrown
  /// longest ago (a free or stale one first) takes it.
  void RecordThrow(const zyn::Instance& object);
  /// Whether the object is among them, and when (game milliseconds) it was last thrown.
  bool WasThrown(const zyn::Instance& object, uint32_t* when) const;

  // Sprint bursts (conductor/SprintPool.cpp). The pool's size and interval are the
  // conductor's tuning, which its settings block does not carry yet: without a pool no NPC
  // sprints.
  static constexpr uint32_t kMaxSprints = 8;
  /// Sizes the pool (at most kMaxSprints stamps, each usable again `intervalSeconds` after it
  /// was taken); every stamp starts free.
  void SetSprintPool(uint32_t count, float intervalSeconds);
  /// Takes the first stamp older than the sprint interval, stamps it `now` and grants the
  /// sprint; false when none is free.
  bool RequestSprint(uint32_t now);

 private:
  void RemoveRecordAt(uint32_t i);
  bool ClaimantResolves(const EngagementClaimant& claimant) const;
  void RemoveClaimantElsewhere(zyn::Instance* claimant, uint32_t keep);
  void ApplyCooldowns(EngagementRecord& record, const CooldownChannelDef* def, int32_t channel, float duration,
                      float globalDuration, bool skipGlobal, bool overwrite, uint32_t now);
  /// A player is a target only while attacks on players are on.
  bool TargetAllowed(const zyn::Instance& target) const;
  bool ChannelRefused(const CooldownChannelDef& def) const;
  bool ChannelOpen(EngagementRecord& record, const CooldownChannelDef& def, int32_t channel, zyn::Instance* attacker,
                   zyn::Instance* target, uint32_t now);

  /// A held blast point: until when (game milliseconds; 0: free) and where.
  struct BlastPoint {
    uint32_t expiry = 0;
    zyn::Vector3 position = {};
  };
  BlastPoint blastPoints_[kBlastPoints] = {};
  /// A thrown object and when it was thrown.
  struct ThrownObject {
    zyn::InstanceHandle object = {0, 0};
    uint32_t time = 0;
  };
  ThrownObject recentThrows_[kRecentThrows] = {};
  uint32_t sprintStamps_[kMaxSprints] = {};
  bool sprintStampUsed_[kMaxSprints] = {};
  uint32_t sprintCount_ = 0;
  uint32_t sprintIntervalMs_ = 0;
  zyn::InstanceHandle squads_[kMaxSquads] = {};
  zyn::InstanceHandle individuals_[kMaxIndividuals] = {};
  uint8_t squadCount_ = 0;
  uint8_t individualCount_ = 0;

  const ConductorSettingsBlock* settings_ = nullptr;
  /// The current settings' definition of each channel key (the first listed), or null.
  const CooldownChannelDef* channelDefs_[EngagementRecord::kChannels] = {};
  uint32_t levelSettingsId_ = 0;
  const void* levelBlockSeen_ = nullptr;  ///< the level's block the last look found (null: none)
  bool settingsFromLevel_ = true;  ///< the current settings are the level's (or its none)
  uint8_t baseAssaultLimit_ = 1;
  zyn::InstanceHandle assaulters_[kMaxAssaulters] = {};
  uint8_t assaulterCount_ = 0;
  EngagementRecord records_[kMaxRecords] = {};
  uint8_t recordCount_ = 0;
  std::unique_ptr<uint32_t[]> tokens_;
  int32_t tokenCount_ = 0;
  bool tokensMade_ = false;
  uint32_t investigationGateTime_ = 0;
  std::unordered_map<int32_t, int32_t> intensityTable_;
  std::unique_ptr<zyn::EventListener> statusListener_;
  ConductorIntensityPeak intensityPeak_;
  int32_t suppression_ = 0;
  zyn::Vector3 waveTarget_ = {0.0f, 0.0f, 0.0f, 0.0f};
  ConductorAlarmMark recentAlarms_[kRecentAlarms] = {};
};

/// The key of a player's battle-intensity entry: its instance slot.
int32_t IntensityKey(const zyn::Instance& player);

/// 10 for a player character, an NPC's battle class, 0 otherwise: the id groups list.
int32_t SightKind(const zyn::Instance* instance);
/// Whether the instance's sight kind belongs to the settings' group -8, -6 or -7.
bool IsGroupMinus8(const zyn::Instance* instance);
bool IsGroupMinus6(const zyn::Instance* instance);
bool IsGroupMinus7(const zyn::Instance* instance);
/// A count that design data tunes by the game difficulty: three consecutive words.
struct DifficultyAdjustedValue {
  int32_t base;
  int32_t bonusAtEasy;  ///< added at difficulty 0
  int32_t bonusAtHard;  ///< added at difficulty 2
};
/// The base plus the current difficulty's bonus (none at other difficulties), held in range.
int32_t DifficultyAdjusted(const DifficultyAdjustedValue& value);
/// The truth property of the instance's main state control (the player's for a player
/// character, else the NPC's) that the conductor's tests read; false without one.
inline constexpr int16_t kConductorStateFlagProperty = 411;
bool IsStateFlagSet(const zyn::Instance* instance);
/// IsStateFlagSet, or a player character hanging (her state 2).
bool IsStateFlagSetOrHanging(const zyn::Instance* instance);

/// The group test the vision mode's group view asks of an instance: whether another live NPC
/// individual of the group (`groupKey` 0: of any group) stands within the conductor's crowd
/// radius of it. An NPC beyond every other one of its group is what the view marks.
bool NpcGroupTest(const zyn::Instance& instance, int32_t groupKey);
/// NpcGroupTest of the owner with its NPC's spawn group; `hasNpc` says whether it has an NPC
/// component (false, and the answer false, without one).
bool NpcGroupTestOf(const zyn::Instance& owner, bool& hasNpc);

/// The squared distance from the point to the camera of the nearest view into `out`; false
/// without a view.
bool NearestCameraDistanceSquared(const zyn::Vector3& position, float* out);
