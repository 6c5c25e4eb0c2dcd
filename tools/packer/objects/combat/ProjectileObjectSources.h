#pragma once
// The statements of object sources (see ObjectSources.h) for fired objects and checkpoints:
//   projectile-object FAMILY [kind N] [world-kind N] [lifetime FRAMES] [gravity HUNDREDTHS]
//                     [flags WORD]
//                               the object's record is a thrown-object record of family 21 or
//                               48: its impact kinds on objects and on the world, its lifetime
//                               after stopping (-1 none), its default gravity in hundredths of a
//                               unit per frame squared and its projectile flags; no animations
//   checkpoint IDLE ACTIVATION LOOP
//                               the object's record is a family-5 checkpoint record with its
//                               three animations (255 none)

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the record written
/// into `object`; false with `problem` set when the statement is malformed.
bool ReadProjectileObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                              bool* handled, std::string* problem);

}  // namespace packer
