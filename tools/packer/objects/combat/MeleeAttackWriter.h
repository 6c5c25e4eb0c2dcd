#pragma once
// Lays out a character type's melee trees as its object data holds them: an attack table of
// 364-byte `MeleeAttack` records (then each record's children, requirement lists and collision
// selections) and a table of `SeizeMove` heads. Children name records of the same table by
// index, so groups may nest, share children, or (for the readers' tests) point back at
// themselves.
//
//   packer::MeleeAttackSource jab = packer::MeleeLeaf(10.0f, 0.0f, 200.0f);
//   packer::MeleeAttackSource combo = packer::MeleeGroup({1, 2}, true, true);
//   packer::MeleeTableOffsets at = packer::AppendMeleeTables(layout, {combo, jab, jab});

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/player/melee/MeleeAttack.h"
#include "game/player/progression/PlayerProgression.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct MeleeRequirementsSource {
  std::vector<zyn::ObjectKindFilter> targetFilter = {};
  std::vector<zyn::ObjectKindFilter> itemFilter = {};
  std::vector<zyn::MeleeTraitEntry> traits = {};
  std::vector<zyn::StateControlCondition> conditions = {};
  uint8_t killTest = 0;
  uint8_t expectedKill = 0;
};

/// A seize placement: every plain field of the record (its element-list words and counts are
/// written from the two lists).
struct SeizePlacementSource {
  zyn::SeizePlacement record = {};
  std::vector<int32_t> spreadElements = {};   ///< the spread correction's element indices
  std::vector<int32_t> nearestElements = {};  ///< the nearest-element correction's
};

struct MeleeAttackSource {
  /// Every plain field of the record; its address words and counts are written from the
  /// lists below.
  zyn::MeleeAttack record = {};
  MeleeRequirementsSource requirements = {};
  std::vector<int32_t> children = {};  ///< indices into the table; -1 writes a null child
  std::vector<zyn::AttackCollisionSelection> selections = {};
  /// A finisher's records: its stand-point sync record (empty: none) and its seize placement
  /// (absent: none), the integer variables set on both characters at its start, and the awards
  /// credited to a player (written without conditions).
  std::vector<zyn::FinisherSync> finisherSync = {};
  std::optional<SeizePlacementSource> placement = {};
  std::vector<zyn::SymbolIntPair> startVariables = {};
  std::vector<zyn::AwardProgressRecord> awards = {};
};

/// The address words of one role's section of a seize move.
struct SeizeSideSource {
  std::vector<int32_t> buttons = {};  ///< the meter input's button action ids
  std::vector<int32_t> axes = {};     ///< ... and axis action ids
  int32_t followUp = -1;              ///< index into the seize table; -1 none
  /// Credited to a winning player (written without conditions).
  std::vector<zyn::AwardProgressRecord> awards = {};
};

struct SeizeMoveSource {
  MeleeRequirementsSource requirements = {};
  bool group = false;
  bool inOrder = false;
  std::vector<int32_t> children = {};  ///< indices into the seize table; -1 a null child
  /// The seize fields (offsets 36 to 355) as plain values; their address words are written
  /// from the lists below (a follow-up count of 0 with a follow-up becomes 1).
  zyn::SeizeMove record = {};
  std::vector<zyn::SymbolIntPair> variables = {};
  SeizeSideSource defender = {};
  SeizeSideSource attacker = {};
  std::optional<SeizePlacementSource> placement = {};  ///< absent: the move has no placement
};

/// Where the tables landed.
struct MeleeTableOffsets {
  uint32_t attacks = 0;  ///< the first of the contiguous attack records
  uint32_t seizeMoves = 0;
  uint32_t Attack(size_t i) const { return attacks + static_cast<uint32_t>(i * sizeof(zyn::MeleeAttack)); }
  uint32_t SeizeMove(size_t i) const { return seizeMoves + static_cast<uint32_t>(i * sizeof(zyn::SeizeMove)); }
};

