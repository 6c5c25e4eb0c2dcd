#pragma once
// The statements of object sources (see ObjectSources.h) for NPC generators:
//   generator-object               the object's record is a family-47 generator: its settings
//                                  (zero), one spawn list and its markup references
//   generator NAME VALUE...        settings by name (GeneratorPlacement.h): flags, max-alive,
//                                  max-total, interval MIN MAX, burst-size, burst-pause MIN MAX,
//                                  proximity SEEN-MIN SEEN-MAX HIDDEN-MIN HIDDEN-MAX OFF-MIN OFF-MAX,
//                                  anchor-intro, anchor-reach, spawn-group, room IN-VIEW OUT-OF-VIEW,
//                                  health
//   generator-spawn OBJECT WEIGHT  an entry of its spawn list, in order (at most 8)
//   generator-markup UNIT INDEX    a spawner markup it spawns at (a use record; at most 8)

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `object`; false with `problem` set when the statement is malformed.
bool ReadGeneratorObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                             std::string* problem);

}  // namespace packer
