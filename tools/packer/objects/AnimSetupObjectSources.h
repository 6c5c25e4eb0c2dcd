#pragma once
// The statements of object sources (see ObjectSources.h) that say how an instance starts
// animating and how it is drawn at birth:
//   anim-flags FLAGS                     the keyframe player an instance gets when the object
//                                        runs no graph: its layer count and bone tables
//   default-anim ROW                     the animation-list row that player starts with
//   skin-overlay C0 C1 C2 C3             instances carry a skin overlay with these four colour
//                                        bytes
//   reflective-surface [full]            instances draw a reflective surface in the plane of
//                                        their world matrix (full: a full-resolution reflection)

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement
/// applied to the object; false with `problem` set when the statement is malformed.
bool ReadAnimSetupObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                             std::string* problem);

}  // namespace packer
