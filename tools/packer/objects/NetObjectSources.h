#pragma once
// The statement of object sources (see ObjectSources.h) that gives an object its network
// values (one at most):
//   net MODE [animation] [drift SECONDS] [follow DIVISOR] [position AXES|off] [rotation AXES|off]
//       [keep-position] [keep-rotation] [override OBJECT-ID]
// MODE 0 is the player character, 1 and 2 are replicated by the host. AXES is any of x, y and
// z ("xyz", "z"); a group not named is synchronised on every axis, "off" not at all. The
// keep words leave the axes not synchronised as they are instead of taking the base ones.

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is the statement above (`handled`), with the record set on the
/// object; false with `problem` set when it is malformed or a second one.
bool ReadNetObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                       std::string* problem);

}  // namespace packer
