#pragma once
// The rules settings of a game mode's rules object, read in place from the object's data: the
// options copied by the rules manager, the switches of each rule, the respawn strategy and
// weights, the mutators, and the point tracker's sub-record with its team entries. Pointers
// and counts are held against the object's section before anything follows them; a record
// that does not fit is treated as missing.
//
//   const zyn::GameRulesComponent* rules = zyn::FindGameRulesComponent(object);   // null: none
//   if (rules != nullptr && rules->enablePointTracker) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct ObjectData;

/// The component name the rules settings are keyed by.
inline constexpr char kGameRulesComponentName[] = "GameRulesComponent";

/// One team of the point tracker: who it is and how its target is set.
struct RulesTeamEntry {
  /// Target kinds: an overridable option's value, or the filled slots of a team.
  static constexpr uint32_t kTargetOption = 0;
  static constexpr uint32_t kTargetFilledSlots = 1;

  uint32_t teamId = 0;  ///< 0 to 12, an alliance number
  uint32_t targetKind = 0;
  uint32_t targetParameter = 0;  ///< option index or alliance number
  uint8_t endsRoundOnTarget = 0;
  uint8_t pad13 = 0;
  int16_t nameTextId = 0;
  uint32_t hudWord = 0;
  int16_t firstTextId = 0;
  int16_t secondTextId = 0;
};
static_assert(sizeof(RulesTeamEntry) == 24);
static_assert(offsetof(RulesTeamEntry, nameTextId) == 14 && offsetof(RulesTeamEntry, hudWord) == 16);
static_assert(offsetof(RulesTeamEntry, secondTextId) == 22);

/// The point tracker's and the alliance rule's settings.
struct RulesSubRecord {
  /// Scoring modes.
  static constexpr uint32_t kScoreTeams = 0;
  static constexpr uint32_t kScorePlayers = 1;

  uint32_t teamCount = 0;
  Ptr32<const RulesTeamEntry> teams = nullptr;
  uint32_t roundInfoFactor = 0;
  uint8_t showTargetAtRoundStart = 0;
  uint8_t pad13[3] = {};
  int32_t winnerBonus = 0;
  uint32_t pad20 = 0;
  int32_t loserBonus = 0;
  uint32_t pad28[3] = {};
  int32_t noDeathsBonus = 0;
  uint32_t pad44 = 0;
  int32_t shutoutBonus = 0;
  uint32_t pad52 = 0;
  float experienceMultiplier = 0.0f;
  float salvageMultiplier = 0.0f;
  int32_t minimumExperience = 0;
  int32_t minimumSalvage = 0;
  uint32_t scoringMode = 0;
  uint8_t allianceBlock[16] = {};
};
static_assert(sizeof(RulesSubRecord) == 92);
static_assert(offsetof(RulesSubRecord, winnerBonus) == 16 && offsetof(RulesSubRecord, loserBonus) == 24);
static_assert(offsetof(RulesSubRecord, noDeathsBonus) == 40 && offsetof(RulesSubRecord, shutoutBonus) == 48);
static_assert(offsetof(RulesSubRecord, experienceMultiplier) == 56 && offsetof(RulesSubRecord, scoringMode) == 72);
static_assert(offsetof(RulesSubRecord, allianceBlock) == 76);

/// An object the rules list: an instance of it matches by id, value and byte.
struct RulesObjectReference {
  uint16_t objectId = 0;
  uint8_t flag = 0;
  uint8_t pad3 = 0;
  uint32_t value = 0;
};
static_assert(sizeof(RulesObjectReference) == 8);

/// An overridable match option as the rules read it: its kind and default.
struct RulesOptionDescriptor {
  /// Kinds: a plain value, or a match-length choice.
  static constexpr uint32_t kPlainValue = 1;
  static constexpr uint32_t kMatchLengthChoice = 2;

  uint32_t pad0 = 0;
  uint32_t kind = 0;
  uint32_t pad8[7] = {};
  int32_t defaultValue = 0;
};
static_assert(sizeof(RulesOptionDescriptor) == 40 && offsetof(RulesOptionDescriptor, defaultValue) == 36);

struct GameRulesComponent {
  /// An option index that names no option.
  static constexpr int32_t kNoOption = -1;
  /// The respawn weights handed to the checkpoint manager.
  static constexpr uint32_t kRespawnWeights = 6;

