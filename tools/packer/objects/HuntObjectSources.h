#pragma once
// The statements of object sources (see ObjectSources.h) for hunting grounds:
//   hunt-object                    the object's record is a family-45 hunting ground: its
//                                  record (kind 1047), its region and room for its species
//   hunt NAME VALUE...             its record by name (HuntPlacement.h): active, min-frame-rate,
//                                  reserve (thousands of bytes),
//                                  region SEEN-MIN SEEN-MAX HIDDEN-MIN HIDDEN-MAX OFF-MIN OFF-MAX
//   hunt-species OBJECT VALUE INITIAL MAX0 MAX-LOW MAX1 MAX2 RESPAWN
//                                  a species (at most 4): its object, the value its NPCs take,
//                                  its initial population, its maxima at tiers 0, at a low frame
//                                  rate, at tiers 1 and 2, and its respawn interval in seconds
// A placement's record of kind 1047 replaces the object's own.

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `object`; false with `problem` set when the statement is malformed.
bool ReadHuntObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                        std::string* problem);

}  // namespace packer
