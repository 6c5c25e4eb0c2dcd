#pragma once
// The camera statement of object sources (see ObjectSources.h), the object's
// "CameraComponent" definition (a camera data record):
//   camera KIND [view N] [pad N] [own-controls] [player-controls] [deferred] [exclusive]
//          [real-time F] [category N]
// KIND is free, dummy, exploration, bone or anchored; the exploration camera also takes
// [distance D] [height Z] [pitch P] [radius R] [attach N] (its framing distance and height,
// initial pitch in degrees, collision probe radius and followed attach point), the camera-bone
// camera [bone N] [no-cut-filter], the anchored camera [distance D] [height Z] [attach N]
// (its place behind and above the anchor, and the anchor); view N also shows the
// component in view N at birth; pad N (0-3) picks the shared mapping of that pad, or the
// component's own with own-controls; player-controls reads the owning player's controls.

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is the statement above (`handled`), with the definition set on the
/// object; false with `problem` set when the statement is malformed or repeated.
bool ReadCameraObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                          std::string* problem);

}  // namespace packer
