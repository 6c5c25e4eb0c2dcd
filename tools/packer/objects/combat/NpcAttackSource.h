#pragma once
// The close-combat lines of an NPC record: the named words of its attack blocks (melee,
// heroic, charge, fly-by, jump, seize), its melee move table with each move's follow-ups, and
// the armour list that the heroic attack waits on.
//
//   npc melee-combo-limit 3                 # a named word, as the other "npc NAME VALUE" lines
//   npc-melee-move FLAGS REQUEST LEFT-REQUEST MIN MAX MIN-FACING MAX-FACING MIN-ELEVATION
//                  MAX-ELEVATION MIN-SIDE MAX-SIDE RUSH-REACH
//   npc-melee-follow-up FLAGS REQUEST MIN MAX   # chains out of the move above
//   npc-heroic-armour PIECE-ID KIND

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "game/npc/NpcData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

enum class NpcWord { kInt, kUint, kFloat };

struct NpcNamedValue {
  const char* name;
  uint32_t offset;
  NpcWord kind;
};

struct NpcMeleeMoveSource {
  NpcMeleeMove move = {};  ///< its follow-up words unset
  std::vector<NpcMeleeFollowUp> followUps;
};

/// The attack blocks' words that "npc NAME VALUE" lines may give.
std::span<const NpcNamedValue> NpcAttackNamedValues();

/// Reads an "npc-melee-move", "npc-melee-follow-up" or "npc-heroic-armour" line; `known` false
/// for any other keyword.
bool ReadNpcAttackLine(const std::string& keyword, std::istringstream& in, std::vector<NpcMeleeMoveSource>* moves,
                       std::vector<NpcArmourPiece>* heroicArmour, bool* known, std::string* problem);

/// Appends the move table with its follow-ups and the heroic armour list, and points the
/// definition at `at` to them.
void LayOutNpcAttackLists(ByteLayout& out, uint32_t at, const std::vector<NpcMeleeMoveSource>& moves,
                          const std::vector<NpcArmourPiece>& heroicArmour);

}  // namespace packer
