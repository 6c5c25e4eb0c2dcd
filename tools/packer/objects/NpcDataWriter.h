#pragma once
// Lays out an NPC's definition (game/npc/NpcData.h) from its readable source: the lines after
// "record npc" in an object file.
//
//   npc alliance 3                       # a named value (int or float as the field is)
//   npc-variant MASK0 MASK1 C0 .. C11 VOICE
//   npc-assign NAME SCOPE bool|int|float VALUE
//   npc-sense-shape RANGE FOV UPPER LOWER SLAB NO-SIGHT   # a cone of the default sense list
//   npc-reactions K0 K1 ...              # the stimulus kinds it reacts to (signed bytes)
//   npc-armour PIECE-ID KIND             # an armour piece it wears
//   npc-melee-move ..., npc-melee-follow-up ..., npc-heroic-armour ...   # NpcAttackSource.h
//   npc-muzzle ATTACHMENT ID0 ID1 [X Y Z ...]   # a muzzle table with its offsets
//   npc-tuning normal|combat|crouch FIELD VALUES   # a movement tuning field; masks as bit numbers
//   npc-flight-tuning V0 .. V14
//   npc-profile PRIORITY C0 .. C8 GOAL-MIN GOAL-MAX TARGET-MIN TARGET-MAX THREAT-MIN THREAT-MAX
//               HURT-MIN HURT-MAX STAMP-MIN STAMP-MAX O0 .. O6     # a movement profile
//   npc-profile-variable SYMBOL-ID 0|1    # a variable condition of the profile above
//   npc-cover-pose NAME POSE-TYPE FLAGS [X Y Z W ...]   # a cover pose with its offsets
//   npc-threat-state MOOD                # a threat state ("carefree", "alert", ...), chained
//                                        # more alert than the one before it
//   npc-threat FIELD VALUES              # a value of the last threat state
//   npc-threat-curve proximity|elevation|vision X Y ...   # a curve of the last state over 0..1
//   npc-threat-probe SEGMENT SCALE SAMPLES WEIGHT          # a vision probe row
//   npc-control LINE                     # a line of its state-control definition (the source
//                                        # form of StateControlSource.cpp); one definition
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
#include "tools/packer/objects/StateControlWriter.h"
#include "tools/packer/objects/combat/NpcAttackSource.h"
#include "tools/packer/script/VariableAssignmentWriter.h"

namespace packer {

struct NpcCoverPoseSource {
  std::string name;
  uint32_t poseType = 0;
  uint32_t flags = 0;
  std::vector<float> offsets;  ///< four floats per offset
};

struct NpcMuzzleSource {
  std::string attachment;
  uint32_t ids[2] = {0, 0};
  std::vector<float> offsets;  ///< four floats per offset (the fourth 0)
};

struct NpcThreatStateSource {
  ThreatStateDef state = {};  ///< its references and curve words unset
  std::vector<zyn::CurvePoint> curves[3];  ///< proximity, elevation, vision; empty: none
};

struct NpcDataContents {
  std::map<uint32_t, uint32_t> words;  ///< {offset, the 32-bit word there} of the named values
  uint8_t steering = 0;
  std::vector<NpcVariant> variants;
  std::vector<AssignmentSource> assignments;
  std::vector<NpcSenseShape> senseShapes;
  std::vector<int8_t> reactionKinds;
  std::vector<NpcArmourPiece> armourPieces;
  std::vector<NpcMeleeMoveSource> meleeMoves;
  std::vector<NpcArmourPiece> heroicArmour;  ///< the pieces the heroic attack waits on
  /// The three variation groups: each group's default id and its drawn ids.
  uint32_t variationDefaults[3] = {0, 0, 0};
  std::vector<uint16_t> variationIds[3];
  std::vector<NpcMuzzleSource> muzzles;
  std::vector<NpcMovementProfile> profiles;  ///< their variable-condition pointers unset
  std::vector<std::vector<NpcProfileVariableCondition>> profileVariables;  ///< per profile
  std::vector<NpcCoverPoseSource> coverPoses;
  std::vector<NpcFiringStance> firingStances;
  std::vector<NpcStanceBand> stanceBands;
  std::vector<zyn::CurvePoint> turnCurve;  ///< the turn curve's points; empty: none
  std::vector<NpcThreatStateSource> threatStates;
  std::vector<ThreatProbeRow> threatProbes;
  std::string controlText;  ///< the npc-control lines
  std::vector<StateControlDefinitionSource> controllers;  ///< parsed by FinishNpcData
};

/// Parses the control lines into the definitions; false (with `problem`) on a mistake or for
/// more than one definition, which an NPC does not build.
bool FinishNpcData(NpcDataContents* npc, std::string* problem);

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