/// An enabled leaf attack: damage, minimum and maximum reach, target kind any.
MeleeAttackSource MeleeLeaf(float damage, float minimumReach, float maximumReach);
/// A group over table indices.
MeleeAttackSource MeleeGroup(std::vector<int32_t> children, bool inOrder, bool rotate);

/// Reads one line of the readable form (after the keyword "melee") into the table:
///   attack DAMAGE MIN-REACH MAX-REACH          a leaf (enabled, any target)
///   group in-order|random rotate|fixed N...    a group of the table's records N
/// then fields of the last record: hit-window HIT END; sweep FIRST LAST; shape first|last MIN
/// MAX LOW HIGH ANGLE-MIN ANGLE-MAX (degrees); interpolate FIRST LAST; move-id N; hold-frames
/// N; rehit MODE DELAY; direction KIND; outside-window; chain ACTION START END; damage-type N;
/// damage-mode N; target-kind N; hit-event NAME; push STRENGTH LIFT YAW (degrees); reaction
/// KIND YAW PITCH (degrees); attacker-event NAME; selection SELECTOR KIND-OR-GROUP SUBGROUP
/// TARGET (one collision selection more, in order); and a finisher's seize placement in the lines
/// of ParseSeizePlacementLine. False with the problem on a mistake.
bool ParseMeleeLine(std::istringstream& in, std::vector<MeleeAttackSource>& attacks, std::string* problem);
/// Null when every child names a record of the table; else the problem.
const char* CheckMeleeTable(const std::vector<MeleeAttackSource>& attacks);

/// Reads one line of the seize moves' readable form (after the keyword "seize") into the table:
///   move INITIAL MAXIMUM BEGIN-DELAY CHECK-DELAY [DURATION]   a leaf (timed with a duration)
///   group in-order|random N...                               a group of the table's moves N
/// then fields of the last move: id N; wait; locked; timeout RESULT; stand DISTANCE TIME;
/// and per role (defender|attacker): tap ROLE STEP EASY HARD COOLDOWN plain|frames;
/// continuous ROLE RATE INTERVAL; drain ROLE up|down DURATION INTERVAL; buttons ROLE N...;
/// axes ROLE N...; flick ROLE THRESHOLD; follow-up ROLE N; events ROLE WIN|- LOSE|-.
/// False with the problem on a mistake.
bool ParseSeizeLine(std::istringstream& in, std::vector<SeizeMoveSource>& moves, std::string* problem);
/// Reads one placement line (after "seize", or "melee" for a finisher) into the placement,
/// starting it when it has none:
///   placement event NAME|-; placement object TYPE; placement spread N...; placement nearest N...;
///   placement reference attacker|defender
/// and per role (attacker|defender): place ROLE mode N; place ROLE variables POS ROT TIME WAIT
/// (symbol ids); place ROLE anchor KIND [ELEMENT | ATTACH-KIND INDEX | KEY]; place ROLE offset
/// FRAME X Y Z; place ROLE facing MODE TARGET ELEMENT ANGLE; place ROLE reverse|horizontal|wait|
/// drop; place ROLE ground SYMBOL VALUE LOSER-TIME RATE; place ROLE time SECONDS; place ROLE
/// height KIND MODE [DURATION]; place ROLE id SYMBOL VALUE. False for another line, which leaves
/// the placement as it was.
bool ParseSeizePlacementLine(const std::string& what, std::istringstream& in,
                             std::optional<SeizePlacementSource>& placement);
/// Null when every child and follow-up names a move of the table; else the problem.
const char* CheckSeizeTable(const std::vector<SeizeMoveSource>& moves);

/// Appends the attack table and the seize-move table with what they point at.
MeleeTableOffsets AppendMeleeTables(ByteLayout& out, const std::vector<MeleeAttackSource>& attacks,
                                    const std::vector<SeizeMoveSource>& seizeMoves = {});

}  // namespace packer
