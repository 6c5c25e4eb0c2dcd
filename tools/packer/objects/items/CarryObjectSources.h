#pragma once
// The statements of object sources (see ObjectSources.h) of carried objects:
//   gear KIND FIXED-COUNT COOLDOWN DATA-WORD    the object is a gear item (family 35): its tagged
//                                        record with the gear kind, a fixed count (-1: by
//                                        difficulty), the use cooldown in frames and the kind's
//                                        data word (a Healthpack's heal word)
//   portable DROP TAKE INHERIT WINDOW SPEED UP SEGMENTS    the "PortableComponent" definition:
//                                        drops and takes allowed (0 or 1), the share of the
//                                        holder's velocity a drop keeps, the thrown object's
//                                        collision window (s), and the throw data: speed, upward
//                                        share (percent) and preview segments
//   flag FADE DISABLE TIMEOUT HOME         the "FlagComponent" definition: seconds on the ground
//                                        before it fades, then before it can no longer be
//                                        picked up, then before it is reset; HOME 1 resets it
//                                        at its home position

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement
/// applied to the object; false with `problem` set when the statement is malformed.
bool ReadCarryObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                         std::string* problem);

}  // namespace packer
