#pragma once
// Lays out an NPC's definition (game/npc/NpcData.h) from its readable source: the lines after
// "record npc" in an object file.
//
//   npc alliance 3                       # a named value (int or float as the field is)
//   npc-variant MASK0 MASK1 C0 .. C11 VOICE
//   npc-assign NAME SCOPE bool|int|float VALUE
//   npc-sense-shape W0 W1 W2 W3 W4        # a shape of the default sense shape list
//   npc-tuning normal|combat|crouch FIELD VALUES   # a movement tuning field; masks as bit numbers
//   npc-flight-tuning V0 .. V14
//
//   packer::NpcDataContents npc;
//   packer::ReadNpcDataLine(keyword, in, &npc, &problem);
//   uint32_t at = packer::AppendNpcData(layout, npc);     // the "NpcComponent" definition

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/npc/NpcData.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/script/VariableAssignmentWriter.h"

namespace packer {

struct NpcDataContents {
  std::map<uint32_t, uint32_t> words;  ///< {offset, the 32-bit word there} of the named values
  uint8_t steering = 0;
  std::vector<NpcVariant> variants;
  std::vector<AssignmentSource> assignments;
  std::vector<NpcSenseShape> senseShapes;
};

/// Reads one line of an NPC record; false (with `problem`) for a broken line or an unknown
/// keyword (`known` says whether the keyword was one of the NPC record's).
bool ReadNpcDataLine(const std::string& keyword, std::istringstream& in, NpcDataContents* npc, bool* known,
                     std::string* problem);
/// Appends the definition with its lists; returns its offset.
uint32_t AppendNpcData(ByteLayout& out, const NpcDataContents& npc);

/// The 48-byte placement record of kind 1046 with no lists (what a unit source's placement
/// line gives).
std::vector<uint8_t> NpcPlacementOverrideBytes(uint32_t flags, int32_t alliance, int32_t spawnGroupId, float range);

}  // namespace packer
