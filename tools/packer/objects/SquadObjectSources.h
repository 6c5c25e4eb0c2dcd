#pragma once
// The statements of object sources (see ObjectSources.h) for squads:
//   squad-object                   the object's record is a family-44 squad object: its tuning
//                                  block (400 bytes, zero) and the word of its choice list
//   squad NAME VALUE               one tuning value of the block by name (SquadSettings.h)
//   squad-choice OBJECT WEIGHT     an entry of the squad's weighted choice list, in order
//   squad-component FLAGS JOIN-RADIUS TOLERANCE OBJECT INTRO GROUP
//                                  the "SquadComponent" data of an NPC that joins (flag 1) or
//                                  founds (flag 2) squads
// and the placement record a unit's `squad-data` line gives a squad object's intro.

#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `object`; false with `problem` set when the statement is malformed.
bool ReadSquadObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                         std::string* problem);

/// The bytes of a squad data record (kind 1032) without spawn or use lists.
std::vector<uint8_t> SquadDataRecordBytes(uint8_t mode, uint8_t playerFlags, uint32_t flags, int16_t waypointSet,
                                          int32_t introId, uint32_t walkFlags);

}  // namespace packer