  int32_t matchLengthOption = kNoOption;
  uint32_t endOfRoundPauseSeconds = 0;
  uint8_t optionA = 0;  ///< team play: players of different teams are never friends
  uint8_t optionC = 0;
  uint8_t optionB = 0;
  uint8_t optionD = 0;  ///< instant death allowed
  uint8_t optionF = 0;
  uint8_t pad13[3] = {};
  float optionG = 0.0f;
  int32_t optionH = 0;
  int32_t optionE = 0;  ///< health given after a revive
  uint8_t optionI = 0;
  uint8_t pad29[3] = {};
  uint32_t hudRules[5] = {};  ///< shown when its first word is not 0
  uint32_t superdudeCountMode = 0;
  Ptr32<const RulesObjectReference> objectReferences = nullptr;
  uint32_t objectReferenceCount = 0;
  uint32_t optionCount = 0;
  Ptr32<const RulesOptionDescriptor> options = nullptr;
  int32_t timeLimitOption = kNoOption;
  uint8_t timeLimitActive = 0;
  uint8_t timeUpWinnerGiven = 0;
  uint8_t pad78[2] = {};
  uint32_t timeUpWinningTeam = 0;
  uint32_t clockMode = 0;
  uint32_t clockTotalSeconds = 0;
  uint8_t shortageCheckActive = 0;
  uint8_t pad93[3] = {};
  uint32_t shortageGraceSeconds = 0;
  uint32_t coopTeamDeathLimit = 0;
  int32_t selfReviveLimit = 0;
  Ptr32<const RulesSubRecord> subRecord = nullptr;
  uint8_t pad112[280] = {};
  uint32_t superdudePeriodSeconds = 0;
  int32_t respawnSeconds = 0;
  uint32_t respawnStrategyKind = 0;
  int32_t respawnWeights[kRespawnWeights] = {};
  Ptr32<const uint32_t> eliminationTeams = nullptr;
  uint32_t eliminationTeamCount = 0;
  uint8_t checkTeamsWhenPlayersGoOut = 0;
  uint8_t forfeitCheck = 0;
  uint8_t pad438[2] = {};
  uint8_t enableTimedGameplay = 0;
  uint8_t enableCoop = 0;
  uint8_t selfReviveLimitSet = 0;
  uint8_t enablePointTracker = 0;
  uint8_t enableUnlikelyAlliance = 0;
  uint8_t enableQueenOfTheHill = 0;
  uint8_t enableSuperdude = 0;
  uint8_t pad447 = 0;
  int32_t superdudeOption = kNoOption;
  uint8_t enableRespawn = 0;
  uint8_t enableTeamElimination = 0;
  uint8_t coopTeamDeathLimitActive = 0;
  uint8_t pad455 = 0;
  Ptr32<const uint32_t> mutators = nullptr;
  uint32_t mutatorCount = 0;
};
static_assert(sizeof(GameRulesComponent) == 464);
static_assert(offsetof(GameRulesComponent, optionA) == 8 && offsetof(GameRulesComponent, optionF) == 12);
static_assert(offsetof(GameRulesComponent, optionG) == 16 && offsetof(GameRulesComponent, optionI) == 28);
static_assert(offsetof(GameRulesComponent, hudRules) == 32 && offsetof(GameRulesComponent, superdudeCountMode) == 52);
static_assert(offsetof(GameRulesComponent, objectReferences) == 56 && offsetof(GameRulesComponent, options) == 68);
static_assert(offsetof(GameRulesComponent, timeLimitOption) == 72 && offsetof(GameRulesComponent, timeUpWinningTeam) == 80);
static_assert(offsetof(GameRulesComponent, shortageGraceSeconds) == 96 && offsetof(GameRulesComponent, subRecord) == 108);
static_assert(offsetof(GameRulesComponent, superdudePeriodSeconds) == 392);
static_assert(offsetof(GameRulesComponent, respawnStrategyKind) == 400 && offsetof(GameRulesComponent, respawnWeights) == 404);
static_assert(offsetof(GameRulesComponent, eliminationTeams) == 428 && offsetof(GameRulesComponent, checkTeamsWhenPlayersGoOut) == 436);
static_assert(offsetof(GameRulesComponent, enableTimedGameplay) == 440 && offsetof(GameRulesComponent, enableSuperdude) == 446);
static_assert(offsetof(GameRulesComponent, superdudeOption) == 448 && offsetof(GameRulesComponent, enableRespawn) == 452);
static_assert(offsetof(GameRulesComponent, coopTeamDeathLimitActive) == 454 && offsetof(GameRulesComponent, mutators) == 456);
static_assert(offsetof(GameRulesComponent, mutatorCount) == 460);

/// True when the record, its sub-record and every list it points to lie inside the section
/// (`size` bytes from `section`) on their alignment; on false `why` (optional) names the fault.
bool GameRulesComponentFits(const GameRulesComponent& rules, const void* section, size_t size, const char** why);

/// The rules settings of a rules object; null when it has none.
const GameRulesComponent* FindGameRulesComponent(const ObjectData* object);

/// Registers the record's load-time check with the object loader; a rules object whose
/// record does not fit is refused whole.
void InstallGameRulesComponentHooks();

}  // namespace zyn
