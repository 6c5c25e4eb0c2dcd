#pragma once
// Lays out a character type's melee trees as its object data holds them: an attack table of
// 364-byte `MeleeAttack` records (then each record's children, requirement lists and collision
// selections) and a table of `SeizeMove` heads. Children name records of the same table by
// index, so groups may nest, share children, or (for the readers' tests) point back at
// themselves.
//
//   packer::MeleeAttackSource jab = packer::MeleeLeaf(10.0f, 0.0f, 200.0f);
//   packer::MeleeAttackSource combo = packer::MeleeGroup({1, 2}, true, true);
//   packer::MeleeTableOffsets at = packer::AppendMeleeAttacks(layout, {combo, jab, jab});

#include <cstdint>
#include <vector>

#include "game/player/melee/MeleeAttack.h"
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

struct MeleeAttackSource {
  /// Every plain field of the record; its address words and counts are written from the
  /// lists below.
  zyn::MeleeAttack record = {};
  MeleeRequirementsSource requirements = {};
  std::vector<int32_t> children = {};  ///< indices into the table; -1 writes a null child
  std::vector<zyn::AttackCollisionSelection> selections = {};
};

struct SeizeMoveSource {
  MeleeRequirementsSource requirements = {};
  bool group = false;
  bool inOrder = false;
  std::vector<int32_t> children = {};  ///< indices into the seize table; -1 a null child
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

/// Appends the attack table and the seize-move table with what they point at.
MeleeTableOffsets AppendMeleeTables(ByteLayout& out, const std::vector<MeleeAttackSource>& attacks,
                                    const std::vector<SeizeMoveSource>& seizeMoves = {});

}  // namespace packer
