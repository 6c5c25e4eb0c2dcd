#pragma once
// The squad data record: the placement record of kind 1032 a squad object may be born with.
// It is read in place from the unit's data once it has been checked against the section that
// holds it (CheckSquadDataRecord): the squad's behaviour mode, its joining and walking flags,
// its waypoint set, the intro id its spawned members take, its spawn list and its use lists.
//
//   const SquadDataRecord* record = AsSquadDataRecord(intro->birthParams);
//   if (record != nullptr && !CheckSquadDataRecord(record, section, size, &why)) Log(...);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/npc/markers/UnitMarkers.h"

inline constexpr uint32_t kSquadDataRecordKind = 1032;

/// A list of use records by {unit id, index}: a count, then the references.
struct SquadUseList {
  uint32_t count;
  zyn::UnitMarkerRef refs[1];  ///< `count` of them
};

struct SquadDataRecord {
  /// Bits of `flags`.
  static constexpr uint32_t kJoinable = 0x2;          ///< NPCs may join the squad
  static constexpr uint32_t kSameSpawnTag = 0x4;      ///< only NPCs of the squad's spawn tag join
  static constexpr uint32_t kKeepsToWaypoints = 0x8;  ///< looks for hold points only between waypoints
  static constexpr uint32_t kNoHoldPoints = 0x10;
  /// Bits of `walkFlags`.
  static constexpr uint32_t kWalksInOrder = 0x1;  ///< walks its set point by point (else chooses points)
  static constexpr uint32_t kAlwaysWalks = 0x2;   ///< counts as walking its waypoints in any mode
  /// Bits of `playerFlags`.
  static constexpr uint8_t kSparesPlayers = 0x1;
  /// Bits of `mergeFlags`.
  static constexpr uint16_t kMergesAway = 0x1;     ///< grown small, it looks for a squad to merge into
  static constexpr uint16_t kAcceptsMerges = 0x2;  ///< other squads may merge into it
  static constexpr uint16_t kSameIntroMerge = 0x4; ///< only squads whose first member came from its intro
  static constexpr uint8_t kModeCount = 4;

  uint32_t kind;         ///< kSquadDataRecordKind
  uint8_t mode;          ///< behaviour mode, below kModeCount
  uint8_t playerFlags;
  uint16_t useListSize;  ///< 0: the list's own count
  uint32_t flags;
  int16_t waypointSet;   ///< markup index in the squad's unit; -1: none
  uint16_t mergeFlags;
  int32_t introId;       ///< given to the members the squad spawns
  zyn::Ptr32<const uint8_t> spawnList;  ///< a weighted list; null: none
  zyn::Ptr32<const SquadUseList> useList;
  zyn::Ptr32<const SquadUseList> secondUseList;  ///< used when the first is null
  uint32_t walkFlags;
  int32_t spawnCount;    ///< members it spawns; 0: the spawn list's total weight
  uint32_t spawnerCount;
  zyn::Ptr32<const zyn::UnitMarkerRef> spawners;  ///< spawner markups it spawns at, in turn
};
static_assert(sizeof(SquadDataRecord) == 48);
static_assert(offsetof(SquadDataRecord, walkFlags) == 32 && offsetof(SquadDataRecord, spawners) == 44);

/// Most entries a squad keeps of its use list.
inline constexpr uint32_t kSquadUseListMost = 16;

/// The record when `birthParams` is one of kind 1032, else null.
const SquadDataRecord* AsSquadDataRecord(const void* birthParams);
/// True when the record lies inside [section, section + size) with its lists; on false `why`
/// (never null) names the fault. A mode beyond the four, a list size beyond the list's count
/// or a weighted list cut short is refused.
bool CheckSquadDataRecord(const SquadDataRecord* record, const void* section, size_t size, const char** why);
/// The use list a squad takes from the record (the first, else the second; null for none).
const SquadUseList* SquadUseListOf(const SquadDataRecord& record);
