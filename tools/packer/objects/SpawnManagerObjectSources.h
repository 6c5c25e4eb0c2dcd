#pragma once
// The statements of object sources (see ObjectSources.h) for spawn managers:
//   spawn-manager-object              the object's record is a family-46 spawn manager: its
//                                     record (kind 1031; zero but for a maximum of 0) and one
//                                     spawn list
//   spawn-manager NAME VALUE...       its record by name (SpawnManagerPlacement.h): maximum,
//                                     cooldown, cull-interval, flags, spawner-intro,
//                                     region SEEN-MIN SEEN-MAX HIDDEN-MIN HIDDEN-MAX OFF-MIN OFF-MAX
//   spawn-manager-spawn OBJECT WEIGHT an entry of its spawn list, in order (at most 8)
// A placement's record of kind 1031 replaces the object's own.

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `object`; false with `problem` set when the statement is malformed.
bool ReadSpawnManagerObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                                bool* handled, std::string* problem);

}  // namespace packer
